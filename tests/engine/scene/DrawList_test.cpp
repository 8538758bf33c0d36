#include "engine/director/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "support/PictureFixture.h"

#include <gtest/gtest.h>

#include <iterator>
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
        ASSERT_EQ(list.quads().size(), 1u);
        const AffineTransform toWorld = sprite->getNodeToWorldTransform();
        const Size size = sprite->getContentSize();
        const Vec2 expected[4] = {toWorld.apply({0, 0}), toWorld.apply({size.width, 0}),
                                  toWorld.apply({size.width, size.height}), toWorld.apply({0, size.height})};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(list.quads()[0].corners[i].x, expected[i].x, 1e-3) << "corner " << i;
            EXPECT_NEAR(list.quads()[0].corners[i].y, expected[i].y, 1e-3) << "corner " << i;
        }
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
