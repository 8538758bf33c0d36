#pragma once
// The girl of an activity: a nested node file with her skeleton and its own timeline, breathing
// while nothing else plays. Parts are found by bone path ("mainBone/faceBone/glasses").

#include "engine/nodefile/Timeline.h"
#include "engine/scene/Node.h"

#include <string>

class GirlRig {
public:
    // Takes `child` of `root` (a stand-in where missing), runs `file`'s timeline on it and
    // starts "breathing".
    void setUp(engine::Node* root, const std::string& child, const std::string& file);

    engine::Node* node() const { return node_; }
    engine::Timeline* timeline() const { return timeline_; }

    void breathe() const;
    void play(const char* animation) const;

    // Null where a bone of the path is missing.
    engine::Node* part(const std::string& bonePath) const;
    void show(const std::string& bonePath, bool shown) const;
    // The picture of the sprite at the path; nothing if it is not a sprite.
    void setPicture(const std::string& bonePath, const std::string& picture) const;

private:
    engine::Node* node_ = nullptr;
    engine::Timeline* timeline_ = nullptr;
};
