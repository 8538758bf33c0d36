/*
 * Checks how a node turns position, anchor, scale and rotation into a box and into world
 * coordinates, how it orders, finds and enters its children, and how opacity passes down. The
 * earlier tests build loose nodes and read them back without running a frame. The last one hangs
 * its nodes under the fixture's running layer, because it is about what happens while children are
 * entered.
 */
#include "engine/scene/Node.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class Nodes : public EngineFixture {};

void expectRect(const Rect& r, float x, float y, float w, float h)
{
    EXPECT_NEAR(r.minX(), x, 1e-3);
    EXPECT_NEAR(r.minY(), y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

// The box is worked out around the anchor: a 40 by 20 node centred on (100, 100) starts at (80,
// 90). Scaled by (2, 0.5) it is 80 by 10 and starts at (60, 95).
TEST_F(Nodes, BoundingBoxFollowsAnchorScaleAndRotation)
{
    auto n = Node::create();
    n->setContentSize({40, 20});
    n->setPosition(100, 100);
    n->setAnchorPoint({0.5f, 0.5f});
    expectRect(n->getBoundingBox(), 80, 90, 40, 20);
    n->setScale(2, 0.5f);
    expectRect(n->getBoundingBox(), 60, 95, 80, 10);
    n->setScale(1);
    n->setRotation(90); // clockwise: the long side now stands upright
    expectRect(n->getBoundingBox(), 90, 80, 20, 40);
}

// With y pointing up, a quarter turn clockwise takes the point (0, 10) above the origin to (10, 0)
// on its right.
TEST_F(Nodes, ClockwiseRotationMovesAPointToTheRightDownwards)
{
    auto n = Node::create();
    n->setRotation(90);
    Vec2 p = n->getNodeToParentTransform().apply({0, 10});
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
}

TEST_F(Nodes, WorldAndNodeSpaceRoundTrip)
{
    auto parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    parent->setRotation(30);
    auto child = Node::create();
    child->setPosition(10, 20);
    parent->addChild(child.get());
    const Vec2 world = child->convertToWorldSpace({3, 4});
    const Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 3, 1e-3);
    EXPECT_NEAR(back.y, 4, 1e-3);
    const Vec2 origin = parent->convertToWorldSpace({0, 0});
    EXPECT_NEAR(origin.x, 100, 1e-4);
    EXPECT_NEAR(origin.y, 50, 1e-4);
}

// Equal z keeps the order of arrival: z values 1, 0, 1, -1 for a, b, c, d give d, b, a, c. Raising
// b to 2 must reorder the existing list, giving d, a, c, b.
TEST_F(Nodes, ChildrenAreOrderedByZThenArrival)
{
    auto parent = Node::create();
    const std::pair<const char*, int> children[] = {{"a", 1}, {"b", 0}, {"c", 1}, {"d", -1}};
    for (auto [name, z] : children) {
        auto c = Node::create();
        parent->addChild(c.get(), z, name);
    }
    std::string order;
    for (const auto& c : parent->getChildren())
        order += c->getName();
    EXPECT_EQ(order, "dbac");
    parent->findChild("b")->setLocalZOrder(2);
    order.clear();
    for (const auto& c : parent->getChildren())
        order += c->getName();
    EXPECT_EQ(order, "dacb");
}

TEST_F(Nodes, GetChildByNameLooksAtDirectChildrenOnlyAndReportsAMiss)
{
    test::LogCapture capture;
    auto root = Node::create();
    auto mid = Node::create();
    auto deep = Node::create();
    root->addChild(mid.get(), 0, "mid");
    mid->addChild(deep.get(), 0, "deep");
    EXPECT_EQ(root->getChildByName("mid"), mid.get());
    EXPECT_EQ(root->getChildByName("deep"), nullptr);
    ASSERT_EQ(capture.missings.size(), 1u);
    EXPECT_NE(capture.missings[0].find("deep"), std::string::npos);
}

TEST_F(Nodes, DisplayedOpacityCascades)
{
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child.get());
    parent->setOpacity(128);
    child->setOpacity(128);
    // 128 * 128 / 255 is 64.25, shown as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    // An opacity above the range is held at 255 instead of wrapping.
    child->setOpacity(999);
    EXPECT_EQ(child->getOpacity(), 255);
}

TEST_F(Nodes, HiddenNodeKeepsItsBoundingBox)
{
    auto n = Node::create();
    n->setContentSize({10, 10});
    n->setVisible(false);
    expectRect(n->getBoundingBox(), 0, 0, 10, 10);
}

TEST_F(Nodes, CallbackMayChangeChildrenWhileTheyAreEntered)
{
    // A child whose entry adds a sibling and removes another: the walk uses a snapshot.
    struct Adder : Node {
        void onEnter() override
        {
            Node::onEnter();
            auto sibling = Node::create();
            getParent()->addChild(sibling.get(), 0, "added");
            if (Node* victim = getParent()->findChild("victim"))
                victim->removeFromParent();
        }
    };
    Layer* layer = runningLayer();
    auto holder = Node::create();
    // The adder comes before the victim at the same z, so its entry removes the victim before the
    // victim's own turn.
    holder->addChild(new Adder());
    // This reference keeps the victim alive after its removal, so that its running state can still
    // be read at the end.
    auto victim = Node::create();
    holder->addChild(victim.get(), 0, "victim");
    layer->addChild(holder.get());
    ASSERT_NE(holder->findChild("added"), nullptr);
    EXPECT_TRUE(holder->findChild("added")->isRunning());
    EXPECT_EQ(holder->findChild("victim"), nullptr);
    EXPECT_FALSE(victim->isRunning());
}

} // namespace
