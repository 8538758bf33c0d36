/*
 * Builds a draw list from a chain of root, outer node, inner node and sprite, then compares the
 * one resulting quad with corners worked out from the sprite's own node-to-world transform. Each
 * case places the two middle nodes differently, and the tree is made afresh, so no placement
 * carries over.
 */
#include "engine/scene/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "support/PictureFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class DrawListBuild : public PictureFixture {};

// A sprite's quad is its picture through its transform to the world, however its ancestors stand:
// the walk takes shortcuts for ancestors at the origin, and none may show.
TEST_F(DrawListBuild, ASpriteIsDrawnThroughEveryAncestorsTransform)
{
    struct Case {
        const char* name;
        Vec2 outerPosition;
        float outerRotation;
        Vec2 innerPosition;
        float innerScale;
    };
    // Turning or scaling a node at (0, 0) still changes its children, so position alone cannot
    // decide whether it matters. With the outer node moved by (100, 50), the sprite's position
    // (30, 20) becomes (130, 70).
    const Case cases[] = {
        {"both at the origin", {0, 0}, 0, {0, 0}, 1},
        {"the outer one moved", {100, 50}, 0, {0, 0}, 1},
        {"the outer one turned", {0, 0}, 30, {0, 0}, 1},
        {"the inner one moved", {0, 0}, 0, {-40, 25}, 1},
        {"the inner one scaled", {0, 0}, 0, {0, 0}, 2},
        {"both changed", {100, 50}, 45, {-40, 25}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = Node::create();
        auto outer = Node::create();
        auto inner = Node::create();
        auto sprite = Sprite::create("particles/dot.png");
        ASSERT_NE(sprite->texture(), nullptr);
        root->addChild(outer.get());
        outer->addChild(inner.get());
        inner->addChild(sprite.get());
        outer->setPosition(c.outerPosition);
        outer->setRotation(c.outerRotation);
        inner->setPosition(c.innerPosition);
        inner->setScale(c.innerScale);
        sprite->setPosition(30, 20);
        sprite->setRotation(10);

        DrawList list;
        list.build(root.get());
        // The plain nodes add no quads; stopping here on a wrong count also protects the index
        // below.
        ASSERT_EQ(list.quads().size(), 1u);
        const AffineTransform toWorld = sprite->getNodeToWorldTransform();
        const Size size = sprite->getContentSize();
        // Corners are compared by index, so this order, around the picture from its origin along
        // the width first, must match the quad's.
        const Vec2 expected[4] = {toWorld.apply({0, 0}), toWorld.apply({size.width, 0}),
                                  toWorld.apply({size.width, size.height}), toWorld.apply({0, size.height})};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(list.quads()[0].corners[i].x, expected[i].x, 1e-3) << "corner " << i;
            EXPECT_NEAR(list.quads()[0].corners[i].y, expected[i].y, 1e-3) << "corner " << i;
        }
    }
}

} // namespace
