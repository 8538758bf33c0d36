#pragma once
// Something rubbed over a zone of the girl: soap foam built up or water wiped away, one opacity
// step per move of the item over the zone, and the rubbing sound every so many of those moves.
// A move off the zone only moves the item. Lifting the finger starts the count again; what the
// rubbing reached stays.
//
//   RubZone face(faceRect, faceFoam, {.change = +1, .limit = 249});
//   RubCounter strokes("sounds/scene7/rubbing_soap.mp3", 30);
//   if (rubOnce(face, strokes, soap, *this) == RubMove::Done) ...
//
// Nodes are the scene graph's; the zone and the progress must outlive these handles (they are
// children of the screen that holds them).

#include "engine/scene/Node.h"

#include <span>
#include <vector>

class Music;

// The moves counted over a zone since the finger came down, with the rubbing sound on every
// `every`-th one.
class RubCounter {
public:
    RubCounter() = default;
    RubCounter(const char* sound, int every) : sound_(sound), every_(every) {}

    // One more move over the zone; the sound plays when the new count is a multiple of `every`.
    void count(Music& sounds);
    void reset() { count_ = 0; }
    int value() const { return count_; }

private:
    const char* sound_ = nullptr;
    int every_ = 0;
    int count_ = 0;
};

// Where to rub and the picture whose opacity shows how far the rubbing has got.
class RubZone {
public:
    struct Rule {
        int change; // opacity per counted move: +1 builds up, -1 wipes away
        int limit;  // building up, done once above it; wiping away, done once at or below it
    };

    RubZone() = default;
    // `alongside`: pictures that change with the progress (foam on the body as on the face).
    RubZone(engine::Node* zone, engine::Node* progress, Rule rule, std::vector<engine::Node*> alongside = {});

    // The item's box over the zone's box, both in the same parent's space.
    bool under(const engine::Node* item) const;
    // The progress has gone past `limit` the way the rule goes. A progress missing from a damaged
    // node file counts as past it, so that the chain goes on rather than sticking.
    bool passed(int limit) const;
    bool done() const { return passed(rule_.limit); }
    // One step of the rule on the progress and on what changes alongside it.
    void advance() const;

    engine::Node* zone() const { return zone_; }
    engine::Node* progress() const { return progress_; }

private:
    engine::Node* zone_ = nullptr;
    engine::Node* progress_ = nullptr;
    Rule rule_{+1, 255};
    std::vector<engine::Node*> alongside_;
};

enum class RubMove { Off, Rubbed, Done };

// One move of a one-zone rubbing step: off the zone, nothing; over it, counted (the sound on its
// turn), then done if the progress had already passed its limit, else one step on. The count
// starts again when the step is done.
RubMove rubOnce(const RubZone& zone, RubCounter& counter, const engine::Node* item, Music& sounds);

// One move of a step rubbed over several zones at once (both arms): every zone under the item is
// counted (the sound on its turn) and takes a step on until it has passed `stopAt`, when its
// pointer goes. Done on the move after which every zone has passed its own limit.
RubMove rubEach(std::span<const RubZone> zones, std::span<engine::Node* const> pointers, int stopAt,
                RubCounter& counter, const engine::Node* item, Music& sounds);
