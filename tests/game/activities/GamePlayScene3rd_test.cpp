// Breakfast: the whole chain of 26 taps the way a child plays it, with the times of every step,
// and the touches that must not move it on.

#include "game/support/GameHarness.h"

#include "engine/particles/ParticleSystem.h"
#include "game/activities/GamePlayScene3rd.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The open step counted from 1 as the chain's rows are, 0 while none is.
int openStep(const GamePlayScene3rd* screen)
{
    return screen->stepFlags().firstOpen() + 1;
}

constexpr double kFrame = 1.0 / 30;

std::string effect(const std::string& path, bool loop = false)
{
    return "effect " + path + (loop ? " loop=1" : " loop=0");
}
std::string anim(const std::string& on, const std::string& name, bool loop = false)
{
    return "anim " + on + " " + name + (loop ? " loop=1" : " loop=0");
}
std::string main_(const std::string& name, bool loop = false)
{
    return anim("root", name, loop);
}
std::string p2(const std::string& name, bool loop = false)
{
    return anim("part2", name, loop);
}
std::string p3(const std::string& name, bool loop = false)
{
    return anim("part3", name, loop);
}
std::string p4(const std::string& name, bool loop = false)
{
    return anim("part4", name, loop);
}
std::string girl(const std::string& name, bool loop = false)
{
    return anim("girl", name, loop);
}

const std::string kReward = effect("sounds/completion.mp3");
const std::string kStop = "effects-stop";
const std::string kOpen = effect("sounds/pop_up_open.mp3");
const std::string kClose = effect("sounds/pop_up_close.mp3");
const std::string kSpread = effect("sounds/scene3/apply butter or jam on slice.mp3");
const std::string kPour = effect("sounds/scene3/liquid  pour.mp3", true);
const std::string kPlatePut = effect("sounds/scene3/plate put 2.mp3");
const std::string kDrink = effect("sounds/scene3/drink juice.mp3", true);

using Timed = std::vector<std::pair<std::string, double>>; // event, seconds after the tap

// One row of the chain: where the child taps, what happens at once, what follows and when, and
// the event that shows the next step is open (its hint, or the popup at the end).
struct Tap {
    std::string target; // runner path
    std::vector<std::string> atTap;
    Timed later;
    std::string next;
    double nextAt;
};

std::vector<Tap> breakfast()
{
    std::vector<Tap> rows = {
        {"breadRect",
         {main_("bread1InPlate"), effect("sounds/speaking/0.mp3")},
         {{kReward, 1}, {main_("knife1Come"), 1}},
         main_("knife1Ani", true),
         2},
        {"knife",
         {main_("knifeW1"), kSpread},
         {{effect("sounds/speaking/2.mp3"), 3.5}, {kReward, 3.5}},
         main_("bread2Indi", true),
         3.5},
        {"breadRect",
         {main_("bread2InPlate"), effect("sounds/speaking/1.mp3")},
         {{kReward, 1}},
         main_("knife2Ani", true),
         1},
        {"knife",
         {main_("knifeW2"), kSpread},
         {{effect("sounds/speaking/3.mp3"), 2.67},
          {kReward, 2.67},
          {main_("breadZoomBack"), 2.67},
          {kOpen, 3.67},
          {main_("part2Come"), 3.67}},
         p2("oilAni", true),
         4.67},
        {"part2/oilBottle", {p2("oilW"), kPour}, {{kStop, 2}, {kReward, 2}}, p2("burnerOnIndi", true), 2},
        {"part2/btn1",
         {effect("sounds/scene3/turn on the burner.mp3")},
         {{kReward, 2}, {p2("eggCome"), 2}, {kOpen, 2}},
         p2("eggAni", true),
         3},
        {"part2/egg",
         {p2("eggW"), effect("sounds/scene3/egg cracking.mp3")},
         {{kStop, 2}, {kReward, 2}, {kOpen, 2}, {p2("spoonCome"), 2}},
         p2("spoonAni", true),
         3},
        {"part2/spoon",
         {p2("spoonW"), effect("sounds/scene3/frying egg.mp3")},
         {{kReward, 2}, {p2("plateCome"), 2}, {kOpen, 2}},
         p2("eggInPlateAni", true),
         3},
        {"part2/spoon", {p2("eggInPlateW"), kPlatePut}, {{kReward, 1.5}}, p2("saltAni", true), 1.5},
        {"part2/salt",
         {p2("saltW"), effect("sounds/scene2/comb.mp3", true)},
         {{kStop, 1.5}, {kReward, 1.5}, {main_("part2Back"), 1.5}, {kOpen, 2.5}, {main_("part3Come"), 2.5}},
         p3("ani0", true),
         3.5},
    };
    for (int k = 0; k < GamePlayScene3rd::kFruitCount; ++k) {
        const bool last = k == GamePlayScene3rd::kFruitCount - 1;
        rows.push_back({"part3/fruit" + std::to_string(k),
                        {p3("w" + std::to_string(k)), kPlatePut},
                        {{effect("sounds/speaking/" + std::to_string(6 + k) + ".mp3"), 1}, {kReward, 1}},
                        p3(last ? "btnAni" : "ani" + std::to_string(k + 1), true),
                        1});
    }
    const std::vector<Tap> end = {
        {"part3/jugMotor",
         {p3("machineW"), effect("sounds/scene3/blender.mp3", true)},
         {{kStop, 2}, {effect("sounds/speaking/14.mp3"), 2}, {kReward, 2}, {p3("glassCome"), 2}, {kOpen, 2}},
         p3("glassAni", true),
         4},
        {"part3/jugMotor",
         {p3("fillGlass"), kPour},
         {{kStop, 2}, {kReward, 2}, {main_("part3Back"), 3}, {main_("part4Come"), 4}},
         p4("ani0", true),
         5},
        {"part4/milkPack",
         {p4("milkPouring"), effect("sounds/scene3/pour_water.mp3", true)},
         {{kStop, 2}, {kReward, 2}, {kClose, 3}, {main_("part4Back"), 3}, {kOpen, 4}, {main_("girlCome"), 4}},
         main_("eating1Ani", true),
         5},
        {"plateOnMainTable",
         {main_("eating1W"), girl("eating"), kClose},
         {{girl("ani0"), 1}, {kReward, 1}, {girl("breathing", true), 2}},
         main_("eating2Ani", true),
         2},
        {"plateOnMainTable",
         {main_("eating2W"), girl("eating"), effect("sounds/scene3/eating sound 2.mp3", true)},
         {{kStop, 1}, {girl("ani1"), 1}, {kReward, 1}, {girl("breathing", true), 3}},
         main_("eating3Ani", true),
         3},
        {"juice",
         {main_("eating3W"), girl("eating"), kDrink},
         {{kStop, 2.33}, {girl("ani0"), 2.33}, {kReward, 2.33}, {girl("breathing", true), 4.33}},
         main_("eating4Ani", true),
         4.33},
        {"eggPlate",
         {main_("eating4W"), girl("eating"), effect("sounds/scene3/eating sound.mp3", true)},
         {{kStop, 1}, {girl("ani1"), 1}, {kReward, 1}, {girl("breathing", true), 3}},
         main_("eating5Ani", true),
         3},
        {"milkGlass",
         {main_("eating5W"), girl("eating"), kDrink},
         {{kStop, 3},
          {girl("ani2"), 3},
          {kReward, 3},
          {girl("breathing", true), 5},
          {effect("when-finalized.mp3"), 5},
          {effect("congratulation2.mp3"), 5},
          {effect("completion.mp3"), 5}},
         "popup 3 level",
         5},
    };
    rows.insert(rows.end(), end.begin(), end.end());
    return rows;
}

class Breakfast : public GameHarness {
protected:
    void SetUp() override
    {
        GameHarness::SetUp();
        show<GamePlayScene3rd>();
        entered = timeOf("entered GamePlayScene3rd");
        ASSERT_GE(entered, 0);
        screen = dynamic_cast<GamePlayScene3rd*>(
            engine::Director::instance().getRunningScene()->getChildren().front().get());
        ASSERT_NE(screen, nullptr);
    }

    // `event` came `delay` after `from`, within the one frame in which a due callback runs.
    void expectAt(const std::string& event, double from, double delay)
    {
        const double seen = timeOf(event, from - 1e-6);
        EXPECT_GE(seen - from, delay - 1e-6) << event << (seen < 0 ? " never came" : "");
        EXPECT_LE(seen - from, delay + kFrame + 1e-6) << event;
    }

    // What a child needs to hit the target: seen, on the screen, big enough, and its box in its
    // parent's space the same as on the screen (its close-up at the origin, unscaled).
    void expectTappable(const std::string& path)
    {
        engine::Node* target = node(path);
        const engine::Rect onScreen = headless::Driver::worldBox(target);
        EXPECT_GE(onScreen.size.width, 70) << path;
        EXPECT_GE(onScreen.size.height, 70) << path;
        EXPECT_GE(onScreen.minX(), 0) << path;
        EXPECT_LE(onScreen.maxX(), 640) << path;
        EXPECT_GE(onScreen.minY(), 0) << path;
        EXPECT_LE(onScreen.maxY(), 960) << path;
        for (engine::Node* n = target; n; n = n->getParent())
            EXPECT_TRUE(n->isVisible()) << path << ": " << n->getName() << " is hidden";
        EXPECT_GT(target->getDisplayedOpacity(), 200) << path;
        const engine::Rect inParent = target->getBoundingBox();
        EXPECT_NEAR(inParent.minX(), onScreen.minX(), 0.01) << path;
        EXPECT_NEAR(inParent.minY(), onScreen.minY(), 0.01) << path;
    }

    // Plays rows [0, count) as a child would, checking each step's times. Returns with step
    // `count + 1` open.
    void play(std::size_t count)
    {
        const auto rows = breakfast();
        expectAt(main_("breadZoomCome"), entered, 0);
        expectAt(kOpen, entered, 0);
        wait(1 + 2 * kFrame);
        expectAt(main_("bread1Indi", true), entered, 1);
        for (std::size_t i = 0; i < count && i < rows.size(); ++i) {
            const Tap& row = rows[i];
            SCOPED_TRACE("step " + std::to_string(i + 1) + " on " + row.target);
            ASSERT_EQ(openStep(screen), static_cast<int>(i + 1));
            expectTappable(row.target);
            const double t = now();
            tap(row.target);
            EXPECT_EQ(openStep(screen), 0) << "no step is open while its sequence runs";
            for (const auto& event : row.atTap)
                expectAt(event, t, 0);
            wait(row.nextAt + 2 * kFrame);
            for (const auto& [event, delay] : row.later)
                expectAt(event, t, delay);
            expectAt(row.next, t, row.nextAt);
        }
    }

    double entered = -1;
    GamePlayScene3rd* screen = nullptr;
};

TEST_F(Breakfast, TheWholeChainPlaysToThePopupOnTime)
{
    const auto rows = breakfast();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(GamePlayScene3rd::kStepCount));
    play(rows.size());
    EXPECT_EQ(count("popup *"), 1);
    EXPECT_EQ(openStep(screen), 0);
    EXPECT_FLOAT_EQ(screen->homeButton()->getScaleX(), 0);

    // The chain is over: the last target stays quiet and no second popup comes.
    clearTrace();
    tap("milkGlass");
    wait(6);
    EXPECT_EQ(count("anim root *"), 0);
    EXPECT_EQ(count("popup *"), 0);
}

TEST_F(Breakfast, OnlyTheBreadIsOpenAtTheStart)
{
    wait(0.5);
    EXPECT_EQ(openStep(screen), 0) << "step 1 opens a second after the entry";
    wait(0.5 + kFrame);
    EXPECT_EQ(openStep(screen), 1);
}

// A tap on a target whose step is not open does nothing but the click particle, whatever the
// target: one that comes later, one whose step is done, or bare table.
struct WrongTap {
    std::size_t playedSteps; // the chain is played this far; step playedSteps + 1 is open
    const char* where;       // a runner path, or "" for the point below
    engine::Vec2 point;
};

class BreakfastWrongTap : public Breakfast, public ::testing::WithParamInterface<WrongTap> {};

TEST_P(BreakfastWrongTap, DoesNothingButTheClickParticle)
{
    const WrongTap w = GetParam();
    play(w.playedSteps);
    const int open = openStep(screen);
    clearTrace();
    const engine::Vec2 at = *w.where ? centre(w.where) : w.point;
    tap(at);
    EXPECT_EQ(screen->clickParticle()->getPosition(), at) << "the touch reached the screen";
    wait(6);
    EXPECT_EQ(count("effect *"), 0) << w.where;
    EXPECT_EQ(count("anim *"), 0) << w.where;
    EXPECT_EQ(openStep(screen), open) << "the open step is still waiting";
}

INSTANTIATE_TEST_SUITE_P(Targets, BreakfastWrongTap,
                         ::testing::Values(WrongTap{0, "", {320, 300}},   // the empty plate, not the basket
                                           WrongTap{1, "breadRect", {}},  // the knife is open, not the bread
                                           WrongTap{4, "part2/btn1", {}}, // the burner before the oil
                                           WrongTap{4, "part2/salt", {}}, // the salt long before its turn
                                           WrongTap{10, "part3/fruit3", {}},   // fruits go in one by one
                                           WrongTap{10, "part3/jugMotor", {}}, // the blender before its fruit
                                           WrongTap{21, "juice", {}},          // the bread is eaten first
                                           WrongTap{21, "milkGlass", {}}));    // ... and the milk last

// The steps whose target is used again by the next step: a second tap while the sequence runs must
// neither replay the step nor open the next one early.
class BreakfastReusedTarget : public Breakfast, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(BreakfastReusedTarget, SecondTapDuringTheSequenceDoesNothing)
{
    const std::size_t step = GetParam(); // 1-based
    const Tap row = breakfast()[step - 1];
    play(step - 1);
    const double t = now();
    tap(row.target);
    wait(3 * kFrame);
    const int effectsBefore = count("effect *"), animsBefore = count("anim *");
    tap(row.target);
    EXPECT_EQ(count("effect *"), effectsBefore);
    EXPECT_EQ(count("anim *"), animsBefore);
    wait(row.nextAt + kFrame);
    expectAt(row.next, t, row.nextAt);
    EXPECT_EQ(openStep(screen), static_cast<int>(step + 1));
    EXPECT_EQ(count(row.atTap.front()), 1) << "the step ran once";
}

INSTANTIATE_TEST_SUITE_P(Steps, BreakfastReusedTarget, ::testing::Values(1, 2, 8, 19, 22),
                         [](const auto& p) { return "step" + std::to_string(p.param); });

TEST_F(Breakfast, TheBlenderButtonTurnsGreenWhileItRuns)
{
    play(18);
    engine::Node* red = node("part3/jugMotor/btnRed");
    engine::Node* green = node("part3/jugMotor/btnGreen");
    EXPECT_TRUE(red->isVisible());
    EXPECT_FALSE(green->isVisible()) << "the green button starts hidden";
    tap("part3/jugMotor");
    EXPECT_FALSE(red->isVisible());
    EXPECT_TRUE(green->isVisible());
    wait(2 - kFrame);
    EXPECT_TRUE(green->isVisible()) << "still running";
    wait(2 * kFrame);
    EXPECT_TRUE(red->isVisible());
    EXPECT_FALSE(green->isVisible());
}

TEST_F(Breakfast, TheBurnerLightsAndTheHandHidesUntilTheEggComes)
{
    play(5);
    engine::Node* fire = node("part2/ParticleFire");
    engine::Node* hand = node("part2/handP");
    EXPECT_FALSE(fire->isVisible()) << "the fire starts hidden";
    tap("part2/btn1");
    EXPECT_TRUE(fire->isVisible());
    EXPECT_EQ(hand->getOpacity(), 0);
    wait(3 + kFrame);
    EXPECT_EQ(hand->getOpacity(), 255);
    EXPECT_TRUE(fire->isVisible()) << "the pan keeps frying";
}

TEST_F(Breakfast, HomeDuringAStepStopsWhatWasStillToCome)
{
    play(3);
    tap("knife"); // step 4: the close-ups change after 2.67 s and 3.67 s
    wait(1);
    clearTrace();
    tap("home");
    wait(4);
    EXPECT_FALSE(saw(main_("breadZoomBack")));
    EXPECT_FALSE(saw(main_("part2Come")));
    EXPECT_EQ(runningClass(), "GamePlaySceneSelection");
}

} // namespace
