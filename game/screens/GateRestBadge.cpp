/*
 * Adds a clock face and hand to a button and polls ParentGate::restLeft() from a timer. The hand
 * is turned on each poll during a rest, while visibility and dimming change only when a rest
 * begins or ends.
 */
#include "game/screens/GateRestBadge.h"

#include "engine/actions/Action.h"
#include "engine/scene/Sprite.h"
#include "game/screens/ParentGate.h"

using namespace engine;

namespace {
constexpr const char* kTimer = "gateRest";
constexpr double kNodSeconds = 0.12;
} // namespace

GateRestBadge* GateRestBadge::attach(Node* button, Vec2 at, Node* dimmed)
{
    if (!button)
        return nullptr;
    auto badge = createWithInit<GateRestBadge>(dimmed ? dimmed : button);
    if (!badge)
        return nullptr;
    badge->setPosition(at);
    button->addChild(badge.get(), 10);
    return badge.get();
}

bool GateRestBadge::init(Node* dimmed)
{
    dimmed_ = dimmed;
    // Read before update() can dim the node, so that the end of a rest brings back its original
    // opacity.
    shownOpacity_ = dimmed->getOpacity();
    setName("gateRestBadge");
    auto face = Sprite::create("gate/resting.png");
    addChild(face.get());
    auto hand = Sprite::create("gate/restingHand.png");
    hand->setName("gateRestHand");
    addChild(hand.get(), 1);
    hand_ = hand.get();
    setVisible(false);
    schedule([this](float) { update(); }, 0, kTimer);
    return true;
}

void GateRestBadge::update()
{
    const double left = ParentGate::restLeft();
    const bool resting = left > 0;
    // With the whole rest left the hand is at 0 degrees, with half left at 180, and it nears 360
    // as the rest runs out.
    if (resting)
        hand_->setRotation(static_cast<float>(360.0 * (1.0 - left / ParentGate::kRestSeconds)));
    if (resting == resting_)
        return;
    resting_ = resting;
    setVisible(resting);
    dimmed_->setOpacity(resting ? kDimmedOpacity : shownOpacity_);
}

void GateRestBadge::nod()
{
    if (!resting_)
        return;
    // A tap during a nod starts it afresh from normal size.
    stopAllActions();
    setScale(1);
    runAction(act::sequence({act::scaleTo(kNodSeconds, 1.25f), act::scaleTo(kNodSeconds, 1.0f)}));
}
