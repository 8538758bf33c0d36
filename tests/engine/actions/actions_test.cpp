/*
 * Checks when actions run and what values they leave on a node, by stepping a running scene one
 * frame at a time. Each test starts actions on the fixture's layer or on a node, advances with
 * step(), and compares the frame numbers its callbacks noted, or the node's state, with values
 * worked out by hand. The arithmetic rests on 30 frames a second, so a duration in seconds times
 * 30 gives the frame it ends in, rounded up when it falls between two.
 */
#include "engine/actions/Action.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

class Actions : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        layer = runningLayer();
    }
    Layer* layer = nullptr;
    std::vector<int> fired; // frame numbers at which callbacks ran
    int frame = 0;

    void step(int n)
    {
        for (int i = 0; i < n; ++i) {
            // Counted before the frame runs, so a callback in the very first frame notes 1; the
            // other order would make every expected number one lower.
            ++frame;
            frames(1);
        }
    }
    // The lambda reads frame when it is called, not when record() builds it.
    auto record() { return [this] { fired.push_back(frame); }; }
};

TEST_F(Actions, DelayOfOneSecondIsThirtyFrames)
{
    layer->runAction(act::sequence({act::delay(1.0), act::call(record())}));
    step(29);
    EXPECT_TRUE(fired.empty());
    step(1);
    EXPECT_EQ(fired, std::vector<int>{30});
}

TEST_F(Actions, SequenceCallbacksRunInOrderInTheFrameTheyComeDue)
{
    // 0.4 s is 12 frames; 2.33 s is 69.9 frames, due in frame 82 (12 + 70).
    std::vector<std::string> order;
    // The zero delay puts "b" in the same frame as "a", yet still after it.
    layer->runAction(act::chain({{0.4, [&] { order.push_back("a"); fired.push_back(frame); }},
                                 {0, [&] { order.push_back("b"); fired.push_back(frame); }},
                                 {2.33, [&] { order.push_back("c"); fired.push_back(frame); }}}));
    step(100);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(fired, (std::vector<int>{12, 12, 82}));
}

TEST_F(Actions, ActionStartedInsideACallbackCountsFromThatFrame)
{
    // 0.5 s is 15 frames, and the inner second adds 30 counted from frame 15, giving 45.
    layer->runAction(act::chain({{0.5, [this] {
                                      fired.push_back(frame);
                                      layer->runAction(act::chain({{1.0, record()}}));
                                  }}}));
    step(60);
    EXPECT_EQ(fired, (std::vector<int>{15, 45}));
}

TEST_F(Actions, IntervalActionsReachTheirEndValues)
{
    auto node = Node::create();
    layer->addChild(node.get());
    node->setPosition(10, 10);
    node->runAction(act::spawn({act::moveTo(0.5, {110, 60}), act::scaleTo(0.5, 2.0f), act::rotateBy(0.5, 90),
                                act::fadeTo(0.5, 0)}));
    // Seven of the 15 frames leave the move partway; the next eight finish it.
    step(7);
    EXPECT_GT(node->getPosition().x, 10);
    EXPECT_LT(node->getPosition().x, 110);
    step(8);
    EXPECT_EQ(node->getPosition(), (Vec2{110, 60}));
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node->getRotation(), 90.0f);
    EXPECT_EQ(node->getOpacity(), 0);
    // A finished action leaves its node without being stopped.
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(Actions, RepeatedMoveByReturnsHomeEachCycle)
{
    auto node = Node::create();
    layer->addChild(node.get());
    node->setPosition(100, 100);
    // Each half lasts 7.5 frames, so the turn falls inside a frame; the node is home after 15 only
    // if the leftover half frame goes into the second move.
    node->runAction(act::repeatForever(act::sequence({act::moveBy(0.25, {7, 0}), act::moveBy(0.25, {-7, 0})})));
    auto other = node->runAction(act::moveBy(10, {0, 100}));
    for (int cycle = 0; cycle < 4; ++cycle) {
        step(15);
        EXPECT_NEAR(node->getPosition().x, 100, 1e-3) << "cycle " << cycle;
    }
    EXPECT_FALSE(other->isDone()) << "a new action must not stop the others";
    // Four cycles of 15 frames are 2 s, a fifth of the 10 s move, so y is 120.
    EXPECT_NEAR(node->getPosition().y, 100 + 100 * (60.0 / 30) / 10, 1e-3) << "both moves add up";
}

TEST_F(Actions, EaseCubicInOutIsSlowAtBothEnds)
{
    EXPECT_FLOAT_EQ(EaseCubicInOut::ease(0), 0);
    EXPECT_FLOAT_EQ(EaseCubicInOut::ease(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(EaseCubicInOut::ease(1), 1);
    EXPECT_LT(EaseCubicInOut::ease(0.1f), 0.1f);
    EXPECT_GT(EaseCubicInOut::ease(0.9f), 0.9f);
}

TEST_F(Actions, CallbackThatStopsAllActionsOfItsOwnNodeIsSafe)
{
    bool after = false;
    // The first call stops the very sequence that is running it; neither the next call in that
    // sequence nor the separate chain, due in frame 3, may run afterwards.
    layer->runAction(act::sequence({act::call([this] { layer->stopAllActions(); }), act::call([&] { after = true; })}));
    layer->runAction(act::chain({{0.1, [&] { after = true; }}}));
    step(10);
    EXPECT_FALSE(after);
    EXPECT_EQ(layer->numberOfRunningActions(), 0u);
}

TEST_F(Actions, StoppingBeforeTheFirstFrameCancelsPendingActions)
{
    layer->runAction(act::chain({{0.1, record()}}));
    layer->stopAllActions();
    step(10);
    EXPECT_TRUE(fired.empty());
}

TEST_F(Actions, NodesOutsideTheRunningSceneDoNotAdvance)
{
    auto loose = Node::create();
    loose->runAction(act::chain({{0.1, record()}}));
    // Ten frames pass without using up any of the delay; once the node is in the scene its 3
    // frames start, ending in frame 13.
    step(10);
    EXPECT_TRUE(fired.empty());
    layer->addChild(loose.get());
    step(3);
    EXPECT_EQ(fired, std::vector<int>{13});
}

} // namespace
