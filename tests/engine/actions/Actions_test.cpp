#include "engine/actions/Action.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <random>
#include <string>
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
            ++frame;
            frames(1);
        }
    }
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
    layer->runAction(act::chain({{0.4, [&] { order.push_back("a"); fired.push_back(frame); }},
                                 {0, [&] { order.push_back("b"); fired.push_back(frame); }},
                                 {2.33, [&] { order.push_back("c"); fired.push_back(frame); }}}));
    step(100);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(fired, (std::vector<int>{12, 12, 82}));
}

TEST_F(Actions, ActionStartedInsideACallbackCountsFromThatFrame)
{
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
    step(7);
    EXPECT_GT(node->getPosition().x, 10);
    EXPECT_LT(node->getPosition().x, 110);
    step(8);
    EXPECT_EQ(node->getPosition(), (Vec2{110, 60}));
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node->getRotation(), 90.0f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(Actions, RepeatedMoveByReturnsHomeEachCycle)
{
    auto node = Node::create();
    layer->addChild(node.get());
    node->setPosition(100, 100);
    node->runAction(act::repeatForever(act::sequence({act::moveBy(0.25, {7, 0}), act::moveBy(0.25, {-7, 0})})));
    auto other = node->runAction(act::moveBy(10, {0, 100}));
    for (int cycle = 0; cycle < 4; ++cycle) {
        step(15);
        EXPECT_NEAR(node->getPosition().x, 100, 1e-3) << "cycle " << cycle;
    }
    EXPECT_FALSE(other->isDone()) << "a new action must not stop the others";
    EXPECT_NEAR(node->getPosition().y, 100 + 100 * (60.0 / 30) / 10, 1e-3) << "both moves add up";
}

TEST_F(Actions, ARepeatCarriesOverTheTimeLeftAndRunsAZeroLengthBodyOnceAFrame)
{
    // 0.25 s is 7.5 frames: the cycles end in frames 8, 15, 23 and 30, because each one starts
    // with what the last left over rather than on the next frame.
    layer->runAction(act::repeatForever(act::sequence({act::delay(0.25), act::call(record())})));
    int instant = 0;
    layer->runAction(act::repeatForever(act::call([&] { ++instant; })));
    step(30);
    EXPECT_EQ(fired, (std::vector<int>{8, 15, 23, 30}));
    EXPECT_EQ(instant, 30);
}

TEST_F(Actions, PartsNestedInRepeatsAndSequencesKeepTheirFrames)
{
    // 0.1 s is 3 frames. Each cycle: "a" 3 frames in, "b" 3 after; the repeat's next cycle takes
    // its first step in the frame after (nothing left over to carry), so "d" comes every third.
    std::vector<std::string> order;
    const auto note = [&](const char* name) {
        return act::call([&order, this, name] { order.push_back(name + std::to_string(frame)); });
    };
    layer->runAction(act::repeatForever(
        act::sequence({act::sequence({act::delay(0.1), note("a")}), act::delay(0.1), note("b")})));
    // The same wrapped in twelve sequences of one part each: deeper than any chain is followed.
    RefPtr<Action> deep = act::sequence({act::delay(0.1), note("d")});
    for (int i = 0; i < 12; ++i)
        deep = act::sequence({deep});
    layer->runAction(act::repeatForever(deep));
    step(14);
    EXPECT_EQ(order, (std::vector<std::string>{"a3", "d3", "b6", "d6", "a9", "d9", "b12", "d12"}));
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
    step(10);
    EXPECT_TRUE(fired.empty());
    layer->addChild(loose.get());
    step(3);
    EXPECT_EQ(fired, std::vector<int>{13});
}

// What a tween changes on a node, to compare two nodes bit for bit.
struct Pose {
    Vec2 position;
    float scaleX, scaleY, rotation;
    int opacity;
    bool operator==(const Pose&) const = default;
};

Pose poseOf(const Node& node)
{
    return {node.getPosition(), node.getScaleX(), node.getScaleY(), node.getRotation(), node.getOpacity()};
}

std::ostream& operator<<(std::ostream& out, const Pose& p)
{
    return out << "(" << p.position.x << ", " << p.position.y << ") scale " << p.scaleX << " " << p.scaleY
               << " rotation " << p.rotation << " opacity " << p.opacity;
}

// The action manager steps a tween, or a spawn of tweens, from a copy of its tracks in its own
// list; a spawn that also holds a call steps each of its tweens through the tween's action. Both
// must give the same values frame for frame, through the ends of tracks, the time carried over
// into the next round of a repeat, and the callbacks after them.
TEST_F(Actions, TweensSteppedInTheListMatchTheirActionsFrameForFrame)
{
    using Parts = std::vector<RefPtr<Action>>;
    struct Case {
        const char* name;
        Parts (*tweens)();
        // The action around the spawn of `parts`, whose calls note the frame they run in.
        RefPtr<Action> (*around)(RefPtr<Action> spawn, std::function<void()> note);
    };
    // Durations that end between frames (0.25 s is 7.5 of them), so that time is carried over.
    const auto bench = [] {
        return Parts{act::easeInOut(act::moveBy(0.25, {30, 20})), act::scaleTo(0.35, 1.5f), act::fadeTo(0.45, 0)};
    };
    const auto fourKinds = [] {
        return Parts{act::moveTo(0.3, {-40, 12.5f}), act::scaleTo(0.2, 2, 3), act::rotateBy(0.4, 90),
                     act::easeInOut(act::fadeTo(0.35, 255))};
    };
    const auto waitAndMove = [] { return Parts{act::delay(0.1), act::easeInOut(act::moveTo(0.05, {3, 4}))}; };
    // Tracks on one property: the order they step in shows, also after some have finished (the
    // move of no length each time the spawn starts, within its first step).
    const auto twoMoves = [] {
        return Parts{act::moveTo(0, {50, 60}), act::scaleTo(0.1, 2), act::moveTo(0.2, {-30, 5}),
                     act::moveBy(0.45, {10, -5})};
    };
    const auto alone = [](RefPtr<Action> spawn, std::function<void()>) { return spawn; };
    const auto repeated = [](RefPtr<Action> spawn, std::function<void()>) { return act::repeatForever(spawn); };
    const auto startedAgain = [](RefPtr<Action> spawn, std::function<void()> note) {
        return act::repeatForever(act::sequence({act::call(note), spawn}));
    };
    const auto thenCalls = [](RefPtr<Action> spawn, std::function<void()> note) {
        return act::sequence({spawn, act::call(note), act::delay(0.1), act::call(note)});
    };
    const Case cases[] = {
        {"the sprite benchmark's tween, started again by a call", bench, startedAgain},
        {"the sprite benchmark's tween, repeated", bench, repeated},
        {"four kinds alone", fourKinds, alone},
        {"four kinds repeated", fourKinds, repeated},
        {"four kinds, then calls", fourKinds, thenCalls},
        {"a wait and a short move, repeated", waitAndMove, repeated},
        {"a wait and a short move, then calls", waitAndMove, thenCalls},
        {"two moves, repeated", twoMoves, repeated},
        {"two moves, started again by a call", twoMoves, startedAgain},
    };
    for (const Case& c : cases) {
        std::vector<int> listFrames, actionFrames;
        RefPtr<Node> inList = Node::create(), throughActions = Node::create();
        for (Node* node : {inList.get(), throughActions.get()}) {
            layer->addChild(node);
            node->setPosition(100, 100);
            node->setOpacity(200);
        }
        inList->runAction(c.around(act::spawn(c.tweens()), [&] { listFrames.push_back(frame); }));
        Parts withCall = c.tweens();
        withCall.push_back(act::call([] {}));
        throughActions->runAction(c.around(act::spawn(withCall), [&] { actionFrames.push_back(frame); }));
        for (int i = 0; i < 120; ++i) {
            step(1);
            ASSERT_EQ(poseOf(*inList), poseOf(*throughActions)) << c.name << ", frame " << frame;
        }
        EXPECT_EQ(listFrames, actionFrames) << c.name;
        inList->removeFromParent();
        throughActions->removeFromParent();
    }
}

// A tween stopped from a callback earlier in the frame does not take that frame's step, however it
// was stopped; nor any later one.
TEST_F(Actions, ATweenStoppedByAnEarlierCallbackStepsNoMore)
{
    struct Case {
        const char* name;
        void (*stop)(Node* node, Action* tween);
    };
    const Case cases[] = {
        {"all of its node's actions", [](Node* node, Action*) { node->stopAllActions(); }},
        {"that one action", [](Node* node, Action* tween) { node->stopAction(tween); }},
    };
    for (const Case& c : cases) {
        auto first = Node::create(), moving = Node::create();
        layer->addChild(first.get());
        layer->addChild(moving.get());
        Vec2 whenStopped;
        Action* tween = nullptr;
        first->runAction(act::chain({{0.2, [&] {
                                         whenStopped = moving->getPosition();
                                         c.stop(moving.get(), tween);
                                     }}}));
        tween = moving->runAction(act::repeatForever(act::moveBy(0.5, {50, 0})));
        step(12);
        EXPECT_GT(whenStopped.x, 0) << c.name;
        EXPECT_EQ(moving->getPosition(), whenStopped) << c.name;
        EXPECT_EQ(moving->numberOfRunningActions(), 0u) << c.name;
        first->removeFromParent();
        moving->removeFromParent();
    }
}

// A node that notes when it is destroyed.
class Noted : public Node {
public:
    Noted(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    ~Noted() override { log_.push_back(name_ + " destroyed"); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

// Nodes step in the order they got their first action; one whose actions were stopped joins at
// the end when it gets new ones, as before the stopped ones were swept.
TEST_F(Actions, NodesStepInTheOrderTheyGotTheirActions)
{
    std::vector<std::string> order;
    std::vector<Node*> nodes;
    auto everyFrame = [&](const std::string& name) {
        return act::repeatForever(act::sequence({act::call([&order, name] { order.push_back(name); }), act::delay(kFrame)}));
    };
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        auto node = Node::create();
        layer->addChild(node.get());
        node->runAction(everyFrame(name));
        nodes.push_back(node.get());
    }
    step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d", "e"}));

    // Outside a frame: b, d and a stop (enough gaps to close them up), then b gets a new action.
    for (int i : {1, 3, 0})
        nodes[i]->stopAllActions();
    nodes[1]->runAction(everyFrame("b"));
    order.clear();
    step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "e", "b"}));

    // Inside a frame: c stops a and b gets one more.
    nodes[0]->runAction(everyFrame("a"));
    step(1);
    nodes[2]->runAction(act::call([&] {
        nodes[0]->stopAllActions();
        nodes[1]->stopAllActions();
        nodes[1]->runAction(everyFrame("b"));
    }));
    order.clear();
    step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "e", "c", "e", "b"}));
}

// Many nodes getting and losing actions between frames, in random order: every frame steps the
// actions in the order the rule above gives, worked out here the plain way (nodes in the order
// they got their first action, each node's actions in the order added; a node left without any
// joins at the end again).
TEST_F(Actions, ManyNodesGettingAndLosingActionsKeepTheOrder)
{
    constexpr int kNodes = 12;
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::mt19937 random(seed);
        std::vector<int> stepped;
        std::vector<RefPtr<Node>> nodes;
        for (int i = 0; i < kNodes; ++i) {
            nodes.push_back(Node::create());
            layer->addChild(nodes.back().get());
        }
        // The model: nodes in stepping order, each with its actions' names.
        std::vector<std::pair<int, std::vector<int>>> model;
        std::vector<std::pair<int, int>> joining;
        int nextName = 0;
        for (int round = 0; round < 60; ++round) {
            for (int change = 0; change < 4; ++change) {
                const int node = int(random() % kNodes);
                if (random() % 3 != 0) {
                    const int name = nextName++;
                    nodes[node]->runAction(act::repeatForever(
                        act::sequence({act::call([&stepped, name] { stepped.push_back(name); }), act::delay(kFrame)})));
                    joining.emplace_back(node, name);
                } else {
                    nodes[node]->stopAllActions();
                    std::erase_if(model, [node](const auto& entry) { return entry.first == node; });
                    std::erase_if(joining, [node](const auto& entry) { return entry.first == node; });
                }
            }
            for (const auto& join : joining) {
                auto place = std::find_if(model.begin(), model.end(),
                                          [&join](const auto& entry) { return entry.first == join.first; });
                if (place == model.end())
                    model.push_back({join.first, {join.second}});
                else
                    place->second.push_back(join.second);
            }
            joining.clear();
            std::vector<int> expected;
            for (const auto& entry : model)
                expected.insert(expected.end(), entry.second.begin(), entry.second.end());
            stepped.clear();
            step(1);
            ASSERT_EQ(stepped, expected) << "seed " << seed << ", round " << round;
        }
        for (auto& node : nodes)
            node->removeFromParent();
    }
}

// A node that only its actions keep alive goes as soon as they are stopped outside a frame, and at
// the end of the frame when a callback stops them.
TEST_F(Actions, ANodeKeptOnlyByItsActionsGoesWhenTheyStop)
{
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) // others running beside it
        layer->runAction(act::delay(10));
    Node* outside = new Noted("outside", log);
    outside->runAction(act::delay(10));
    step(1);
    outside->stopAllActions();
    EXPECT_EQ(log, std::vector<std::string>{"outside destroyed"});

    Node* pending = new Noted("pending", log);
    pending->runAction(act::delay(10)); // not joined yet
    pending->stopAllActions();
    EXPECT_EQ(log.back(), "pending destroyed");

    Node* inside = new Noted("inside", log);
    inside->runAction(act::delay(10));
    layer->runAction(act::sequence({act::delay(kFrame), act::call([&] {
                                        inside->stopAllActions();
                                        log.push_back("stopped");
                                    })}));
    step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"outside destroyed", "pending destroyed", "stopped", "inside destroyed"}));
}

// A callback that tears down a whole animated subtree, itself included, mid-frame: the nodes after
// it in the frame that are still in the scene keep stepping, the torn-down ones never step again.
TEST_F(Actions, ACallbackTearingDownASubtreeMidFrameIsSafe)
{
    std::vector<std::string> log;
    int stepsAfterTeardown = 0;
    bool tornDown = false;
    auto group = RefPtr<Node>(new Noted("group", log));
    Node* groupNode = group.get();
    layer->addChild(groupNode);
    for (int i = 0; i < 50; ++i) {
        auto child = RefPtr<Node>(new Noted("child", log));
        group->addChild(child.get());
        child->runAction(act::repeatForever(act::sequence({act::call([&] { stepsAfterTeardown += tornDown; }), act::delay(kFrame)})));
    }
    group->runAction(act::sequence({act::delay(2 * kFrame), act::call([&] {
                                        tornDown = true;
                                        groupNode->removeFromParent();
                                    })}));
    int survivorSteps = 0;
    auto survivor = Node::create();
    layer->addChild(survivor.get());
    survivor->runAction(act::repeatForever(act::sequence({act::call([&] { ++survivorSteps; }), act::delay(kFrame)})));
    group = nullptr; // the scene and its actions hold it now
    step(5);
    EXPECT_TRUE(tornDown);
    EXPECT_EQ(stepsAfterTeardown, 0);
    EXPECT_EQ(survivorSteps, 5);
    EXPECT_EQ(std::count(log.begin(), log.end(), "child destroyed"), 50);
    EXPECT_EQ(std::count(log.begin(), log.end(), "group destroyed"), 1);
    EXPECT_EQ(layer->numberOfRunningActions(), 0u);
}

} // namespace
