#include "engine/director/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "support/PictureFixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numbers>
#include <vector>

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

bool sameBits(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// The transform and the corners are worked out a few floats at a time; every frame digest rests on
// their being the sums written out one float at a time, in this order, to the bit (a lane mixed
// up, a sum taken in another order or fused, would move a picture by a rounding).
TEST_F(DrawListBuild, ASpritesTransformAndCornersAreTheSumsToTheBit)
{
    struct Case {
        const char* name;
        Vec2 position, scale, anchor;
        float rotation;
        Size size; // set over the picture's own
    };
    const Case cases[] = {
        {"as made", {0, 0}, {1, 1}, {0.5f, 0.5f}, 0, {64, 64}},
        {"moved between points", {100.3f, -47.9f}, {1, 1}, {0.5f, 0.5f}, 0, {64, 64}},
        {"scaled unevenly", {12.5f, 960}, {1.37f, 0.291f}, {0.5f, 0.5f}, 0, {64, 64}},
        {"mirrored", {-3, 7}, {-1, 2.5f}, {0.25f, 0.75f}, 0, {33, 17}},
        {"turned", {320, 480}, {1, 1}, {0.5f, 0.5f}, 30, {64, 64}},
        {"turned back past a whole turn", {1, 2}, {0.8f, 1.2f}, {0.1f, 0.9f}, -370.5f, {57.3f, 21.1f}},
        {"turned a hair", {640, 0}, {3, 3}, {1, 0}, 0.001f, {64, 128}},
        {"no size", {5, 5}, {2, 2}, {0.5f, 0.5f}, 45, {0, 0}},
        {"far away and tiny", {1.0e6f, -2.5e5f}, {1e-3f, 1e-3f}, {0.5f, 0.5f}, 90, {64, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = Node::create();
        auto sprite = Sprite::create("particles/dot.png");
        root->addChild(sprite.get());
        sprite->setPosition(c.position);
        sprite->setScale(c.scale.x, c.scale.y);
        sprite->setAnchorPoint(c.anchor);
        sprite->setRotation(c.rotation);
        sprite->setContentSize(c.size);

        // position * rotation (clockwise) * scale * -anchor, one float at a time.
        const float radians = c.rotation * std::numbers::pi_v<float> / 180.0f;
        const float cos = std::cos(radians), sin = std::sin(radians);
        const float ax = c.anchor.x * c.size.width, ay = c.anchor.y * c.size.height;
        AffineTransform t;
        t.a = cos * c.scale.x;
        t.b = -sin * c.scale.x;
        t.c = sin * c.scale.y;
        t.d = cos * c.scale.y;
        t.tx = c.position.x - (t.a * ax + t.c * ay);
        t.ty = c.position.y - (t.b * ax + t.d * ay);
        const AffineTransform& got = sprite->getNodeToParentTransform();
        const float expectedT[] = {t.a, t.b, t.c, t.d, t.tx, t.ty};
        const float gotT[] = {got.a, got.b, got.c, got.d, got.tx, got.ty};
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(sameBits(gotT[i], expectedT[i]))
                << "term " << i << ": " << gotT[i] << " for " << expectedT[i];

        const Vec2 origin{t.tx, t.ty}, across{t.a * c.size.width, t.b * c.size.width},
            up{t.c * c.size.height, t.d * c.size.height};
        const Vec2 corners[4] = {origin, across + origin, across + up + origin, up + origin};
        DrawList list;
        list.build(root.get());
        ASSERT_EQ(list.size(), 1u);
        for (int i = 0; i < 4; ++i) {
            const Vec2 corner = list.quads()[0].corners[i];
            EXPECT_TRUE(sameBits(corner.x, corners[i].x) && sameBits(corner.y, corners[i].y))
                << "corner " << i << ": (" << corner.x << ", " << corner.y << ") for (" << corners[i].x
                << ", " << corners[i].y << ")";
        }
    }
}

// Sprites without children or a clip are drawn in runs, straight from their parent; every other
// node breaks a run and is drawn its own way, and the next sprite starts another. Whatever the mix,
// each node that shows gives its quad in scene order (then by global z), and a list too small for
// a run grows in the middle of it. A sprite that gets a child leaves the runs, and comes back to
// them once the child has gone.
TEST_F(DrawListBuild, SpritesInRunsAndTheNodesBetweenThemKeepSceneOrder)
{
    auto root = Node::create();
    std::vector<RefPtr<Sprite>> drawn; // in the order their quads must come
    int tag = 0;
    // Each sprite's red channel tells it apart in the list.
    const auto sprite = [&](Node* parent, int z = 0) {
        auto s = Sprite::create("particles/dot.png");
        s->setColor({static_cast<unsigned char>(++tag), 0, 0});
        s->setPosition(static_cast<float>(tag * 3), 10);
        parent->addChild(s.get(), z);
        return s;
    };
    const auto sprites = [&](int count) {
        for (int i = 0; i < count; ++i)
            drawn.push_back(sprite(root.get()));
    };
    sprites(3);
    auto hidden = sprite(root.get());
    hidden->setVisible(false);
    sprites(2);
    auto clipped = sprite(root.get()); // drawn its own way, inside its clip
    clipped->setClipRect(Rect{0, 0, 1000, 1000});
    drawn.push_back(clipped);
    auto clear = sprite(root.get());
    clear->setOpacity(0);
    auto holder = sprite(root.get());
    auto below = sprite(holder.get(), -1); // drawn before the sprite that holds it
    drawn.push_back(below);
    drawn.push_back(holder);
    auto above = sprite(holder.get());
    drawn.push_back(above);
    auto blank = Sprite::create(); // no picture: nothing to draw
    root->addChild(blank.get());
    sprites(150); // more than the list has room for after the first build
    auto last = sprite(root.get());
    last->setGlobalZOrder(-1); // sorted to the front
    drawn.insert(drawn.begin(), last);

    const auto expectDrawn = [&](const DrawList& list) {
        ASSERT_EQ(list.size(), drawn.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const DrawQuad& quad = list.quads()[i];
            const AffineTransform toWorld = drawn[i]->getNodeToWorldTransform();
            EXPECT_EQ(quad.color.r, drawn[i]->getColor().r / 255.0f) << "quad " << i;
            EXPECT_EQ(quad.texture, drawn[i]->texture()) << "quad " << i;
            EXPECT_NEAR(quad.corners[0].x, toWorld.tx, 1e-3) << "quad " << i;
            EXPECT_NEAR(quad.corners[0].y, toWorld.ty, 1e-3) << "quad " << i;
        }
    };
    DrawList list;
    {
        // Built first with only the first sprites: the later build must grow within a run.
        auto small = Node::create();
        for (int i = 0; i < 5; ++i)
            small->addChild(Sprite::create("particles/dot.png").get());
        list.build(small.get());
        ASSERT_EQ(list.size(), 5u);
    }
    list.build(root.get());
    {
        SCOPED_TRACE("first build");
        expectDrawn(list);
    }

    // The sprite holding two loses them and is drawn in the runs again; a plain sprite takes a child.
    holder->removeChild(below.get());
    holder->removeChild(above.get());
    std::erase(drawn, below);
    std::erase(drawn, above);
    auto taker = drawn[5];
    auto taken = sprite(taker.get());
    drawn.insert(drawn.begin() + 6, taken);
    list.build(root.get());
    {
        SCOPED_TRACE("children moved");
        expectDrawn(list);
    }
}

// A node's opacity reaches everything below it, multiplied down the tree, on every way the walk
// takes: a childless sprite, a sprite with children of its own, a child drawn before its parent.
// Nothing shows below an opacity of 0. (A fade on a layer must fade what it holds: the eaten
// burger leaving her hand, the rug's items coming in.)
TEST_F(DrawListBuild, OpacityIsInheritedDownTheTree)
{
    struct Case {
        const char* name;
        int outer, inner, sprite, child; // child: a sprite under the sprite, at z -1
        float spriteAlpha, childAlpha;   // as drawn; < 0: not drawn
    };
    const Case cases[] = {
        {"all opaque", 255, 255, 255, 255, 1, 1},
        {"the outer half", 128, 255, 255, 255, 128 / 255.0f, 128 / 255.0f},
        {"the inner half", 255, 128, 255, 255, 128 / 255.0f, 128 / 255.0f},
        {"halves multiply", 128, 128, 255, 255, 128 * 128 / 65025.0f, 128 * 128 / 65025.0f},
        {"down to the child", 255, 255, 51, 128, 51 / 255.0f, 51 * 128 / 65025.0f},
        {"all four", 204, 153, 102, 51, 204.0f * 153 * 102 / (255.0f * 255 * 255),
         204.0f * 153 * 102 * 51 / (255.0f * 255 * 255 * 255)},
        {"the outer gone", 0, 255, 255, 255, -1, -1},
        {"the sprite gone", 255, 255, 0, 255, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = Node::create();
        auto outer = Node::create();
        auto inner = Node::create();
        auto sprite = Sprite::create("particles/dot.png");
        auto child = Sprite::create("particles/dot.png");
        auto lone = Sprite::create("particles/dot.png"); // childless, beside the sprite
        root->addChild(outer.get());
        outer->addChild(inner.get());
        inner->addChild(sprite.get());
        inner->addChild(lone.get());
        sprite->addChild(child.get(), -1);
        outer->setOpacity(c.outer);
        inner->setOpacity(c.inner);
        sprite->setOpacity(c.sprite);
        lone->setOpacity(c.sprite);
        child->setOpacity(c.child);
        child->setColor({255, 0, 0}); // to tell it from the others
        lone->setPosition(100, 0);

        DrawList list;
        list.build(root.get());
        std::vector<float> drawn; // the alphas in draw order: child, sprite, lone
        for (const DrawQuad& quad : list.quads())
            drawn.push_back(quad.color.a);
        std::vector<float> expected;
        if (c.childAlpha >= 0)
            expected.push_back(c.childAlpha);
        if (c.spriteAlpha >= 0) {
            expected.push_back(c.spriteAlpha); // the sprite
            expected.push_back(c.spriteAlpha); // and the lone one beside it
        }
        ASSERT_EQ(drawn.size(), expected.size());
        for (std::size_t i = 0; i < drawn.size(); ++i)
            EXPECT_NEAR(drawn[i], expected[i], 1e-6) << "quad " << i;
        if (!list.quads().empty() && c.childAlpha >= 0) {
            EXPECT_EQ(list.quads()[0].color.g, 0) << "the child is drawn first";
        }
    }
}

// What only some quads need is kept beside the list for those alone: a clip for every quad of a
// clipped subtree, however the walk reaches it (a childless sprite, a sprite with a child, a
// particle effect); additive blending for particles that add their light, inside a clip both;
// the whole picture for all. Built again without the clip, the list holds only what that frame
// shows.
TEST_F(DrawListBuild, WhatOnlySomeQuadsNeedGoesWithThemAlone)
{
    Layer* root = runningLayer();
    auto plain = Sprite::create("particles/dot.png");
    auto window = Node::create();
    auto seen = Sprite::create("particles/dot.png");
    auto holder = Sprite::create("particles/dot.png");
    auto held = Sprite::create("particles/dot.png");
    RefPtr<ParticleSystem> glowInside = ParticleSystem::create("glow.plist");
    RefPtr<ParticleSystem> glowOutside = ParticleSystem::create("glow.plist");
    root->addChild(plain.get());
    root->addChild(window.get());
    window->addChild(seen.get());
    window->addChild(holder.get());
    holder->addChild(held.get());
    window->addChild(glowInside.get());
    root->addChild(glowOutside.get());
    root->setPosition(100, 0);
    window->setClipRect(Rect{10, 20, 30, 40}); // in the space of the window's parent
    const Rect inWorld{110, 20, 30, 40};
    frames(2); // each effect shows two particles

    struct Drawn {
        const char* what;
        bool additive, clipped;
    };
    const Drawn drawn[] = {
        {"the plain sprite", false, false},         {"the sprite in the window", false, true},
        {"the sprite holding another", false, true}, {"the sprite it holds", false, true},
        {"a particle inside", true, true},          {"a particle inside", true, true},
        {"a particle outside", true, false},        {"a particle outside", true, false},
    };
    DrawList list;
    for (const bool clipped : {true, false}) {
        SCOPED_TRACE(clipped ? "clipped" : "the clip taken away");
        if (!clipped)
            window->setClipRect(std::nullopt);
        list.build(Director::instance().getRunningScene());
        ASSERT_EQ(list.size(), std::size(drawn));
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Drawn& d = drawn[i];
            // The whole picture, always.
            const QuadExtras expected{
                .additive = d.additive, .clipped = clipped && d.clipped, .clip = clipped && d.clipped ? inWorld : Rect{}};
            const auto [quad, extras] = list.at(i);
            EXPECT_TRUE(extras == expected) << d.what;
            EXPECT_EQ(quad.extras == DrawQuad::kPlain, expected == QuadExtras{}) << d.what;
        }
    }
}

} // namespace
