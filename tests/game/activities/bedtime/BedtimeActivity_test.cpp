// Bath and bedtime played the way a child plays it: the swimsuit dragged on, the soap and the towel
// rubbed on her face, the shampoo and the shower tapped, the girl and the bed tapped, and the
// end-of-game popup; then the touches and releases that must not move the chain on or lose what
// the rubbing reached.

#include "game/support/GameHarness.h"

#include "game/activities/bedtime/BedtimeActivity.h"
#include "hosts/headless/Driver.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

using headless::Driver;
using Step = BedtimeActivity::Step;

const std::string kPopUpOpen = effect("sounds/pop_up_open.mp3");
const std::string kPopUpClose = effect("sounds/pop_up_close.mp3");
const std::string kCompletion = effect("sounds/completion.mp3");
const std::string kRubbingSoap = effect("sounds/scene7/rubbing_soap.mp3");
const std::string kRubbingTowel = effect("sounds/scene7/towel.mp3");
const std::string kAwesome = effect("sounds/expression/awesome.mp3");
const std::string kImpressive = effect("sounds/expression/impressive.mp3");
const std::string kPraise = "effect sounds/dressing/*"; // a word of the dressing's praise, drawn at random

// Under the bath girl.
const std::string kShampoo = "girl2/mainBone/faceBone/rightHairBone/shampoo";
const std::string kFaceFoam = "girl2/mainBone/faceBone/faceShoap";
const std::string kBodyFoam = "girl2/mainBone/waterBone/bodySoap";
const std::string kWaterDrops = "girl2/mainBone/waterBone/waterDrop";

std::string bath(const std::string& name, bool loop = false)
{
    return anim("part2", name, loop);
}
std::string hint(const std::string& name)
{
    return anim("Indication", name, kLoop);
}

// One step of the chain: how the child takes it, and what is seen and heard from then on, moment
// by moment, until the next step is offered (or the popup comes).
struct Row {
    Step step;
    enum class Take { Drag, Rub, Tap } take;
    const char* touch;     // dragged, rubbed or tapped
    const char* onto = ""; // dropped on, or rubbed over
    int moves = 0;         // a rub's
    std::vector<Moment> moments;
};

const std::vector<Row>& chain()
{
    using Take = Row::Take;
    // The soap's 8 sounds come at strokes 30 to 240, the towel's 24 at strokes 10 to 240.
    std::vector<std::string> soaped{kPopUpOpen};
    soaped.insert(soaped.end(), 8, kRubbingSoap);
    soaped.insert(soaped.end(), {kEffectsStop, kAwesome, kCompletion});
    std::vector<std::string> dried{kPopUpOpen};
    dried.insert(dried.end(), 24, kRubbingTowel);
    dried.insert(dried.end(), {kEffectsStop, kImpressive, kCompletion});
    static const std::vector<Row> rows = {
        {.step = Step::UpperClothes,
         .take = Take::Drag,
         .touch = "tool0",
         .onto = "dessRect1",
         .moments = {{0, {kPopUpOpen, kPraise}},
                     {0.25, {kCompletion}},
                     {0.75, {anim("root", "tool1Ani", kLoop), hint("ani2")}}}},
        {.step = Step::LowerClothes,
         .take = Take::Drag,
         .touch = "tool1",
         .onto = "dessRect2",
         .moments = {{0, {kPopUpOpen, kPraise}},
                     {0.25, {kCompletion}},
                     {0.75, {anim("root", "girlOut"), kPopUpClose}},
                     {2, {bath("gridCome"), kPopUpOpen}},
                     {3, {bath("tool0Ani", kLoop), hint("ani3")}}}},
        {.step = Step::Soap,
         .take = Take::Rub,
         .touch = "part2/tool0",
         .onto = "faceRect",
         .moves = 260,
         .moments = {{0, soaped}, {0.5, {bath("tool1Ani", kLoop)}}}},
        {.step = Step::Shampoo,
         .take = Take::Tap,
         .touch = "part2/tool1",
         .moments = {{0, {kPopUpOpen}},
                     {0.25, {bath("tool1W"), effect("sounds/scene7/shampoo drop.mp3", kLoop)}},
                     {6.92, {kEffectsStop, bath("tool2Ani", kLoop)}}}},
        {.step = Step::Shower,
         .take = Take::Tap,
         .touch = "part2/tool2",
         .moments = {{0, {}},
                     {0.25, {bath("tool2W"), effect("sounds/scene7/shower.mp3", kLoop)}},
                     {6.92, {kEffectsStop, bath("tool3Ani", kLoop), hint("ani4")}}}},
        {.step = Step::Towel,
         .take = Take::Rub,
         .touch = "part2/tool3",
         .onto = "faceRect",
         .moves = 250,
         .moments = {{0, dried},
                     {1, {anim("cottonW1", "ctmove", kLoop), anim("cottonW2", "ctMove2", kLoop)}},
                     {1.25, {anim("part3", "girlCome"), kPopUpOpen}},
                     {2.25, {hint("ani5")}}}},
        {.step = Step::Girl,
         .take = Take::Tap,
         .touch = "girlRect",
         .moments = {{0, {kPopUpOpen}},
                     {0.25, {anim("part3", "girlMove")}},
                     {0.92, {anim("girl4", "breathing", kLoop)}},
                     {1.17, {hint("ani6")}}}},
        {.step = Step::Bed,
         .take = Take::Tap,
         .touch = "bedRect",
         .moments = {{0, {kPopUpOpen}},
                     {0.25, {anim("girl4", "close", kLoop), effect("scene7/sleeping.mp3", kLoop)}},
                     {4.25,
                      {effect("when-finalized.mp3"), effect("congratulation2.mp3"), effect("completion.mp3"),
                       popup(7, kGameEnd)}}}},
    };
    return rows;
}

class Bedtime : public GameHarness {
protected:
    void SetUp() override
    {
        GameHarness::SetUp();
        clearTrace();
        show<BedtimeActivity>(); // no fade: entered at once
        entered_ = timeOf("entered GamePlayScene7th");
        ASSERT_GE(entered_, 0);
    }

    void take(const Row& row)
    {
        switch (row.take) {
        case Row::Take::Drag:
            drag(row.touch, row.onto);
            break;
        case Row::Take::Rub:
            rub(row.touch, row.onto, row.moves);
            break;
        case Row::Take::Tap:
            tap(row.touch);
            break;
        }
    }
    // Plays one step as a child would, and waits until the next one is open.
    void play(Step step)
    {
        const Row& row = chain()[static_cast<std::size_t>(step)];
        take(row);
        wait(row.moments.back().at + kFrame);
    }
    // From entry to the moment `step` is open (Count: the popup is up).
    void playUntil(Step step)
    {
        wait(2 + kFrame);
        for (int s = 0; s < static_cast<int>(step); ++s)
            play(static_cast<Step>(s));
    }

    BedtimeActivity* screen()
    {
        auto* found = runningScreen<BedtimeActivity>();
        EXPECT_NE(found, nullptr);
        return found;
    }

    double entered_ = 0;
};

// Each step on its own, reached by taking the ones before as soon as each opens: a wrong wait or
// sound in one step fails that step's test alone.
class BedtimeStep : public Bedtime, public ::testing::WithParamInterface<int> {
protected:
    void untilOpen(Step step)
    {
        for (double waited = 0; !screen()->stepFlags().isOpen(int(step)) && waited < 10; waited += kFrame)
            wait(kFrame);
        ASSERT_TRUE(screen()->stepFlags().isOpen(int(step))) << "step " << int(step) << " did not open";
        wait(kFrame);
    }
};

TEST_P(BedtimeStep, PlaysAsItsRowSays)
{
    const Row& row = chain()[static_cast<std::size_t>(GetParam())];
    for (const Row& before : chain()) {
        if (before.step == row.step)
            break;
        untilOpen(before.step);
        take(before);
    }
    untilOpen(row.step);
    const double t = now();
    take(row);
    EXPECT_EQ(screen()->stepFlags().openCount(), 0) << "nothing is open while the step plays";
    wait(row.moments.back().at + 2 * kFrame);
    expectMoments(t, row.moments);
    if (row.step != Step::Bed) {
        EXPECT_TRUE(screen()->stepFlags().isOpen(int(row.step) + 1)) << "the next step is offered";
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, BedtimeStep, ::testing::Range(0, int(Step::Count)),
                         [](const auto& p) { return "step" + std::to_string(p.param); });

TEST_F(Bedtime, PlaysFromEntryToTheEndOfGamePopup)
{
    // Entry: the girl comes in, then the swimsuit shelf, then the first hint.
    expectAt(anim("root", "girlCome"), entered_, 0);
    expectAt(kPopUpOpen, entered_, 0);
    EXPECT_FALSE(shown("part2"));
    EXPECT_FALSE(shown("part3"));
    wait(2 + kFrame);
    expectAt(anim("root", "girdCome"), entered_, 1);
    EXPECT_EQ(count(kPopUpOpen), 2);
    expectAt(anim("Indication", "ani1", true), entered_, 2);
    expectAt(anim("root", "tool0Ani", true), entered_, 2);
    expectNear(node("tool0")->getPosition(), {54.12f, 688.77f});
    expectNear(node("tool1")->getPosition(), {57.44f, 548.12f});

    // The swimsuit top, then the bottoms.
    double t = now();
    Driver::down(centre("tool0"));
    EXPECT_FALSE(shown("tool0"));
    EXPECT_TRUE(shown("tool0W"));
    EXPECT_EQ(count(kPopUpOpen), 3) << "the pick-up sound";
    Driver::up(centre("tool0")); // let go at once: it goes home, and the child tries again
    wait(0.5 + kFrame);
    EXPECT_TRUE(shown("tool0"));
    t = now();
    drag("tool0", "dessRect1");
    EXPECT_EQ(count("effect sounds/dressing/*"), 1) << "a praise word at the drop";
    wait(0.75 + kFrame);
    expectAt(kCompletion, t, 0.25);
    EXPECT_FALSE(shown("tool0W"));
    EXPECT_FALSE(shown("girl/mainBone/upperDress"));
    EXPECT_TRUE(shown("girl/mainBone/uperDressBone/uperDress1"));
    EXPECT_TRUE(shown("girl/mainBone/lowerDress")) << "one half at a time";
    expectAt(anim("root", "tool1Ani", true), t, 0.75);
    expectAt(anim("Indication", "ani2", true), t, 0.75);

    t = now();
    drag("tool1", "dessRect2");
    EXPECT_EQ(count("effect sounds/dressing/*"), 2);
    wait(3 + kFrame);
    expectAt(kCompletion, t, 0.25);
    EXPECT_FALSE(shown("girl/mainBone/lowerDress"));
    EXPECT_TRUE(shown("girl/mainBone/lowerDressBone/lowerDress1"));
    expectAt(anim("root", "girlOut"), t, 0.75);
    expectAt(kPopUpClose, t, 0.75);
    expectAt(anim("part2", "gridCome"), t, 2);
    expectAt(kPopUpOpen, t + 1, 1);
    expectAt(anim("part2", "tool0Ani", true), t, 3);
    expectAt(anim("Indication", "ani3", true), t, 3);
    // The bath has come, over the whole screen, in the screen's own space.
    EXPECT_TRUE(shown("part2"));
    EXPECT_EQ(node("part2")->getPosition(), (engine::Vec2{0, 0}));
    EXPECT_FLOAT_EQ(node("part2")->getScaleX(), 1);
    EXPECT_FLOAT_EQ(node("part2")->getScaleY(), 1);

    // Soap: 250 strokes make the foam, the 251st ends the step; the sound on every 30th.
    for (const std::string& foam : {kFaceFoam, kBodyFoam, kShampoo, kWaterDrops})
        EXPECT_EQ(opacity(foam), 0) << foam;
    t = now();
    rub("part2/tool0", "faceRect", 260);
    EXPECT_EQ(opacity(kFaceFoam), 250);
    EXPECT_EQ(opacity(kBodyFoam), 250);
    EXPECT_EQ(count(kRubbingSoap), 8) << "strokes 30 to 240";
    EXPECT_EQ(eventsSince(t, "effect").back(), kCompletion);
    expectAt(kAwesome, t, 0);
    EXPECT_EQ(eventsSince(t, kPopUpClose), std::vector<std::string>{}) << "no release once the step is done";
    wait(0.5 + kFrame);
    EXPECT_FALSE(shown("part2/tool0W"));
    EXPECT_TRUE(shown("part2/tool0"));
    expectAt(anim("part2", "tool1Ani", true), t, 0.5);

    // Shampoo, then the shower, 6.67 s each.
    t = now();
    tap("part2/tool1");
    expectAt(kPopUpOpen, t, 0);
    EXPECT_FALSE(shown("part2/tool1"));
    wait(6.92 + kFrame);
    expectAt(anim("part2", "tool1W"), t, 0.25);
    expectAt(effect("sounds/scene7/shampoo drop.mp3", true), t, 0.25);
    expectAt("effects-stop", t, 6.92);
    expectAt(anim("part2", "tool2Ani", true), t, 6.92);
    EXPECT_EQ(opacity(kShampoo), 255);
    EXPECT_TRUE(shown("part2/tool1"));

    t = now();
    tap("part2/tool2");
    EXPECT_EQ(eventsSince(t, "effect"), std::vector<std::string>{}) << "the shower makes no sound of its own";
    EXPECT_FALSE(shown("part2/tool2"));
    wait(6.92 + kFrame);
    expectAt(anim("part2", "tool2W"), t, 0.25);
    expectAt(effect("sounds/scene7/shower.mp3", true), t, 0.25);
    expectAt("effects-stop", t, 6.92);
    expectAt(anim("part2", "tool3Ani", true), t, 6.92);
    expectAt(anim("Indication", "ani4", true), t, 6.92);
    for (const std::string& washed : {kShampoo, kFaceFoam, kBodyFoam})
        EXPECT_EQ(opacity(washed), 0) << washed;
    EXPECT_EQ(opacity(kWaterDrops), 255);
    EXPECT_TRUE(shown("part2/tool2"));

    // Towel: 245 strokes dry her to 10, the 246th ends the step; the sound on every 10th.
    t = now();
    rub("part2/tool3", "faceRect", 250);
    EXPECT_EQ(opacity(kWaterDrops), 10);
    EXPECT_EQ(count(kRubbingTowel), 24) << "strokes 10 to 240";
    expectAt(kImpressive, t, 0);
    EXPECT_EQ(eventsSince(t, "effect").back(), kCompletion);
    wait(2.25 + kFrame);
    EXPECT_FALSE(shown("part2/tool4W"));
    EXPECT_TRUE(shown("part2/tool3"));
    expectAt(anim("cottonW1", "ctmove", true), t, 1);
    expectAt(anim("cottonW2", "ctMove2", true), t, 1);
    expectAt(anim("part3", "girlCome"), t, 1.25);
    expectAt(kPopUpOpen, t + 1, 0.25);
    expectAt(anim("Indication", "ani5", true), t, 2.25);
    EXPECT_TRUE(shown("part3"));
    EXPECT_EQ(node("part3")->getPosition(), (engine::Vec2{0, 0}));

    // Into bed.
    t = now();
    tap("girlRect");
    expectAt(kPopUpOpen, t, 0);
    wait(1.17 + kFrame);
    expectAt(anim("part3", "girlMove"), t, 0.25);
    EXPECT_TRUE(shown("sho"));
    expectAt(anim("girl4", "breathing", true), t, 0.92);
    EXPECT_FALSE(shown("girl3"));
    EXPECT_TRUE(shown("girl4"));
    expectAt(anim("Indication", "ani6", true), t, 1.17);

    // Tucked in, lights out, and the popup of the end of the game 4.25 s after the tap.
    t = now();
    tap("bedRect");
    expectAt(kPopUpOpen, t, 0);
    wait(0.25 + kFrame);
    expectAt(anim("girl4", "close", true), t, 0.25);
    expectAt(effect("scene7/sleeping.mp3", true), t, 0.25);
    for (const char* lit : {"lamp2", "lamp3", "bedSheet"})
        EXPECT_TRUE(shown(lit)) << lit;
    EXPECT_FALSE(shown("bedSheet0"));
    EXPECT_FALSE(shown("dark"));
    wait(2);
    EXPECT_TRUE(shown("dark"));
    wait(2 + kFrame);
    expectAt("popup 7 game", t, 4.25);
    const double popup = timeOf("popup 7 game");
    EXPECT_EQ(eventsSince(popup - 1e-6, "effect"),
              (std::vector<std::string>{effect("when-finalized.mp3"), effect("congratulation2.mp3"),
                                        effect("completion.mp3")}));
    EXPECT_FLOAT_EQ(node("home")->getScaleX(), 0);
    wait(5);
    EXPECT_EQ(count("popup *"), 1) << "once";
    EXPECT_EQ(count("popup 7 game"), 1);

    // Each step was offered by its own hint, in the chain's order, once.
    std::vector<std::string> hints = eventsSince(entered_, "anim Indication ");
    EXPECT_EQ(hints,
              (std::vector<std::string>{anim("Indication", "ani1", true), anim("Indication", "ani1", true),
                                        anim("Indication", "ani2", true), anim("Indication", "ani3", true),
                                        anim("Indication", "ani4", true), anim("Indication", "ani5", true),
                                        anim("Indication", "ani6", true)}))
        << "ani1 twice: once at entry, once after the first release";
}

TEST_F(Bedtime, TargetsSitWhereTheyShould)
{
    struct Home {
        const char* held;
        engine::Vec2 home;
        const char* rest;
    };
    auto expectHome = [this](const Home& h) {
        expectNear(node(h.held)->getPosition(), h.home);
        EXPECT_TRUE(node(h.held)->getBoundingBox().intersectsRect(node(h.rest)->getBoundingBox()))
            << h.held << " rests over " << h.rest;
    };
    playUntil(Step::UpperClothes);
    expectHome({"tool0W", {54.12f, 688.77f}, "tool0"});
    expectHome({"tool1W", {57.44f, 548.12f}, "tool1"});
    // What the clothes go onto is the girl, away from the shelf.
    for (const char* area : {"dessRect1", "dessRect2"})
        for (const char* tool : {"tool0W", "tool1W"})
            EXPECT_FALSE(node(tool)->getBoundingBox().intersectsRect(node(area)->getBoundingBox())) << tool;
    play(Step::UpperClothes);
    play(Step::LowerClothes);
    expectHome({"part2/tool0W", {53.95f, 776.96f}, "part2/tool0"});
    expectHome({"part2/tool4W", {73.24f, 462.11f}, "part2/tool3"});
    EXPECT_FALSE(Driver::worldBox(node("part2/tool0W")).intersectsRect(Driver::worldBox(node("faceRect"))));
    EXPECT_FALSE(Driver::worldBox(node("part2/tool4W")).intersectsRect(Driver::worldBox(node("faceRect"))));
    EXPECT_FALSE(Driver::worldBox(node("girlRect")).intersectsRect(Driver::worldBox(node("bedRect"))));
}

// A tap while its step's sequence runs, and the next tap before its step opens, do nothing.
TEST_F(Bedtime, TheShowerDoesNothingWhileTheShampooRuns)
{
    playUntil(Step::Shampoo);
    const double t = now();
    tap("part2/tool1");
    wait(1);
    tap("part2/tool1");
    tap("part2/tool2");
    wait(6);
    EXPECT_EQ(count(anim("part2", "tool1W")), 1);
    EXPECT_FALSE(saw(anim("part2", "tool2W")));
    EXPECT_EQ(count(effect("sounds/scene7/shampoo drop.mp3", true)), 1);
    EXPECT_EQ(eventsSince(t, kPopUpOpen).size(), 1u);
    EXPECT_TRUE(screen()->stepFlags().isOpen(static_cast<int>(Step::Shower)));
}

// The two rubbing steps, each against its own numbers.
struct RubCase {
    Step step;
    const char* tool;
    std::string progress;
    int start;  // what the bath leaves on her when the step opens
    int change; // per stroke
    int limit;  // the step ends on the first stroke at which the progress is there
    std::string sound;
    int every;
    std::string done;
};
void PrintTo(const RubCase& c, std::ostream* os)
{
    *os << c.tool;
}
class Rubbing : public Bedtime, public ::testing::WithParamInterface<RubCase> {
protected:
    // Strokes that bring the progress from `from` to the limit.
    int strokesToLimit(const RubCase& c, int from) const { return (c.limit - from) / c.change; }
};

TEST_P(Rubbing, OutsideTheFaceNothingChangesAndNothingIsCounted)
{
    const RubCase c = GetParam();
    playUntil(c.step);
    clearTrace();
    ASSERT_EQ(opacity(c.progress), c.start);
    Driver::down(centre(c.tool));
    for (const engine::Vec2 away : {engine::Vec2{560, 150}, engine::Vec2{320, 60}, engine::Vec2{200, 800}})
        moves(away, 40);
    EXPECT_EQ(opacity(c.progress), c.start);
    EXPECT_FALSE(saw(c.sound));
    expectNear(node(std::string("part2/") + (c.step == Step::Soap ? "tool0W" : "tool4W"))->getPosition(),
               {200, 800});
    // Had those 120 moves been counted, the sound would come early.
    moves(centre("faceRect"), c.every - 1);
    EXPECT_FALSE(saw(c.sound));
    moves(centre("faceRect"), 1);
    EXPECT_EQ(count(c.sound), 1);
    EXPECT_EQ(opacity(c.progress), c.start + c.change * c.every);
    Driver::up(centre("faceRect"));
}

TEST_P(Rubbing, LiftingTheFingerStartsTheCountAgainButKeepsWhatWasReached)
{
    const RubCase c = GetParam();
    playUntil(c.step);
    clearTrace();
    const int first = c.every + c.every / 2; // one sound, and half way to the next
    Driver::down(centre(c.tool));
    moves(centre("faceRect"), first);
    EXPECT_EQ(count(c.sound), 1);
    const int reached = c.start + c.change * first;
    EXPECT_EQ(opacity(c.progress), reached);

    const double t = now();
    Driver::up(centre("faceRect"));
    expectAt("effects-stop", t, 0);
    expectAt(kPopUpClose, t, 0);
    const std::string held = std::string("part2/") + (c.step == Step::Soap ? "tool0W" : "tool4W");
    EXPECT_TRUE(shown(held)) << "easing home";
    wait(0.5 + kFrame);
    EXPECT_FALSE(shown(held));
    EXPECT_TRUE(shown(c.tool));
    expectAt(anim("part2", c.step == Step::Soap ? "tool0Ani" : "tool3Ani", true), t, 0.5);
    expectAt(anim("Indication", c.step == Step::Soap ? "ani3" : "ani4", true), t, 0.5);
    EXPECT_EQ(opacity(c.progress), reached) << "nothing undone";
    EXPECT_TRUE(screen()->stepFlags().isOpen(static_cast<int>(c.step))) << "the child may try again";

    // The count starts from nothing: the next sound comes a whole period into the new rub.
    Driver::down(centre(c.tool));
    moves(centre("faceRect"), c.every - 1);
    EXPECT_EQ(count(c.sound), 1);
    moves(centre("faceRect"), 1);
    EXPECT_EQ(count(c.sound), 2);
    EXPECT_EQ(opacity(c.progress), reached + c.change * c.every) << "and the rubbing goes on from there";
    Driver::up(centre("faceRect"));
}

TEST_P(Rubbing, EndsOnTheFirstStrokePastItsLimitEvenAcrossARelease)
{
    const RubCase c = GetParam();
    playUntil(c.step);
    clearTrace();
    const int all = strokesToLimit(c, c.start);
    Driver::down(centre(c.tool));
    moves(centre("faceRect"), all / 3);
    Driver::up(centre("faceRect"));
    wait(0.5 + kFrame);
    Driver::down(centre(c.tool));
    moves(centre("faceRect"), all - all / 3);
    EXPECT_EQ(opacity(c.progress), c.limit);
    EXPECT_FALSE(saw(c.done)) << "at the limit, not yet past it";
    clearTrace();
    moves(centre("faceRect"), 1);
    EXPECT_EQ(opacity(c.progress), c.limit) << "the last stroke changes nothing";
    EXPECT_EQ(eventsSince(0), (std::vector<std::string>{"effects-stop", c.done, kCompletion}));
    EXPECT_FALSE(screen()->stepFlags().isOpen(static_cast<int>(c.step)));
    moves(centre("faceRect"), 30);
    Driver::up(centre("faceRect"));
    EXPECT_EQ(count(c.done), 1);
    EXPECT_FALSE(saw(kPopUpClose)) << "lifting the finger after the end is no release";
}

TEST_P(Rubbing, AProgressAlreadyPastItsLimitEndsTheStepOnTheFirstStroke)
{
    const RubCase c = GetParam();
    playUntil(c.step);
    node(c.progress)->setOpacity(c.limit + 3 * c.change); // as a node file might author it
    clearTrace();
    Driver::down(centre(c.tool));
    Driver::move(centre("faceRect"));
    EXPECT_EQ(count(c.done), 1);
    Driver::up(centre("faceRect"));
}

INSTANTIATE_TEST_SUITE_P(Bedtime, Rubbing,
                         ::testing::Values(RubCase{Step::Soap, "part2/tool0", kFaceFoam, 0, +1, 250,
                                                   kRubbingSoap, 30, kAwesome},
                                           RubCase{Step::Towel, "part2/tool3", kWaterDrops, 255, -1, 10,
                                                   kRubbingTowel, 10, kImpressive}),
                         [](const auto& p) { return p.param.step == Step::Soap ? "soap" : "towel"; });

// Taken up again while it eases home after a release: the finger keeps it; and when the child
// finishes with it before that release's return to the shelf is due, the return does not bring
// back the step's hint (or the clothes to the shelf).
struct Retake {
    Step step;
    const char* rest;
    const char* held;
    const char* onto; // where the child drops or rubs it
    std::string hint; // the release's hint
    bool staysOff;    // put on the girl for good: the shelf stays empty
};
void PrintTo(const Retake& c, std::ostream* os)
{
    *os << c.held;
}
class Retakes : public Bedtime, public ::testing::WithParamInterface<Retake> {
protected:
    void letGoAwayFromHer()
    {
        Driver::move({330, 880});
        Driver::up({330, 880});
    }
};

TEST_P(Retakes, StayInTheHandAndDoNotComeBackOnceDone)
{
    const Retake c = GetParam();
    playUntil(c.step);
    Driver::down(centre(c.rest));
    letGoAwayFromHer();
    wait(0.2);
    clearTrace();
    Driver::down(centre(c.rest)); // caught on its way home
    Driver::move({330, 880});
    wait(0.5);
    EXPECT_TRUE(shown(c.held));
    EXPECT_FALSE(shown(c.rest));
    expectNear(node(c.held)->getPosition(), {330, 880});
    EXPECT_FALSE(saw(c.hint));

    Driver::up({330, 880});
    wait(0.2);
    clearTrace();
    Driver::down(centre(c.rest));
    if (c.step == Step::UpperClothes) {
        Driver::move(centre(c.onto));
    } else {
        moves(centre(c.onto), 260);
    }
    Driver::up(centre(c.onto));
    EXPECT_FALSE(screen()->stepFlags().isOpen(static_cast<int>(c.step))) << "done";
    wait(1);
    EXPECT_FALSE(saw(c.hint));
    if (c.staysOff) {
        EXPECT_FALSE(shown(c.rest));
        EXPECT_FALSE(shown(c.held));
    }
}

INSTANTIATE_TEST_SUITE_P(Bedtime, Retakes,
                         ::testing::Values(Retake{Step::UpperClothes, "tool0", "tool0W", "dessRect1",
                                                  anim("Indication", "ani1", true), true},
                                           Retake{Step::Soap, "part2/tool0", "part2/tool0W", "faceRect",
                                                  anim("Indication", "ani3", true), false}),
                         [](const auto& p) { return p.param.step == Step::Soap ? "soap" : "clothes"; });

// The end-of-game popup: its buttons wait for the celebration, then lead home or to the bath and
// bedtime again.
struct PopupButton {
    const char* button;
    const char* leadsTo;
};
void PrintTo(const PopupButton& c, std::ostream* os)
{
    *os << c.button;
}
class EndOfGame : public Bedtime, public ::testing::WithParamInterface<PopupButton> {};

TEST_P(EndOfGame, ButtonsLeadHomeOrToThisActivityAgain)
{
    const PopupButton c = GetParam();
    playUntil(Step::Count);
    const double popupAt = timeOf("popup 7 game");
    ASSERT_GE(popupAt, 0);
    wait(1.0 - (now() - popupAt)); // in the middle of the celebration
    const int selections = count(effect("sounds/selection.mp3"));
    tap(c.button);
    wait(0.6);
    EXPECT_EQ(runningClass(), "GamePlayScene7th") << "nothing during the celebration";
    EXPECT_EQ(count(effect("sounds/selection.mp3")), selections);

    wait(1.67 - (now() - popupAt) + kFrame);
    const double t = now();
    tap(c.button);
    expectAt(effect("sounds/selection.mp3"), t, 0);
    expectAt("effects-stop", t, 0);
    expectAt(std::string("scene ") + c.leadsTo, t, 0);
    waitForEntered(c.leadsTo, 1.0);
    if (std::string(c.leadsTo) == "GamePlayScene7th") {
        wait(2 + kFrame);
        EXPECT_TRUE(saw(anim("Indication", "ani1", true))) << "from the start again";
        EXPECT_TRUE(shown("girl/mainBone/upperDress"));
        EXPECT_FALSE(shown("part2"));
    }
}

INSTANTIATE_TEST_SUITE_P(Bedtime, EndOfGame,
                         ::testing::Values(PopupButton{"black/bg/home", "GamePlaySceneSelection"},
                                           PopupButton{"black/bg/replay", "GamePlayScene7th"}),
                         [](const auto& p) { return std::string(p.param.button).substr(9); });

TEST_F(Bedtime, HomeInTheBathStopsTheWashing)
{
    playUntil(Step::Shampoo);
    tap("part2/tool1");
    wait(1);
    clearTrace();
    tap("home");
    wait(7);
    EXPECT_FALSE(saw(anim("part2", "tool2Ani", true)));
    EXPECT_TRUE(saw("effects-stop"));
    EXPECT_EQ(runningClass(), "GamePlaySceneSelection");
}

} // namespace
