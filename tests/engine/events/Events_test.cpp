/*
 * Checks how touches, keys and tilt readings reach their listeners: in what order, who hears the
 * rest of a touch, and what happens when listeners or nodes change in the middle of it. Listeners
 * are attached to nodes under one running layer or given a fixed priority, and their callbacks
 * write to a shared log that is compared with the expected order. Input enters through the
 * Director or goes straight to the dispatcher. A touch begins with a down, whose return value
 * claims it; only claimers that are still attached hear the moves and the up.
 */
#include "engine/events/Events.h"
#include "support/EngineFixture.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class Events : public EngineFixture {
protected:
    // Tests that loop over cases call this again to get a fresh layer, so that listeners of the
    // case before stay silent. It does not empty the log; such loops clear it themselves.
    void SetUp() override
    {
        EngineFixture::SetUp();
        layer = runningLayer();
    }

    // A child node at z with a listener that logs "<name>:<phase>" and claims as told.
    Node* listening(const std::string& name, int z, bool claims, bool swallows)
    {
        auto node = Node::create();
        node->setName(name);
        layer->addChild(node.get(), z);
        auto listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // The name is captured by value because the callback runs long after the caller's string
        // may be gone.
        listener->onTouchBegan = [this, name, claims](Touch*) {
            log.push_back(name + ":down");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*) { log.push_back(name + ":move"); };
        listener->onTouchEnded = [this, name](Touch*) { log.push_back(name + ":up"); };
        listener->onTouchCancelled = [this, name](Touch*) { log.push_back(name + ":cancel"); };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node.get());
        // From here on the layer keeps the node alive, so the pointer is good only while the node
        // stays in the tree. A test that removes the node and still needs it must hold a RefPtr.
        return node.get();
    }
    static EventDispatcher& dispatcher() { return Director::instance().eventDispatcher(); }
    // A whole touch of finger 0. The listeners in these tests never look at the position, so what
    // they claim depends on their return value alone.
    static void touch()
    {
        Director::instance().touchBegan(0, {10, 10});
        Director::instance().touchMoved(0, {12, 12});
        Director::instance().touchEnded(0, {12, 12});
    }

    Layer* layer = nullptr;
    std::vector<std::string> log;
};

TEST_F(Events, FrontMostListenerGetsTheTouchFirst)
{
    // Added in neither front-to-back nor back-to-front order, so the order of adding cannot
    // produce the expected result by chance. Nobody claims, which lets the touch travel through
    // all three.
    listening("back", 0, false, false);
    listening("front", 5, false, false);
    listening("middle", 2, false, false);
    Director::instance().touchBegan(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"front:down", "middle:down", "back:down"}));
}

TEST_F(Events, GlobalZOrderBeatsTreeOrder)
{
    listening("low", 5, false, false);
    Node* high = listening("high", 0, false, false);
    // Set after the listener was added, so the order has to be worked out from the nodes as they
    // are when the touch begins. By local z alone, "low" at 5 would come before "high" at 0.
    high->setGlobalZOrder(20);
    Director::instance().touchBegan(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"high:down", "low:down"}));
}

TEST_F(Events, ClaimAndSwallowDecideWhoGetsMoveAndUp)
{
    struct Case {
        bool frontClaims, frontSwallows, backClaims;
        std::vector<std::string> expected;
    };
    // Swallowing counts only together with a claim: in the third case the front listener would
    // swallow but does not claim, so the back one gets the touch. A claim without swallowing, as
    // in the second case, shares the touch between both.
    const Case cases[] = {
        {true, true, true, {"front:down", "front:move", "front:up"}},
        {true, false, true, {"front:down", "back:down", "front:move", "back:move", "front:up", "back:up"}},
        {false, true, true, {"front:down", "back:down", "back:move", "back:up"}},
        {false, false, false, {"front:down", "back:down"}},
    };
    for (const Case& c : cases) {
        SetUp();
        log.clear();
        // Swallowing makes no difference for the back listener, as nothing lies behind it.
        listening("back", 0, c.backClaims, true);
        listening("front", 1, c.frontClaims, c.frontSwallows);
        touch();
        EXPECT_EQ(log, c.expected) << "front claims " << c.frontClaims << ", swallows " << c.frontSwallows;
    }
}

// A swallowing listener that claims the touch and removes itself in the same call (a panel that
// closes on the tap that answers it) still keeps the touch from what lies under it.
TEST_F(Events, AListenerThatTakesTheTouchAndGoesStillSwallowsIt)
{
    listening("under", 0, true, true);
    auto top = Node::create();
    layer->addChild(top.get(), 5);
    auto listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // A plain pointer, because a callback holding a counted reference to its own listener would
    // keep that listener alive for ever.
    EventListenerTouchOneByOne* self = listener.get();
    listener->onTouchBegan = [this, self](Touch*) {
        log.push_back("top:down");
        dispatcher().removeEventListener(self);
        return true;
    };
    listener->onTouchEnded = [this](Touch*) { log.push_back("top:up"); };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, top.get());
    touch();
    EXPECT_EQ(log, (std::vector<std::string>{"top:down"})) << "the listener gone, nobody else had the touch";
    log.clear();
    // The second touch shows that the removal was real: with the top listener gone, the one under
    // it gets the whole touch.
    touch();
    EXPECT_EQ(log, (std::vector<std::string>{"under:down", "under:move", "under:up"}));
}

TEST_F(Events, SecondFingerIsIgnoredWhileATouchIsDown)
{
    listening("only", 0, true, true);
    EventDispatcher& d = dispatcher();
    d.touchBegan(0, {1, 1});
    d.touchBegan(1, {50, 50});
    d.touchMoved(1, {60, 60});
    // The second finger's up must not end the first finger's touch, so the move and up of finger 0
    // that follow still have to arrive.
    d.touchEnded(1, {60, 60});
    d.touchMoved(0, {2, 2});
    d.touchEnded(0, {2, 2});
    EXPECT_EQ(log, (std::vector<std::string>{"only:down", "only:move", "only:up"}));
}

TEST_F(Events, RemovingEveryListenerDuringDispatchIsSafe)
{
    listening("back", 0, true, false);
    auto node = Node::create();
    layer->addChild(node.get(), 3);
    auto remover = EventListenerTouchOneByOne::create();
    remover->onTouchBegan = [this](Touch*) {
        log.push_back("remover:down");
        // Removes the listener that is running as well as "back", which is still waiting for its
        // down. Neither may be called again, not even for the move and up of this touch.
        dispatcher().removeAllEventListeners();
        return true;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(remover, node.get());
    touch();
    EXPECT_EQ(log, (std::vector<std::string>{"remover:down"}));
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
    touch();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(Events, FixedPrioritiesAroundTheSceneGraph)
{
    listening("graph", 0, false, false);
    // Registered in the reverse of the expected order, so the priority alone decides: negative
    // ones come before the scene graph, positive ones after it.
    for (int priority : {3, -1}) {
        auto listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, priority](Touch*) {
            log.push_back("fixed" + std::to_string(priority));
            return false;
        };
        dispatcher().addEventListenerWithFixedPriority(listener, priority);
    }
    Director::instance().touchBegan(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"fixed-1", "graph:down", "fixed3"}));
}

TEST_F(Events, KeyReleaseReachesKeyListeners)
{
    std::vector<KeyCode> keys;
    auto listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [&](KeyCode k) { keys.push_back(k); };
    dispatcher().addEventListenerWithFixedPriority(listener, 3);
    // Sent through the Director, so the test also covers its handing of keys to the dispatcher.
    // The two codes must arrive as different keys.
    Director::instance().keyReleased(KeyCode::Back);
    Director::instance().keyReleased(KeyCode::Backspace);
    EXPECT_EQ(keys, (std::vector<KeyCode>{KeyCode::Back, KeyCode::Backspace}));
}

TEST_F(Events, KeyAndAccelerationEventsReachEveryLiveListenerInOrder)
{
    // Per kind: a fixed listener after the scene graph, one on a node in the scene, one that is
    // disabled and one on a node outside the scene; only the first two may hear anything.
    auto outside = Node::create();
    // Takes a function that makes a listener from a name, so the same four placements serve both
    // keyboard and acceleration listeners.
    auto addAll = [&](auto makeListener) {
        auto after = makeListener("fixed");
        dispatcher().addEventListenerWithFixedPriority(after, 3);
        // Nothing here holds the new listener after this call; it is heard later only because the
        // dispatcher keeps it.
        dispatcher().addEventListenerWithSceneGraphPriority(makeListener("graph"), layer);
        auto disabled = makeListener("disabled");
        disabled->setEnabled(false);
        // On the same layer as the "graph" listener, so the disabled flag is the only thing that
        // can silence it.
        dispatcher().addEventListenerWithSceneGraphPriority(disabled, layer);
        dispatcher().addEventListenerWithSceneGraphPriority(makeListener("outside"), outside.get());
    };
    addAll([this](std::string name) {
        auto keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this, name](KeyCode) { log.push_back(name + ":press"); };
        keys->onKeyReleased = [this, name](KeyCode) { log.push_back(name + ":release"); };
        return keys;
    });
    addAll([this](std::string name) {
        return EventListenerAcceleration::create([this, name](const Acceleration& a) {
            // The cast gives "tilt2" instead of the "tilt2.000000" that to_string makes of a
            // float.
            log.push_back(name + ":tilt" + std::to_string(static_cast<int>(a.x)));
        });
    });

    dispatcher().keyPressed(KeyCode::Back);
    dispatcher().keyReleased(KeyCode::Back);
    dispatcher().acceleration({2, 0, 0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"graph:press", "fixed:press", "graph:release", "fixed:release",
                                             "graph:tilt2", "fixed:tilt2"}));
}

// The order of a touch is taken when it begins; what changes during the touch shows from the next.
TEST_F(Events, MovesAndEndFollowTheOrderTakenWhenTheTouchBegan)
{
    listening("back", 0, true, false);
    listening("front", 1, true, false);
    // Made now but attached only once the touch is down, so it must hear nothing of that touch,
    // although its node is in front.
    auto lateListener = EventListenerTouchOneByOne::create();
    lateListener->onTouchBegan = [this](Touch*) {
        log.push_back("late:down");
        return true;
    };
    lateListener->onTouchMoved = [this](Touch*) { log.push_back("late:move"); };
    lateListener->onTouchEnded = [this](Touch*) { log.push_back("late:up"); };

    Node* back = layer->getChildByName("back");
    Director::instance().touchBegan(0, {1, 1});
    back->setLocalZOrder(5); // now drawn in front
    auto lateNode = Node::create();
    lateNode->setName("late");
    layer->addChild(lateNode.get(), 9);
    dispatcher().addEventListenerWithSceneGraphPriority(lateListener, lateNode.get());
    Director::instance().touchMoved(0, {2, 2});
    Director::instance().touchEnded(0, {2, 2});
    EXPECT_EQ(log, (std::vector<std::string>{"front:down", "back:down", "front:move", "back:move", "front:up",
                                             "back:up"}));

    log.clear();
    touch();
    // The new touch goes by z: late 9, back 5, front 1. The late listener claims and the others
    // still hear the touch, which shows that a listener does not swallow unless told to.
    EXPECT_EQ(log, (std::vector<std::string>{"late:down", "back:down", "front:down", "late:move", "back:move",
                                             "front:move", "late:up", "back:up", "front:up"}));
}

TEST_F(Events, AClaimerRemovedOrGoneDuringATouchHearsNoMoreOfIt)
{
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture and get what they
        // need as arguments.
        void (*change)(EventDispatcher&, Node* back);
    };
    const Case cases[] = {
        {"listener removed", [](EventDispatcher& d, Node* back) { d.removeEventListenersForTarget(back); }},
        {"node left the scene, kept", [](EventDispatcher&, Node* back) { back->getParent()->removeChild(back, false); }},
        {"node removed with clean-up", [](EventDispatcher&, Node* back) { back->removeFromParent(); }},
    };
    for (const Case& c : cases) {
        SetUp();
        log.clear();
        // Held by a counted reference because two of the changes take the node out of the tree,
        // and it must still be valid while they run.
        RefPtr<Node> back = listening("back", 0, true, false);
        Node* front = listening("front", 1, true, false);
        // The front one changes the back one from inside its first move, before the back one hears it.
        auto listener = EventListenerTouchOneByOne::create();
        bool changed = false;
        listener->onTouchBegan = [](Touch*) { return true; };
        listener->onTouchMoved = [&](Touch*) {
            // The change may run only once: after the node has left the scene it has no parent for
            // the second case to call.
            if (!changed)
                c.change(dispatcher(), back.get());
            changed = true;
        };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, front);
        touch();
        // A second touch shows that the back listener stays out for good, not just for the touch
        // during which it was changed.
        Director::instance().touchBegan(0, {1, 1});
        Director::instance().touchEnded(0, {1, 1});
        EXPECT_EQ(log, (std::vector<std::string>{"front:down", "back:down", "front:move", "front:up", "front:down",
                                                 "front:up"}))
            << c.what;
    }
}

TEST_F(Events, ATouchMoveAllocatesNothing)
{
    // Forty nodes at mixed z, every other one claiming without swallowing.
    int moves = 0;
    for (int i = 0; i < 40; ++i) {
        auto node = Node::create();
        // Gives z from -3 to 3, with several nodes sharing each value, so the order is neither
        // that of adding nor free of ties.
        layer->addChild(node.get(), i % 7 - 3);
        auto listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [i](Touch*) { return i % 2 == 0; };
        listener->onTouchMoved = [&moves](Touch*) { ++moves; };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node.get());
    }
    Director::instance().touchBegan(0, {1, 1});
    // Starts after the down, so whatever the dispatcher allocates to set up the touch is not
    // counted, only the moves.
    const alloc_counter::Scope scope;
    for (int i = 0; i < 10; ++i)
        Director::instance().touchMoved(0, {float(i), 3});
    // Read before the up and the checks, which may allocate on their own account.
    const auto allocations = scope.allocations();
    Director::instance().touchEnded(0, {2, 2});
    EXPECT_EQ(allocations, 0u);
    // Even values of i claim, 20 of the 40, and each of them hears all ten moves.
    EXPECT_EQ(moves, 10 * 20);
}

TEST_F(Events, ListenersOfADestroyedNodeAreGone)
{
    Node* node = listening("gone", 0, true, true);
    // The layer held the only reference, so this destroys the node and the pointer must not be
    // used afterwards.
    node->removeFromParent();
    touch();
    EXPECT_TRUE(log.empty());
    // The empty log is not enough: a listener on a node outside the scene is silent too, yet may
    // still be registered. The count shows that it has gone.
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
}

} // namespace
