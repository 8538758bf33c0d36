#pragma once
// One thing a child picks up and drags: taken up under the finger, following it, hopping when it
// lands, easing home when let go elsewhere.
// Positions are in the item's parent space; callers convert touch points (see `followPoint`).

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class Music;

class DragItem {
public:
    DragItem() = default;
    DragItem(engine::Node* node, engine::Vec2 home, const char* pickUpSound = nullptr)
        : node_(node), home_(home), pickUpSound_(pickUpSound)
    {
    }

    engine::Node* node() const { return node_; }
    engine::Vec2 home() const { return home_; }
    bool held() const { return held_; }

    // The finger wins over an easing still under way; the pick-up sound plays, if any.
    void takeUp(Music& sounds);
    // The item under the finger, `point` in the parent's space.
    void follow(engine::Vec2 point) const;
    // Held no more; where it stays is the caller's.
    void drop() { held_ = false; }
    // Up 30 points and back, a quarter second each way: it has landed.
    void hop() const;
    // Let go: eases home over `seconds`.
    void easeHome(double seconds);

    // A touch point of the screen layer in the item's parent space.
    engine::Vec2 followPoint(const engine::Node* layer, engine::Vec2 layerPoint) const;

private:
    engine::Node* node_ = nullptr;
    engine::Vec2 home_{};
    const char* pickUpSound_ = nullptr;
    bool held_ = false;
};
