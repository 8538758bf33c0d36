// Breakfast: the whole chain of 26 taps the way a child plays it, with the times of every step,
// and the touches that must not move it on.

#include "game/support/GameHarness.h"

#include "engine/particles/ParticleSystem.h"
#include "game/activities/breakfast/BreakfastActivity.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The open step counted from 1 as the chain's rows are, 0 while none is.
int openStep(const BreakfastActivity* screen)
{
    return screen->stepFlags().firstOpen() + 1;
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
const std::string kStop = kEffectsStop;
const std::string kOpen = effect("sounds/pop_up_open.mp3");
const std::string kClose = effect("sounds/pop_up_close.mp3");
const std::string kSpread = effect("sounds/scene3/apply butter or jam on slice.mp3");
const std::string kPour = effect("sounds/scene3/liquid  pour.mp3", kLoop);
const std::string kPlatePut = effect("sounds/scene3/plate put 2.mp3");
const std::string kDrink = effect("sounds/scene3/drink juice.mp3", kLoop);
const std::string kBreathing = girl("breathing", kLoop);

constexpr int kSteps = 26;
constexpr int kFruits = 8; // steps 11 to 18

// One row of the chain: where the child taps, and what is seen and heard then and after, in trace
// order, up to the hint of the next step (or the popup at the end).
struct Tap {
    std::string target; // runner path
    std::vector<Moment> moments;
    double nextAt() const { return moments.back().at; }
    const std::string& next() const { return moments.back().events.back(); }
};

std::vector<Tap> breakfast()
{
    std::vector<Tap> rows = {
        {"breadRect",
         {{0, {main_("bread1InPlate"), effect("sounds/speaking/0.mp3")}},
          {1, {kReward, main_("knife1Come")}},
          {2, {main_("knife1Ani", kLoop)}}}},
        {"knife",
         {{0, {main_("knifeW1"), kSpread}},
          {3.5, {effect("sounds/speaking/2.mp3"), kReward, main_("bread2Indi", kLoop)}}}},
        {"breadRect",
         {{0, {main_("bread2InPlate"), effect("sounds/speaking/1.mp3")}},
          {1, {kReward, main_("knife2Ani", kLoop)}}}},
        {"knife",
         {{0, {main_("knifeW2"), kSpread}},
          {2.67, {effect("sounds/speaking/3.mp3"), kReward, main_("breadZoomBack")}},
          {3.67, {kOpen, main_("part2Come")}},
          {4.67, {p2("oilAni", kLoop)}}}},
        {"part2/oilBottle", {{0, {p2("oilW"), kPour}}, {2, {kStop, kReward, p2("burnerOnIndi", kLoop)}}}},
        {"part2/btn1",
         {{0, {effect("sounds/scene3/turn on the burner.mp3")}},
          {2, {kReward, p2("eggCome"), kOpen}},
          {3, {p2("eggAni", kLoop)}}}},
        {"part2/egg",
         {{0, {p2("eggW"), effect("sounds/scene3/egg cracking.mp3")}},
          {2, {kStop, kReward, kOpen, p2("spoonCome")}},
          {3, {p2("spoonAni", kLoop)}}}},
        {"part2/spoon",
         {{0, {p2("spoonW"), effect("sounds/scene3/frying egg.mp3")}},
          {2, {kReward, p2("plateCome"), kOpen}},
          {3, {p2("eggInPlateAni", kLoop)}}}},
        {"part2/spoon", {{0, {p2("eggInPlateW"), kPlatePut}}, {1.5, {kReward, p2("saltAni", kLoop)}}}},
        {"part2/salt",
         {{0, {p2("saltW"), effect("sounds/scene2/comb.mp3", kLoop)}},
          {1.5, {kStop, kReward, main_("part2Back")}},
          {2.5, {kOpen, main_("part3Come")}},
          {3.5, {p3("ani0", kLoop)}}}},
    };
    // Fruit k: its tap animation "w" k, its spoken number 6 + k, then the next fruit's hint.
    for (int k = 0; k < kFruits; ++k) {
        const bool last = k == kFruits - 1;
        rows.push_back({"part3/fruit" + std::to_string(k),
                        {{0, {p3("w" + std::to_string(k)), kPlatePut}},
                         {1,
                          {effect("sounds/speaking/" + std::to_string(6 + k) + ".mp3"), kReward,
                           p3(last ? "btnAni" : "ani" + std::to_string(k + 1), kLoop)}}}});
    }
    const std::vector<Tap> end = {
        {"part3/jugMotor",
         {{0, {p3("machineW"), effect("sounds/scene3/blender.mp3", kLoop)}},
          {2, {kStop, effect("sounds/speaking/14.mp3"), kReward, p3("glassCome"), kOpen}},
          {4, {p3("glassAni", kLoop)}}}},
        {"part3/jugMotor",
         {{0, {p3("fillGlass"), kPour}},
          {2, {kStop, kReward}},
          {3, {main_("part3Back")}},
          {4, {main_("part4Come")}},
          {5, {p4("ani0", kLoop)}}}},
        {"part4/milkPack",
         {{0, {p4("milkPouring"), effect("sounds/scene3/pour_water.mp3", kLoop)}},
          {2, {kStop, kReward}},
          {3, {kClose, main_("part4Back")}},
          {4, {kOpen, main_("girlCome")}},
          {5, {main_("eating1Ani", kLoop)}}}},
        {"plateOnMainTable",
         {{0, {main_("eating1W"), girl("eating"), kClose}},
          {1, {girl("ani0"), kReward}},
          {2, {kBreathing, main_("eating2Ani", kLoop)}}}},
        {"plateOnMainTable",
         {{0, {main_("eating2W"), girl("eating"), effect("sounds/scene3/eating sound 2.mp3", kLoop)}},
          {1, {kStop, girl("ani1"), kReward}},
          {3, {kBreathing, main_("eating3Ani", kLoop)}}}},
        {"juice",
         {{0, {main_("eating3W"), girl("eating"), kDrink}},
          {2.33, {kStop, girl("ani0"), kReward}},
          {4.33, {kBreathing, main_("eating4Ani", kLoop)}}}},
        {"eggPlate",
         {{0, {main_("eating4W"), girl("eating"), effect("sounds/scene3/eating sound.mp3", kLoop)}},
          {1, {kStop, girl("ani1"), kReward}},
          {3, {kBreathing, main_("eating5Ani", kLoop)}}}},
        {"milkGlass",
         {{0, {main_("eating5W"), girl("eating"), kDrink}},
          {3, {kStop, girl("ani2"), kReward}},
          {5,
           {kBreathing, effect("when-finalized.mp3"), effect("congratulation2.mp3"), effect("completion.mp3"),
            kReward, popup(3)}}}},
    };
    rows.insert(rows.end(), end.begin(), end.end());
    return rows;
}

class Breakfast : public GameHarness {
protected:
    void SetUp() override
    {
        GameHarness::SetUp();
        show<BreakfastActivity>();
        entered = timeOf("entered GamePlayScene3rd");
        ASSERT_GE(entered, 0);
        screen = runningScreen<BreakfastActivity>();
        ASSERT_NE(screen, nullptr);
    }

    // Plays rows [0, count) as a child would, checking each step's moments and, at the end,
    // that nothing else was seen or heard. Returns with step `count + 1` open.
    void play(std::size_t count)
    {
        const auto rows = breakfast();
        // Made (the girl breathes, curtains and birds move) and entered at once.
        const std::vector<Moment> entry = {
            {0,
             {kBreathing, anim("curtain1", "ani0", kLoop), anim("curtain2", "ani0", kLoop),
              anim("bird1", "ani0", kLoop), anim("bird2", "ani0", kLoop), main_("breadZoomCome"), kOpen}},
            {1, {main_("bread1Indi", kLoop)}}};
        std::vector<std::string> expected;
        wait(1 + 2 * kFrame);
        expectMoments(entered, entry);
        for (const Moment& m : entry)
            expected.insert(expected.end(), m.events.begin(), m.events.end());
        for (std::size_t i = 0; i < count && i < rows.size(); ++i) {
            const Tap& row = rows[i];
            SCOPED_TRACE("step " + std::to_string(i + 1) + " on " + row.target);
            ASSERT_EQ(openStep(screen), static_cast<int>(i + 1));
            const double t = now();
            tap(row.target);
            EXPECT_EQ(openStep(screen), 0) << "no step is open while its sequence runs";
            wait(row.nextAt() + 2 * kFrame);
            expectMoments(t, row.moments);
            for (const Moment& m : row.moments)
                expected.insert(expected.end(), m.events.begin(), m.events.end());
        }
        std::vector<std::string> all = seenOrHeardBetween(entered, now());
        if (const auto end = std::find(all.begin(), all.end(), popup(3)); end != all.end())
            all.erase(end + 1, all.end()); // the popup's own come after
        EXPECT_EQ(all, expected) << "everything seen and heard, in order, and nothing else";
    }

    // Plays rows [0, count) as a child would, without looking: to reach one step and check it alone.
    void reach(std::size_t count)
    {
        const auto rows = breakfast();
        for (std::size_t i = 0; i < count; ++i) {
            for (double waited = 0; openStep(screen) != static_cast<int>(i + 1) && waited < 10; waited += kFrame)
                wait(kFrame);
            ASSERT_EQ(openStep(screen), static_cast<int>(i + 1)) << "step " << i + 1 << " did not open";
            tap(rows[i].target);
        }
        for (double waited = 0; openStep(screen) != static_cast<int>(count + 1) && waited < 10; waited += kFrame)
            wait(kFrame);
        wait(2 * kFrame); // past the frame that opened it
    }

    double entered = -1;
    BreakfastActivity* screen = nullptr;
};

// Each step on its own, reached by playing the ones before: a wrong wait or sound in one step
// fails that step's test alone.
class BreakfastStep : public Breakfast, public ::testing::WithParamInterface<int> {};

TEST_P(BreakfastStep, PlaysItsMomentsOnTime)
{
    const auto rows = breakfast();
    const int step = GetParam();
    reach(static_cast<std::size_t>(step));
    const Tap& row = rows[static_cast<std::size_t>(step)];
    ASSERT_EQ(openStep(screen), step + 1);
    const double t = now();
    tap(row.target);
    wait(row.nextAt() + 2 * kFrame);
    expectMoments(t, row.moments);
}

INSTANTIATE_TEST_SUITE_P(Steps, BreakfastStep, ::testing::Range(0, kSteps),
                         [](const auto& p) { return "step" + std::to_string(p.param + 1); });

TEST_F(Breakfast, TheWholeChainPlaysToThePopupOnTime)
{
    const auto rows = breakfast();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kSteps));
    play(rows.size());
    EXPECT_EQ(count("popup *"), 1);
    EXPECT_EQ(openStep(screen), 0);
    EXPECT_FLOAT_EQ(screen->homeButton()->getScaleX(), 0);

    // The chain is over: the last target stays quiet and no second popup comes.
    clearTrace();
    tap("milkGlass");
    wait(6);
    EXPECT_EQ(count("anim root *"), 0);
    EXPECT_EQ(count("effect *"), 0);
    EXPECT_EQ(count("popup *"), 0);
}

TEST_F(Breakfast, OnlyTheBreadIsOpenAtTheStart)
{
    wait(0.5);
    EXPECT_EQ(openStep(screen), 0) << "step 1 opens a second after the entry";
    wait(0.5 + kFrame);
    EXPECT_EQ(openStep(screen), 1);
}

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
    wait(row.nextAt() + kFrame);
    expectMoments(t, row.moments); // once, each on time
    EXPECT_EQ(openStep(screen), static_cast<int>(step + 1));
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
    wait(3 - kFrame);
    EXPECT_EQ(hand->getOpacity(), 0) << "hidden until the egg is offered";
    wait(2 * kFrame);
    EXPECT_EQ(hand->getOpacity(), 255);
    EXPECT_TRUE(fire->isVisible()) << "the pan keeps frying";
}

} // namespace
