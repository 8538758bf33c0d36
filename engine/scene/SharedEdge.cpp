/*
 * Settles which of two overlapping buttons takes a touch, comparing centres in world space because
 * the two may have different parents.
 */
#include "engine/scene/SharedEdge.h"

#include "engine/scene/Node.h"

namespace engine {

namespace {
Vec2 worldCentre(const Node* node)
{
    const Rect box = node->getBoundingBox();
    const Vec2 centre{box.midX(), box.midY()};
    const Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(centre) : centre;
}
} // namespace

bool onOwnSide(const Node* button, const Node* neighbour, Vec2 worldPoint)
{
    if (!neighbour)
        return true;
    const Node* neighbourParent = neighbour->getParent();
    const Vec2 inNeighbourParent = neighbourParent ? neighbourParent->convertToNodeSpace(worldPoint) : worldPoint;
    if (!neighbour->getBoundingBox().containsPoint(inNeighbourParent))
        return true;
    const Vec2 own = worldCentre(button), other = worldCentre(neighbour);
    const Vec2 towardsOwn{own.x - other.x, own.y - other.y};
    const Vec2 halfway{(own.x + other.x) / 2, (own.y + other.y) / 2};
    // With centres at x 100 and 60 on one height, halfway is 80 and towardsOwn is 40: a touch at
    // 90 scores 400 and is taken, one at 70 scores -400 and is refused.
    const float side = (worldPoint.x - halfway.x) * towardsOwn.x + (worldPoint.y - halfway.y) * towardsOwn.y;
    return side > 0;
}

} // namespace engine
