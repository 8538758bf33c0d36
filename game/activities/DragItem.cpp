/*
 * Moves one node by finger or by action, while held_ tells callers such as a late arrival callback
 * whether the item is back in the hand; without a node only that flag and the pick-up sound
 * remain.
 */
#include "game/activities/DragItem.h"

#include "engine/actions/Action.h"
#include "game/activities/ActivityNodes.h"
#include "game/common/Music.h"

using namespace engine;

namespace {
constexpr float kHop = 30;
constexpr double kHopHalf = 0.25;
} // namespace

void DragItem::takeUp(Music& sounds)
{
    held_ = true;
    if (node_)
        node_->stopAllActions();
    if (pickUpSound_)
        sounds.playEffect(pickUpSound_);
}

void DragItem::follow(Vec2 point) const
{
    if (node_)
        node_->setPosition(point);
}

void DragItem::hop() const
{
    if (node_)
        node_->runAction(
            act::sequence({act::moveBy(kHopHalf, {0, kHop}), act::moveBy(kHopHalf, {0, -kHop})}));
}

void DragItem::easeHome(double seconds)
{
    held_ = false;
    if (!node_)
        return;
    // A hop still running would otherwise pull at the position together with this move.
    node_->stopAllActions();
    node_->runAction(act::moveTo(seconds, home_));
}

Vec2 DragItem::followPoint(const Node* layer, Vec2 layerPoint) const
{
    const Node* parent = node_ ? node_->getParent() : nullptr;
    if (!parent || parent == layer)
        return layerPoint;
    return parent->convertToNodeSpace(layer->convertToWorldSpace(layerPoint));
}
