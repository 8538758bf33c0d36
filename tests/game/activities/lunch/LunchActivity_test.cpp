// The burger lunch: the whole chain of nine drops and three taps the way a child plays it, with the
// times of every step, and the touches that must not move it on.

#include "game/support/GameHarness.h"

#include "engine/nodefile/Timeline.h"
#include "engine/particles/ParticleSystem.h"
#include "game/activities/lunch/LunchActivity.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

// A step in test output: its number, as the tests' names give it. Beside the class that holds the
// enum, where GoogleTest looks.
static void PrintTo(LunchActivity::Step step, std::ostream* os)
{
    *os << "step " << static_cast<int>(step);
}

namespace {

using Step = LunchActivity::Step;

std::string main_(const std::string& name, bool loop = false)
{
    return anim("root", name, loop);
}
std::string girl(const std::string& name, bool loop = false)
{
    return anim("girl", name, loop);
}

const std::string kPick = effect("sounds/selection.mp3");
const std::string kReward = effect("sounds/completion.mp3");
const std::string kPour = effect("sounds/pouring-liquid.mp3");
const std::string kOpen = effect("sounds/pop_up_open.mp3");
const std::string kStop = "effects-stop";
const std::string kBreathe = girl("breathing", true);

float distance(engine::Vec2 a, engine::Vec2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

using Timed = std::vector<std::pair<std::string, double>>; // event, seconds after the drop or tap

// One step of the chain: what the child touches (dragged onto "rect", or tapped), what is heard and
// played at once, what follows and when, and the event that shows the next step is open.
struct Row {
    std::string target; // runner path
    bool drag;
    std::string layer; // the burger's layer this drop puts on ("" for the taps)
    std::vector<std::string> atOnce;
    Timed later;
    std::string next;
    double nextAt;
};

// An ingredient whose girl reacts at `at` and whose next one is offered 2 s later.
Row plain(const std::string& target, int k, double at, const std::string& reaction)
{
    const std::string n = std::to_string(k);
    return {target,
            true,
            "eatingBurger/stack" + n,
            {kPick, main_("w" + n), effect("sounds/speaking/" + n + ".mp3")},
            {{girl(reaction), at}, {kReward, at}, {kBreathe, at + 2}},
            main_("btn" + std::to_string(k + 1) + "Ani", true),
            at + 2};
}

std::vector<Row> lunch()
{
    return {
        plain("btn0", 0, 0.25, "ani0"),
        plain("btn1", 1, 0.25, "ani1"),
        plain("btn2", 2, 0.25, "ani2"),
        {"btn3",
         true,
         "eatingBurger/stack3",
         {kPick, main_("w3"), effect("sounds/speaking/3.mp3")},
         {{girl("ani3"), 0.25}, {kReward, 0.25}, {main_("btn1Come"), 2.25}, {kBreathe, 3.25}},
         main_("btn4Ani", true),
         3.25},
        plain("tomatoBtn", 4, 0.25, "ani0"),
        {"mayoniseBtn",
         true,
         "eatingBurger/stack5",
         {kPick, main_("w5"), kPour},
         {{effect("sounds/speaking/5.mp3"), 7}, {girl("ani1"), 7}, {kReward, 7}, {kBreathe, 9}},
         main_("btn6Ani", true),
         9},
        plain("pomoBtn", 6, 1, "ani1"),
        {"onionBtn",
         true,
         "eatingBurger/stack7",
         {kPick, main_("w7"), effect("sounds/speaking/7.mp3")},
         {{girl("ani1"), 1}, {kReward, 1}, {main_("tomatoCome"), 3}, {kOpen, 3}, {kBreathe, 3}},
         main_("tomatoAni", true),
         4},
        {"tomatoKetchap",
         true,
         "eatingBurger/stack8",
         {kPick, main_("tomatoW"), kPour},
         {{effect("sounds/speaking/8.mp3"), 10},
          {girl("ani1"), 10},
          {kReward, 10},
          {main_("upperBurger"), 12},
          {effect("sounds/speaking/9.mp3"), 12},
          {kBreathe, 12},
          {main_("eatingCome", true), 13},
          {kOpen, 13}},
         main_("eating0Ani", true),
         14},
        {"eatingBurger",
         false,
         "",
         {kPick, main_("eating0W"), girl("eating"), effect("sounds/eating_sound2.mp3", true)},
         {{kStop, 2}, {girl("ani0"), 2}, {kReward, 2}, {kBreathe, 4}},
         main_("eating1Ani", true),
         4},
        {"glass",
         false,
         "",
         {effect("sounds/drink_juice.mp3"), main_("eating1W"), girl("eating", true)},
         {{kStop, 3.17}, {girl("ani0"), 3.17}, {kReward, 3.17}, {kBreathe, 5.17}},
         main_("tissueAni", true),
         5.17},
        {"box",
         false,
         "",
         {main_("tissueW"), effect("sounds/tissue pull.mp3")},
         {{effect("sounds/tissue rub.mp3", true), 0.5},
          {kStop, 3.5},
          {girl("ani0"), 3.5},
          {kReward, 3.5},
          {kBreathe, 5.5},
          {effect("when-finalized.mp3"), 5.5},
          {effect("congratulation2.mp3"), 5.5},
          {effect("completion.mp3"), 5.5}},
         "popup 6 level",
         5.5},
    };
}

// Where each ingredient's moving node rests, in its parent's space: the design's homes.
struct Home {
    const char* moving; // runner path
    engine::Vec2 at;
};
const Home kHomes[LunchActivity::kIngredientCount] = {
    {"btn0/burger", {41.81f, 42.86f}},       {"btn1/cheese", {42.21f, 45.42f}},
    {"btn2/tomatoBottle", {40.24f, 43.11f}}, {"btn3/corriander", {38.58f, 43.84f}},
    {"tomatoBtn", {51.75f, 733.53f}},        {"mayoniseBtn", {46.21f, 639.48f}},
    {"pomoBtn", {60.1f, 549.78f}},           {"onionBtn", {57.06f, 455.82f}},
    {"tomatoKetchap", {574.67f, 190.58f}},
};

class Lunch : public GameHarness {
protected:
    void SetUp() override
    {
        GameHarness::SetUp();
        show<LunchActivity>();
        entered = timeOf("entered GamePlayScene6th");
        ASSERT_GE(entered, 0);
        screen = runningScreen<LunchActivity>();
        ASSERT_NE(screen, nullptr);
    }

    int open() const
    {
        const auto step = screen->steps().openStep();
        return step ? static_cast<int>(*step) : -1;
    }
    int handOpacity() { return node("handP")->getOpacity(); }

    // Waits for the first step after the entry, then plays rows [0, count) as a child would,
    // checking each step's times. Returns with step `count` open.
    void play(std::size_t count)
    {
        const auto rows = lunch();
        if (now() < entered + 1 + 2 * kFrame)
            wait(entered + 1 + 2 * kFrame - now());
        for (std::size_t i = 0; i < count && i < rows.size(); ++i) {
            const Row& row = rows[i];
            SCOPED_TRACE("step " + std::to_string(i) + " on " + row.target);
            ASSERT_EQ(open(), static_cast<int>(i));
            const double t = now();
            if (row.drag)
                drag(row.target, "rect");
            else
                tap(row.target);
            EXPECT_EQ(open(), -1) << "no step is open while its sequence runs";
            for (const auto& event : row.atOnce)
                expectAt(event, t, 0);
            if (row.drag) {
                EXPECT_EQ(handOpacity(), 0) << "the hand keeps away while the burger grows";
                EXPECT_TRUE(shown(row.layer)) << "the burger has its new layer";
                EXPECT_EQ(shown(kHomes[i].moving), row.target == "tomatoKetchap")
                    << "the ingredient went onto the burger; only the ketchup bottle stays to pour";
            }
            wait(row.nextAt + 2 * kFrame);
            for (const auto& [event, delay] : row.later)
                expectAt(event, t, delay);
            expectAt(row.next, t, row.nextAt);
            if (row.next != "popup 6 level") {
                EXPECT_EQ(handOpacity(), 255) << "the hand is back for the next step";
            }
        }
    }

    // Plays rows [0, count) without looking, each as soon as it opens: to reach one step and
    // check it alone. Returns a little after step `count` has opened.
    void reach(std::size_t count)
    {
        const auto rows = lunch();
        const auto untilOpen = [this](std::size_t step) {
            for (double waited = 0; open() != static_cast<int>(step) && waited < 20; waited += kFrame)
                wait(kFrame);
            ASSERT_EQ(open(), static_cast<int>(step)) << "step " << step << " did not open";
            wait(2 * kFrame); // past the frame that opened it
        };
        for (std::size_t i = 0; i < count; ++i) {
            untilOpen(i);
            if (rows[i].drag)
                drag(rows[i].target, "rect");
            else
                tap(rows[i].target);
        }
        untilOpen(count);
    }

    double entered = -1;
    LunchActivity* screen = nullptr;
};

// Each step on its own: a wrong wait or sound in one step fails that step's test alone.
class LunchStep : public Lunch, public ::testing::WithParamInterface<int> {};

TEST_P(LunchStep, PlaysAsItsRowSays)
{
    const auto rows = lunch();
    const Row& row = rows[static_cast<std::size_t>(GetParam())];
    reach(static_cast<std::size_t>(GetParam()));
    const double t = now();
    if (row.drag)
        drag(row.target, "rect");
    else
        tap(row.target);
    for (const auto& event : row.atOnce)
        expectAt(event, t, 0);
    wait(row.nextAt + 2 * kFrame);
    for (const auto& [event, delay] : row.later)
        expectAt(event, t, delay);
    expectAt(row.next, t, row.nextAt);
}

INSTANTIATE_TEST_SUITE_P(Steps, LunchStep, ::testing::Range(0, static_cast<int>(Step::Count)),
                         [](const auto& p) { return "step" + std::to_string(p.param); });

TEST_F(Lunch, EntryBringsTheDishesAndOffersThePattyASecondLater)
{
    expectAt(kOpen, entered, 0);
    expectAt(main_("btn0Come"), entered, 0);
    EXPECT_TRUE(saw(kBreathe));
    EXPECT_TRUE(saw(anim("curtain1", "ani0", kLoop)));
    EXPECT_TRUE(saw(anim("curtain2", "ani0", kLoop)));
    EXPECT_TRUE(saw(anim("bird1", "ani0", kLoop)));
    EXPECT_TRUE(saw(anim("bird2", "ani0", kLoop)));
    wait(entered + 1 - 2 * kFrame - now());
    EXPECT_EQ(open(), -1) << "nothing is open before the hint";
    wait(3 * kFrame);
    expectAt(main_("btn0Ani", true), entered, 1);
    EXPECT_EQ(open(), static_cast<int>(Step::Burger));
    EXPECT_TRUE(shown("eatingBurger/bunBottom"));
    for (int k = 0; k < LunchActivity::kIngredientCount; ++k)
        EXPECT_FALSE(shown("eatingBurger/stack" + std::to_string(k))) << "the burger starts as a bun";
    EXPECT_FALSE(shown("eatingBurger/bunTop"));

    // The birds cross the window in 7 s: the first at once, the second half a lap later (within a
    // frame of flight, about 4 points).
    wait(entered + 7 - now());
    EXPECT_NEAR(node("bird1")->getPosition().x, -100, 5);
    EXPECT_NEAR(node("bird2")->getPosition().x, -100, 5);
    wait(7);
    EXPECT_NEAR(node("bird2")->getPosition().x, 790, 5);
    EXPECT_NEAR(node("bird2")->getPosition().y, 696, 0.5);
}

TEST_F(Lunch, TheWholeChainPlaysToThePopupOnTime)
{
    const auto rows = lunch();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(Step::Count));
    play(rows.size());
    EXPECT_EQ(count("popup *"), 1);
    EXPECT_TRUE(saw("popup 6 level"));
    EXPECT_EQ(open(), -1);
    EXPECT_FLOAT_EQ(screen->homeButton()->getScaleX(), 0);
    for (int k = 0; k < LunchActivity::kIngredientCount; ++k)
        EXPECT_TRUE(shown("eatingBurger/stack" + std::to_string(k)));

    // The chain is over: the table stays quiet and no second popup comes.
    clearTrace();
    for (const char* target : {"eatingBurger", "glass", "box"})
        tap(target);
    wait(6);
    EXPECT_EQ(count("anim root *"), 0);
    EXPECT_EQ(count("popup *"), 0);
}

TEST_F(Lunch, ThePopupComesTwoSecondsAfterHerLastReaction)
{
    play(static_cast<std::size_t>(Step::Tissue));
    tap("box");
    wait(3.5 + 2 * kFrame);
    const double reaction = timeOf(girl("ani0"), now() - 1);
    ASSERT_GE(reaction, 0);
    wait(2 - 4 * kFrame);
    EXPECT_EQ(count("popup *"), 0) << "not before";
    wait(4 * kFrame);
    expectAt("popup 6 level", reaction, 2);
    wait(5);
    EXPECT_EQ(count("popup *"), 1);
}

// The sauces pour first and she tastes them only when the bottle is done.
struct Pour {
    Step step;
    const char* target;
    double reactAfter;
    const char* praise;
};
void PrintTo(const Pour& c, std::ostream* os)
{
    *os << c.target;
}

class LunchPour : public Lunch, public ::testing::WithParamInterface<Pour> {};

TEST_P(LunchPour, TheReactionComesOnlyWhenThePouringIsDone)
{
    const Pour p = GetParam();
    play(static_cast<std::size_t>(p.step));
    const double t = now();
    drag(p.target, "rect");
    expectAt(kPour, t, 0);
    wait(p.reactAfter - 2 * kFrame);
    EXPECT_EQ(eventsSince(t, "anim girl").size(), 0u) << "she waits for the sauce";
    EXPECT_LT(timeOf(kReward, t - 1e-6), 0) << "no reward while it pours";
    EXPECT_LT(timeOf(effect(p.praise), t - 1e-6), 0);
    wait(3 * kFrame);
    expectAt(effect(p.praise), t, p.reactAfter);
    expectAt(girl("ani1"), t, p.reactAfter);
    expectAt(kReward, t, p.reactAfter);
    EXPECT_TRUE(screen->explosion()->isActive()) << "the burst comes with the reaction";
    EXPECT_EQ(countSince(t, kPour), 1) << "poured once, not looped";
}

INSTANTIATE_TEST_SUITE_P(Sauces, LunchPour,
                         ::testing::Values(Pour{Step::Mayonnaise, "mayoniseBtn", 7, "sounds/speaking/5.mp3"},
                                           Pour{Step::Ketchup, "tomatoKetchap", 10, "sounds/speaking/8.mp3"}),
                         [](const auto& p) { return std::string(p.param.target); });

// A drag that never touches the plate: nothing happens on the way, and on release the ingredient
// eases home in 0.5 s; then the hand is back and the hint loops, and it can be tried again.
struct OffTarget {
    Step step;
    const char* target; // what the finger takes
    engine::Vec2 away;  // where it is let go, far from "rect"
    bool cancelled;     // the touch is cancelled instead of released
    const char* hint;
};
void PrintTo(const OffTarget& c, std::ostream* os)
{
    *os << c.target << (c.cancelled ? " cancelled" : "");
}

class LunchOffTarget : public Lunch, public ::testing::WithParamInterface<OffTarget> {};

TEST_P(LunchOffTarget, EasesHomeAndTheHintComesBackHalfASecondLater)
{
    const OffTarget o = GetParam();
    const int i = static_cast<int>(o.step);
    play(static_cast<std::size_t>(o.step));
    engine::Node* moving = node(kHomes[i].moving);
    const bool inDish = moving != node(o.target);
    const engine::Vec2 dish = node(o.target)->getPosition();
    const std::string dropAnimation = lunch()[static_cast<std::size_t>(i)].atOnce[1];
    clearTrace();

    const engine::Vec2 from = centre(o.target);
    headless::Driver::down(from);
    EXPECT_TRUE(saw(kPick));
    for (int m = 1; m <= 8; ++m)
        headless::Driver::move(from + (o.away - from) * (static_cast<float>(m) / 8));
    EXPECT_NEAR(centre(kHomes[i].moving).x, o.away.x, 0.5) << "it follows the finger";
    EXPECT_NEAR(centre(kHomes[i].moving).y, o.away.y, 0.5);
    if (inDish) {
        EXPECT_EQ(node(o.target)->getPosition(), dish)
            << "the dish stays on the tray; only what it holds moves";
    }
    EXPECT_EQ(handOpacity(), 0);
    EXPECT_FALSE(screen->mainTimeline()->isPlaying()) << "the hint is frozen while it is held";
    wait(0.5); // held still a while: nothing lands
    EXPECT_EQ(count("anim root *"), 0);
    EXPECT_EQ(eventsSince(0, "effect").size(), 1u) << "only the pick-up was heard";

    const double released = now();
    if (o.cancelled)
        headless::Driver::cancel();
    else
        headless::Driver::up(o.away);
    expectAt(kStop, released, 0);
    wait(0.25);
    const float halfway = distance(moving->getPosition(), kHomes[i].at);
    EXPECT_GT(halfway, 1) << "still on its way";
    EXPECT_LT(halfway, distance(moving->getParent()->convertToNodeSpace(o.away), kHomes[i].at));
    EXPECT_EQ(handOpacity(), 0);
    wait(0.25 + kFrame);
    EXPECT_NEAR(moving->getPosition().x, kHomes[i].at.x, 0.01) << "home";
    EXPECT_NEAR(moving->getPosition().y, kHomes[i].at.y, 0.01);
    EXPECT_EQ(handOpacity(), 255);
    expectAt(main_(o.hint, true), released, 0.5);
    EXPECT_EQ(open(), i) << "it is still the current step";

    const double again = now();
    drag(o.target, "rect");
    expectAt(dropAnimation, again, 0);
    EXPECT_EQ(open(), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Ingredients, LunchOffTarget,
    ::testing::Values(OffTarget{Step::Burger, "btn0", {330, 650}, false, "btn0Ani"},      // over her face
                      OffTarget{Step::Corriander, "btn3", {560, 800}, true, "btn3Ani"},   // cancelled
                      OffTarget{Step::Tomato, "tomatoBtn", {560, 700}, false, "btn4Ani"}, // a whole one
                      OffTarget{Step::Ketchup, "tomatoKetchap", {600, 430}, false, "tomatoAni"}),
    [](const auto& p) { return std::string(p.param.target) + (p.param.cancelled ? "Cancelled" : ""); });

TEST_F(Lunch, TakenUpAgainOnItsWayHomeTheHandStaysAway)
{
    play(0);
    const engine::Vec2 from = centre("btn0");
    headless::Driver::down(from);
    headless::Driver::move({330, 650});
    headless::Driver::up({330, 650});
    const double released = now();
    wait(0.25);
    headless::Driver::down(centre("btn0")); // the dish again, before the patty is home
    headless::Driver::move({300, 700});
    wait(0.5);
    EXPECT_EQ(handOpacity(), 0) << "it is held again";
    EXPECT_LT(timeOf(main_("btn0Ani", true), released), 0) << "no hint while it is held";
    EXPECT_NEAR(centre("btn0/burger").x, 300, 0.5) << "the finger won over the easing";
    headless::Driver::move(centre("rect"));
    expectAt(main_("w0"), now(), 0);
    headless::Driver::up(centre("rect"));
}

// The drop is judged by the rectangle of what is dragged: the patty out of its dish, the tomato
// board as a whole. It lands as soon as its edge reaches the plate's box, with the finger still
// outside; the dish left on the tray never counts.
class LunchDropEdge : public Lunch, public ::testing::WithParamInterface<Step> {};

TEST_P(LunchDropEdge, LandsWhenTheDraggedBoxTouchesThePlate)
{
    const Step step = GetParam();
    const int i = static_cast<int>(step);
    play(static_cast<std::size_t>(step));
    const std::string target = lunch()[static_cast<std::size_t>(i)].target;
    const engine::Rect plate = headless::Driver::worldBox(node("rect"));
    const float half = headless::Driver::worldBox(node(kHomes[i].moving)).size.width / 2;
    const engine::Rect touchBox = headless::Driver::worldBox(node(target));
    // Taken by a corner of the dish (or of the whole ingredient), where the finger is not on the
    // dragged sprite itself.
    headless::Driver::down({touchBox.minX() + 3, touchBox.minY() + 3});
    ASSERT_TRUE(saw(kPick));
    const float y = plate.midY();
    headless::Driver::move({plate.minX() - half - 8, y});
    EXPECT_FALSE(saw(main_("w" + std::to_string(i)))) << "its edge is still short of the plate";
    headless::Driver::move({plate.minX() - half + 8, y});
    EXPECT_TRUE(saw(main_("w" + std::to_string(i)))) << "its edge is over the plate, the finger is not";
    headless::Driver::up({plate.minX() - half + 8, y});
}

INSTANTIATE_TEST_SUITE_P(Kinds, LunchDropEdge, ::testing::Values(Step::Burger, Step::Tomato),
                         [](const auto& p) { return p.param == Step::Burger ? "InADish" : "Whole"; });

// A touch on anything that is not the current step does nothing but the click particle: the
// plate, the girl, an ingredient that comes later or is done, the table before its turn.
struct WrongTouch {
    Step open;         // the chain is played up to this step
    const char* where; // a runner path, or "" for the point below
    engine::Vec2 point;
    bool drag; // dragged to the plate rather than tapped
};
void PrintTo(const WrongTouch& c, std::ostream* os)
{
    *os << "step " << static_cast<int>(c.open) << ": " << (*c.where ? c.where : "a point")
        << (c.drag ? " dragged" : " tapped");
}

class LunchWrongTouch : public Lunch, public ::testing::WithParamInterface<WrongTouch> {};

TEST_P(LunchWrongTouch, DoesNothingButTheClickParticle)
{
    const WrongTouch w = GetParam();
    play(static_cast<std::size_t>(w.open));
    clearTrace();
    const engine::Vec2 at = *w.where ? centre(w.where) : w.point;
    if (w.drag) {
        headless::Driver::drag(at, centre("rect"), 12);
    } else {
        tap(at);
        EXPECT_EQ(screen->clickParticle()->getPosition(), at) << "the touch reached the screen";
    }
    wait(3);
    EXPECT_EQ(count("effect *"), 0) << w.where;
    EXPECT_EQ(count("anim *"), 0) << w.where;
    EXPECT_EQ(open(), static_cast<int>(w.open)) << "the open step is still waiting";
    if (*w.where) {
        EXPECT_EQ(centre(w.where), at) << "nothing moved";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Touches, LunchWrongTouch,
    ::testing::Values(WrongTouch{Step::Burger, "rect", {}, false},       // the plate itself
                      WrongTouch{Step::Burger, "", {320, 600}, false},   // her face
                      WrongTouch{Step::Burger, "btn1", {}, false},       // the cheese before the patty
                      WrongTouch{Step::Burger, "btn2", {}, true},        // ... and dragged
                      WrongTouch{Step::Cheese, "btn0", {}, true},        // the patty's empty dish
                      WrongTouch{Step::Tomato, "pomoBtn", {}, true},     // the egg before the tomato
                      WrongTouch{Step::Pomo, "onionBtn", {}, false},     // the onion before the egg
                      WrongTouch{Step::Ketchup, "", {320, 600}, false},  // her face again
                      WrongTouch{Step::EatBurger, "", {320, 640}, false} // above the burger
                      ));

// Each tap step fires once: a second tap while its sequence plays neither replays it nor opens
// the next step early.
class LunchTapOnce : public Lunch, public ::testing::WithParamInterface<Step> {};

TEST_P(LunchTapOnce, ASecondTapDoesNothing)
{
    const Step step = GetParam();
    const Row row = lunch()[static_cast<std::size_t>(step)];
    play(static_cast<std::size_t>(step));
    const double t = now();
    tap(row.target);
    wait(3 * kFrame);
    const int effects = count("effect *"), anims = count("anim *");
    tap(row.target);
    EXPECT_EQ(count("effect *"), effects);
    EXPECT_EQ(count("anim *"), anims);
    EXPECT_EQ(open(), -1);
    wait(row.nextAt + 2 * kFrame);
    expectAt(row.next, t, row.nextAt);
    for (const auto& event : row.atOnce)
        EXPECT_EQ(countSince(t, event), 1) << event << ": the step ran once";
}

INSTANTIATE_TEST_SUITE_P(Table, LunchTapOnce, ::testing::Values(Step::EatBurger, Step::Drink, Step::Tissue),
                         [](const auto& p) { return std::to_string(static_cast<int>(p.param)); });

TEST_F(Lunch, HomeDuringThePouringStopsWhatWasStillToCome)
{
    play(static_cast<std::size_t>(Step::Mayonnaise));
    drag("mayoniseBtn", "rect");
    wait(3);
    clearTrace();
    tap("home");
    wait(6);
    EXPECT_FALSE(saw(effect("sounds/speaking/5.mp3")));
    EXPECT_FALSE(saw(kReward));
    EXPECT_EQ(runningClass(), "GamePlaySceneSelection");
}

} // namespace
