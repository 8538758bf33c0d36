// The frame all seven activities share: what each shows, its placements, the touch gates, the
// home button and the hand-over to the popup.

#include "game/support/GameHarness.h"

#include "engine/actions/Action.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/activities/ActivityFrame.h"
#include "game/factory/ScreenFactory.h"
#include "game/screens/CompletionPopup.h"

#include <set>
#include <string>
#include <vector>

namespace {

const std::string kSelectionSound = effect("sounds/selection.mp3");

ActivityFrame* runningFrame()
{
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene || scene->getChildren().empty())
        return nullptr;
    return dynamic_cast<ActivityFrame*>(scene->getChildren().front().get());
}

struct Activity {
    int level;
    const char* cls;
    const char* rootFile;
    const char* popupEvent;
};
void PrintTo(const Activity& c, std::ostream* os)
{
    *os << c.cls;
}

const Activity kActivities[] = {
    {1, "GamePlayScene1st", "scene1Part1.csb", "popup 1 level"},
    {2, "GamePlayScene2nd", "scene2.csb", "popup 2 level"},
    {3, "GamePlayScene3rd", "scene3.csb", "popup 3 level"},
    {4, "GamePlayScene4th", "scene4.csb", "popup 4 level"},
    {5, "GamePlayScene5th", "5thScene.csb", "popup 5 level"},
    {6, "GamePlayScene6th", "scene6.csb", "popup 6 level"},
    {7, "GamePlayScene7th", "scene7th.csb", "popup 7 game"},
};

class Frame : public GameHarness {
protected:
    ActivityFrame* enter(int level)
    {
        clearTrace();
        show(activityScene(level));
        ActivityFrame* frame = runningFrame();
        EXPECT_NE(frame, nullptr);
        return frame;
    }
    engine::ParticleSystem* particle(const std::string& name)
    {
        return dynamic_cast<engine::ParticleSystem*>(node(name));
    }
};

class EveryActivity : public Frame, public ::testing::WithParamInterface<Activity> {};

TEST_P(EveryActivity, ShowsItsRootFileAndTheFrameInPlace)
{
    const Activity a = GetParam();
    clearTrace();
    auto scene = activityScene(a.level);
    ASSERT_FALSE(scene->getChildren().empty());
    auto* created = dynamic_cast<ActivityFrame*>(scene->getChildren().front().get());
    ASSERT_NE(created, nullptr);
    // Until it enters, its timeline rests at frame 0; activities start their first step on entry.
    EXPECT_FALSE(created->mainTimeline()->isPlaying());
    EXPECT_EQ(created->mainTimeline()->currentFrame(), 0.0f);
    show(scene);
    ActivityFrame* frame = runningFrame();
    ASSERT_EQ(frame, created);
    EXPECT_EQ(runningClass(), a.cls);
    EXPECT_EQ(frame->rootFile(), a.rootFile);
    EXPECT_EQ(frame->levelNumber(), a.level);
    EXPECT_TRUE(saw("set sceneTurn 5"));

    EXPECT_EQ(frame->rootNode()->getParent(), frame);
    EXPECT_EQ(frame->rootNode()->getPosition(), (engine::Vec2{0, 0}));
    EXPECT_TRUE(frame->rootNode()->getChildByName("background")) << "a screen is never empty";

    engine::Node* home = node("home");
    EXPECT_EQ(home, frame->homeButton());
    EXPECT_NEAR(home->getPosition().x, 560.27, 1e-3);
    EXPECT_NEAR(home->getPosition().y, 893.15, 1e-3);
    EXPECT_EQ(home->getLocalZOrder(), 1);
    EXPECT_GE(home->getBoundingBox().size.width, 70);
    ASSERT_NE(frame->soundItem(), nullptr);
    EXPECT_EQ(frame->soundItem()->getPosition(), (engine::Vec2{500, 894.5f}));

    // Every effect is placed and stopped; the burst sits right of centre.
    EXPECT_EQ(frame->explosion()->getPosition(), (engine::Vec2{390, 480}));
    EXPECT_EQ(frame->explosion()->getLocalZOrder(), 5);
    for (engine::ParticleSystem* p :
         {frame->clickParticle(), frame->trailParticle(), frame->explosionNew(), frame->dressExplosion4(),
          frame->dressExplosion3(), frame->dressExplosion2(), frame->successSparkle(), frame->explosion()}) {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getParent(), frame);
        EXPECT_FALSE(p->isActive());
        if (p != frame->explosion()) {
            EXPECT_EQ(p->getPosition(), (engine::Vec2{320, 480}));
        }
    }
}

TEST_P(EveryActivity, HandsOverToThePopupWithItsLevelAndCelebration)
{
    const Activity a = GetParam();
    ActivityFrame* frame = enter(a.level);
    ASSERT_NE(frame, nullptr);
    clearTrace();
    frame->handOverToPopup();
    const auto effects = eventsSince(0, "effect ");
    ASSERT_GE(effects.size(), 3u);
    EXPECT_EQ(effects[0], effect("when-finalized.mp3"));
    EXPECT_EQ(effects[1], effect("congratulation2.mp3"));
    EXPECT_EQ(effects[2], effect("completion.mp3"));
    EXPECT_EQ(count("popup *"), 1);
    EXPECT_TRUE(saw(a.popupEvent));
    ASSERT_NE(frame->popup(), nullptr);
    EXPECT_EQ(frame->popup()->getParent(), frame);
    EXPECT_EQ(frame->popup()->getLocalZOrder(), 20);
    EXPECT_EQ(frame->popup()->levelNumber(), a.level);
    EXPECT_FLOAT_EQ(frame->homeButton()->getScaleX(), 0);
    EXPECT_FLOAT_EQ(frame->homeButton()->getScaleY(), 0);

    frame->handOverToPopup(); // a second call must not stack a second popup
    EXPECT_EQ(count("popup *"), 1);
}

INSTANTIATE_TEST_SUITE_P(AllSeven, EveryActivity, ::testing::ValuesIn(kActivities),
                         [](const auto& p) { return std::string(p.param.cls); });

// Every chain plays to its popup by nothing but the gestures it names for its open steps: what
// the monkey and the tests rely on to play an activity from outside.
class FrameGestures : public Frame, public ::testing::WithParamInterface<Activity> {};

// Each thing dragged or rubbed is first let go away from its target: it must ease back to exactly
// where the node file showed it resting, which holds the code's homes and the node files' layout
// to the same numbers.
TEST_P(FrameGestures, PlayTheChainToThePopupAndAReleasedThingGoesBackWhereItRested)
{
    using Kind = ActivityFrame::StepGesture::Kind;
    using headless::Driver;
    ActivityFrame* frame = enter(GetParam().level);
    ASSERT_NE(frame, nullptr);
    int gestures = 0;
    std::set<const engine::Node*> released;
    for (double waited = 0; !frame->popup() && waited < 600; waited += 0.2) {
        wait(0.2);
        const auto open = frame->openStepGestures();
        if (open.empty())
            continue;
        EXPECT_FALSE(frame->stepFlags().strict() && frame->stepFlags().openCount() > 1);
        const auto& g = open.front();
        ASSERT_NE(g.touch, nullptr);
        const engine::Vec2 at = Driver::centreOf(g.touch);
        if (g.kind != Kind::Tap && g.onto && released.insert(g.touch).second) {
            // A little way from where it rests, away from the target.
            const engine::Rect target = Driver::worldBox(g.onto);
            const engine::Vec2 from{at.x - target.midX(), at.y - target.midY()};
            const float length = std::max(1.0f, std::hypot(from.x, from.y));
            const engine::Vec2 away{std::clamp(at.x + from.x / length * 40, 5.0f, 635.0f),
                                    std::clamp(at.y + from.y / length * 40, 5.0f, 955.0f)};
            const engine::Vec2 rested = g.touch->getPosition();
            Driver::down(at);
            Driver::move(away);
            Driver::up(away);
            wait(1.0);
            EXPECT_NEAR(g.touch->getPosition().x, rested.x, 0.01) << g.touch->getName();
            EXPECT_NEAR(g.touch->getPosition().y, rested.y, 0.01) << g.touch->getName();
            continue;
        }
        if (g.kind == Kind::Tap)
            tap(at);
        else if (g.kind == Kind::Drag)
            Driver::drag(at, Driver::centreOf(g.onto), 12);
        else
            Driver::rub(at, Driver::worldBox(g.onto), 40);
        ++gestures;
    }
    EXPECT_NE(frame->popup(), nullptr) << "stuck after " << gestures << " gestures";
    EXPECT_EQ(count(GetParam().popupEvent), 1);
    EXPECT_FALSE(released.empty() && GetParam().level != 3) << "nothing was dragged";
}

INSTANTIATE_TEST_SUITE_P(Activities, FrameGestures,
                         ::testing::Values(kActivities[0], kActivities[1], kActivities[2], kActivities[3],
                                           kActivities[4], kActivities[5], kActivities[6]),
                         [](const auto& p) { return std::string(p.param.cls); });


// Home while a step is still animating: every effect is silenced before the selection sound, and
// what the step still had to do never comes, whichever activity it is.
struct HomeMidStep {
    const char* name;
    int level;
    const char* touch;   // the first step's target: tapped, or dragged onto `onto`
    const char* onto;
    double homeAfter;    // seconds after the step started
    std::vector<std::string> neverCome; // what the step would have done later
};
void PrintTo(const HomeMidStep& c, std::ostream* os)
{
    *os << c.name;
}

const HomeMidStep kHomeMidStep[] = {
    {"Toilet", 1, "rect", nullptr, 0.5,
     {effect("sounds/scene1/mood on_Bath_Touch.mp3"), anim("girl", "ani3"), anim("part1", "indi1", kLoop)}},
    {"Dress", 2, "dress", "rect", 0.1,
     {effect("scene2/Dressup_Goggles_Action.mp3"), anim("girl", "ani0"), anim("indication", "indi1", kLoop)}},
    {"Bread", 3, "breadRect", nullptr, 0.5,
     {effect("sounds/completion.mp3"), anim("root", "knife1Come"), anim("root", "knife1Ani", kLoop)}},
    // An activity without steps yet: a callback of the frame's own sequence stands for one.
    {"FrameSequence", 4, nullptr, nullptr, 0.3, {"step callback"}},
};

class FrameHome : public Frame, public ::testing::WithParamInterface<HomeMidStep> {};

TEST_P(FrameHome, InTheMiddleOfAStepStopsWhatTheStepHadStillToDo)
{
    const HomeMidStep& c = GetParam();
    ASSERT_NE(enter(c.level), nullptr);
    wait(1 + kFrame); // the first step is open
    const double started = now();
    if (!c.touch)
        runningFrame()->runAction(engine::act::chain({{1.0, [] { engine::log::event("step callback"); }}}));
    else if (c.onto)
        drag(c.touch, c.onto);
    else
        tap(c.touch);
    wait(c.homeAfter);
    const double pressed = now();
    tap("home");
    EXPECT_EQ(eventsSince(pressed, "effect"), (std::vector<std::string>{kEffectsStop, kSelectionSound}))
        << "running effects are silenced before the selection sound";
    EXPECT_TRUE(saw("set HandPointerPosition 2"));
    waitForEntered("GamePlaySceneSelection", 1.0);
    wait(6);
    for (const std::string& event : c.neverCome)
        EXPECT_LT(timeOf(event, started - 1e-6), 0) << event << " came after home";
}

INSTANTIATE_TEST_SUITE_P(Activities, FrameHome, ::testing::ValuesIn(kHomeMidStep),
                         [](const auto& p) { return std::string(p.param.name); });

// The home button (560.27, 893.15) and the sound button (500, 894.5) have overlapping boxes; each
// takes the touches on its own side of the line halfway between them (x = 530.1).
TEST_F(Frame, HomeAndSoundButtonsSplitTheirOverlapAtTheMidline)
{
    const struct {
        engine::Vec2 at;
        bool home;
    } taps[] = {
        {{534, 894}, true}, {{527, 894}, false}, {{590, 894}, true}, {{470, 894}, false}, {{524, 880}, false},
    };
    for (const auto& t : taps) {
        shutdown(); // each tap on a fresh game: the one before may have left the screen
        boot();
        enter(1);
        clearTrace();
        tap(t.at);
        wait(0.1);
        EXPECT_EQ(saw("scene GamePlaySceneSelection"), t.home) << t.at.x << ", " << t.at.y;
        EXPECT_EQ(saw("set soundState *"), !t.home) << t.at.x << ", " << t.at.y;
    }
}

TEST_F(Frame, ASecondTouchDuringTheFadeHomeReachesNothing)
{
    enter(1);
    tap("home");
    wait(0.1);
    tap(engine::Vec2{320, 480});
    waitForEntered("GamePlaySceneSelection", 1.0);
    EXPECT_EQ(count(kSelectionSound), 1);
}

TEST_F(Frame, ATouchRestartsTheClickParticleWhereItStartsAndItFollowsTheFinger)
{
    ActivityFrame* frame = enter(4);
    ASSERT_NE(frame, nullptr);
    headless::Driver::down({200, 300});
    EXPECT_TRUE(frame->clickParticle()->isActive());
    EXPECT_EQ(frame->clickParticle()->getPosition(), (engine::Vec2{200, 300}));
    headless::Driver::move({250, 320});
    EXPECT_EQ(frame->clickParticle()->getPosition(), (engine::Vec2{250, 320})) << "claimed, so moves follow";
    headless::Driver::up({250, 320});
    wait(3); // stopped on release: the last particles die out
    EXPECT_FALSE(frame->clickParticle()->isActive());
}

TEST_F(Frame, ACancelledTouchStopsTheClickParticleLikeARelease)
{
    ActivityFrame* frame = enter(5);
    ASSERT_NE(frame, nullptr);
    headless::Driver::down({200, 300});
    headless::Driver::cancel();
    wait(3);
    EXPECT_FALSE(frame->clickParticle()->isActive());
}

TEST_F(Frame, AfterTheHandOverTheFramesHomeButtonNoLongerReacts)
{
    ActivityFrame* frame = enter(6);
    ASSERT_NE(frame, nullptr);
    const engine::Vec2 homeCentre = frame->homeButton()->getPosition();
    frame->handOverToPopup();
    for (const double at : {0.1, 1.0}) { // during the celebration and after it
        wait(at);
        tap(homeCentre);
    }
    wait(1);
    EXPECT_EQ(runningClass(), "GamePlayScene6th");
    EXPECT_FALSE(saw("scene GamePlaySceneSelection"));
    EXPECT_FALSE(saw("set HandPointerPosition 2"));
}

// An activity whose one step would take any touch, the home button's too: the background, picked
// up wherever the finger comes down. It records what reaches its step.
class ProbeActivity : public ActivityFrame {
public:
    ProbeActivity() : ActivityFrame("scene2.csb", 2, Ending::LevelEnd) {}
    const char* className() const override { return "ProbeActivity"; }
    std::vector<std::string> calls;

protected:
    void initActivity() override
    {
        calls.push_back("init root=" + std::string(rootNode()->getParent() ? "added" : "not added"));
        useParts({rootNode()});
        useTimelines({mainTimeline()});
        static const std::vector<StepRow> rows = {
            {.gesture = Gesture::Drag, .item = {0, "background"}, .home = {320, 480}, .quietRelease = true}};
        addSteps(rows, steps_);
        steps_.open(0);
    }
    void afterPickUp(int) override { calls.push_back("began"); }
    void afterMove(int) override { calls.push_back("moved"); }
    void afterTouch() override { calls.push_back("ended"); }

private:
    StepFlags steps_{1, StepFlags::Rule::StrictChain};
};

class FrameSteps : public Frame {
protected:
    void SetUp() override
    {
        Frame::SetUp();
        auto scene = engine::Scene::create();
        auto layer = engine::createWithInit<ProbeActivity>();
        ASSERT_TRUE(layer);
        probe = layer.get();
        scene->addChild(layer.get());
        show(scene);
        calls().clear();
    }
    std::vector<std::string>& calls() { return probe->calls; }
    ProbeActivity* probe = nullptr;
};

TEST_F(FrameSteps, TheActivitysOwnNodesComeBeforeTheRootNodeIsAdded)
{
    auto layer = engine::createWithInit<ProbeActivity>();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->calls, (std::vector<std::string>{"init root=not added"}));
}

TEST_F(FrameSteps, TheHomeButtonWinsOverAStepUnderIt)
{
    tap("home");
    EXPECT_EQ(calls(), (std::vector<std::string>{})) << "the home branch ends the touch";
    waitForEntered("GamePlaySceneSelection", 1.0);
}

TEST_F(FrameSteps, StepsSeeEveryOtherTouchAndACancelEndsItLikeARelease)
{
    headless::Driver::down({200, 300});
    headless::Driver::move({210, 300});
    headless::Driver::up({210, 300});
    headless::Driver::down({200, 300});
    headless::Driver::cancel();
    EXPECT_EQ(calls(), (std::vector<std::string>{"began", "moved", "ended", "began", "ended"}));
}

} // namespace
