#pragma once
// A little clock on a button that asks the parent gate, seen only while the gate rests after a
// wrong answer: its hand goes round once in the rest, and the button is dimmed meanwhile, so a
// grown-up sees why a tap does nothing and for how long.

#include "engine/scene/Node.h"

class GateRestBadge : public engine::Node {
public:
    static constexpr int kDimmedOpacity = 110;

    // A badge at `at` in `button`'s space; `dimmed` (the button's picture, or the button) is shown
    // fainter while the gate rests.
    static GateRestBadge* attach(engine::Node* button, engine::Vec2 at, engine::Node* dimmed);

    const char* className() const override { return "GateRestBadge"; }
    bool init(engine::Node* dimmed);
    // A tap while resting: the badge gives a little nod.
    void nod();

private:
    void update();

    engine::Node* dimmed_ = nullptr; // not owned: the button or a child of it
    engine::Node* hand_ = nullptr;
    int shownOpacity_ = 255;
    bool resting_ = false;
};
