/*
 * Steps the Director through scene changes, fades, touches and pauses, and checks the order in
 * which things happen. The scenes are built around a Probe layer that writes its life cycle into
 * the fixture's log, so one vector shows how the old and the new scene overlap. Requested changes
 * are carried out later, so a test either advances time with frames() or sends a touch before it
 * looks at the log.
 */
#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// A layer that records its life cycle into a shared log.
class Probe : public Layer {
public:
    // Keeps a reference to the log, which must outlive the probe, since even the destructor writes
    // to it.
    Probe(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    ~Probe() override { log_.push_back(name_ + " destroyed"); }
    void onEnter() override
    {
        Layer::onEnter();
        log_.push_back(name_ + " enter");
    }
    void onEnterTransitionDidFinish() override
    {
        Layer::onEnterTransitionDidFinish();
        log_.push_back(name_ + " finished");
    }
    void onExit() override
    {
        // Logged before the base call, the reverse of onEnter, so the entry precedes anything the
        // base call sets off.
        log_.push_back(name_ + " exit");
        Layer::onExit();
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

class Director_ : public EngineFixture {
protected:
    // The pointer given through out does not keep the probe alive: it dangles once the scene that
    // holds it is destroyed.
    RefPtr<Scene> scene(const std::string& name, Probe** out = nullptr)
    {
        auto s = Scene::create();
        auto* probe = new Probe(name, log);
        s->addChild(probe);
        if (out)
            *out = probe;
        return s;
    }
    std::vector<std::string> log;
};

TEST_F(Director_, FirstSceneRunsWithoutTransition)
{
    Director::instance().runWithScene(scene("a"));
    EXPECT_EQ(log, (std::vector<std::string>{"a enter", "a finished"}));
    EXPECT_FALSE(Director::instance().inTransition());
}

TEST_F(Director_, FadeEntersAtOnceFinishesAfterHalfASecondAndDestroysTheOldScene)
{
    Director& d = Director::instance();
    d.runWithScene(scene("a"));
    log.clear();
    d.replaceScene(scene("b"), 0.5);
    EXPECT_TRUE(log.empty()) << "a requested change waits for a safe point";
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b enter"}));
    EXPECT_TRUE(d.inTransition());
    // The frame that entered b used up none of the fade. These 14 frames make 0.467 s of the 0.5
    // s, and the fifteenth completes it.
    frames(14);
    EXPECT_EQ(log.size(), 1u);
    // One frame (1/30 s) of the 0.25 s fade-in is left: black covers 1/30 / 0.25 of the screen.
    EXPECT_NEAR(d.fadeAmount(), (1.0f / 30) / 0.25f, 1e-3);
    frames(1);
    // The old scene stays entered for the whole fade and is destroyed before the new one hears
    // that the transition has finished.
    EXPECT_EQ(log, (std::vector<std::string>{"b enter", "a exit", "a destroyed", "b finished"}));
    EXPECT_FALSE(d.inTransition());
}

TEST_F(Director_, ChangeRequestedDuringAFadeWaitsForItsEnd)
{
    Director& d = Director::instance();
    d.runWithScene(scene("a"));
    log.clear();
    d.replaceScene(scene("b"), 0.5);
    frames(1);
    d.replaceScene(scene("c"));
    frames(14);
    EXPECT_EQ(log, (std::vector<std::string>{"b enter"})) << "the fade must not be cut short";
    frames(1);
    // One frame both ends the fade and carries out the waiting change. Without a fade the order
    // differs: b is gone before c enters.
    EXPECT_EQ(log, (std::vector<std::string>{"b enter", "a exit", "a destroyed", "b finished", "b exit",
                                             "b destroyed", "c enter", "c finished"}));
    EXPECT_FALSE(d.inTransition());
}

TEST_F(Director_, TouchesAreDroppedDuringTheFade)
{
    Director& d = Director::instance();
    Probe* b = nullptr;
    d.runWithScene(scene("a"));
    d.replaceScene(scene("b", &b), 0.5);
    frames(1);
    int touches = 0;
    auto listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*) { return ++touches, true; };
    // The listener sits on b, which has already entered, so the zero count below comes from the
    // fade and not from a node outside the scene.
    d.eventDispatcher().addEventListenerWithSceneGraphPriority(listener, b);
    d.touchBegan(0, {5, 5});
    d.touchEnded(0, {5, 5});
    EXPECT_EQ(touches, 0);
    frames(15);
    d.touchBegan(0, {5, 5});
    EXPECT_EQ(touches, 1);
}

TEST_F(Director_, CallbackThatReplacesTheSceneIsSafe)
{
    Director& d = Director::instance();
    Probe* a = nullptr;
    d.runWithScene(scene("a", &a));
    bool later = false;
    // The sequence belongs to a, the very scene being replaced, so a must survive until both calls
    // have run.
    a->runAction(act::sequence({act::call([&] { d.replaceScene(scene("b")); }), act::call([&] { later = true; })}));
    frames(1);
    EXPECT_TRUE(later) << "the rest of the frame's sequence still runs";
    // Scene a would give the same name; it is the log that shows b is running.
    EXPECT_EQ(std::string(d.getRunningScene()->className()), "Layer");
    EXPECT_EQ(log, (std::vector<std::string>{"a enter", "a finished", "a exit", "a destroyed", "b enter",
                                             "b finished"}));
}

TEST_F(Director_, TouchThatReplacesTheSceneAppliesAfterDispatch)
{
    Director& d = Director::instance();
    Probe* a = nullptr;
    d.runWithScene(scene("a", &a));
    auto listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*) {
        d.replaceScene(scene("b"), 0.5);
        log.push_back("touched");
        return true;
    };
    d.eventDispatcher().addEventListenerWithSceneGraphPriority(listener, a);
    d.touchBegan(0, {1, 1});
    // No frame has run: the change is applied before touchBegan returns. Because of the fade, a
    // has not yet exited and b has not finished, which leaves "b enter" last.
    EXPECT_EQ(log.back(), "b enter");
    EXPECT_EQ(log[log.size() - 2], "touched");
}

TEST_F(Director_, StoppedAnimationFreezesTime)
{
    Director& d = Director::instance();
    Probe* a = nullptr;
    d.runWithScene(scene("a", &a));
    bool fired = false;
    a->runAction(act::chain({{0.1, [&] { fired = true; }}}));
    d.stopAnimation();
    // Ten frames are 0.33 s, over three times the 0.1 s delay, so running time would have fired
    // the call.
    frames(10);
    EXPECT_FALSE(fired);
    d.startAnimation();
    // Three frames of 1/30 s make up exactly the 0.1 s.
    frames(3);
    EXPECT_TRUE(fired);
}

TEST_F(Director_, SceneEventsNameTheScreenClass)
{
    // Must exist before the scene runs, because both events are sent during runWithScene.
    test::LogCapture capture;
    Director::instance().runWithScene(scene("a"));
    EXPECT_EQ(capture.events, (std::vector<std::string>{"scene Layer", "entered Layer"}));
}

} // namespace
