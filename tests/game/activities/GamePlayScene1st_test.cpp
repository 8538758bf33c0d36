// The bathroom activity played the way a child plays it: taps on the targets, the soap and the
// towel rubbed over the girl's arms and face, releases, and the popup at the end.

#include "game/support/GameHarness.h"

#include "engine/scene/Node.h"
#include "game/activities/GamePlayScene1st.h"
#include "hosts/headless/Driver.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

using headless::Driver;

// The time step that wait() calls and tolerances are built on. Waits in this document add one
// kFrame to the nominal delay, so an event that lands on the frame after its due time has still
// been recorded.
constexpr double kFrame = 1.0 / 30;
// A timed event may be seen up to one frame late. The extra 1e-6 keeps rounding from failing a
// check that is exactly one frame off.
constexpr double kSlack = kFrame + 1e-6;

// Node paths down to each arm and the face. Parts on the left arm end in 1 and those on the right
// arm in 2, as in soap1 and soap2, matching the touch zones rect1 and rect2.
const std::string kLeftArm = "2ndPart/girl/mainBone/leftShoulderBone/leftArmBone/";
const std::string kRightArm = "2ndPart/girl/mainBone/rightShoulderBone/rightArmBone/";
const std::string kFace = "2ndPart/girl/mainBone/faceBone/";

// Builds the exact trace line of a sound, so the loop flag is part of the match: a looping
// shower.mp3 is not found by effect(path) alone.
std::string effect(const std::string& path, bool loop = false)
{
    return "effect " + path + (loop ? " loop=1" : " loop=0");
}
std::string anim(const std::string& node, const std::string& name, bool loop = false)
{
    return "anim " + node + " " + name + (loop ? " loop=1" : " loop=0");
}
const std::string kCompletion = effect("sounds/completion.mp3");
const std::string kRubbingSoap = effect("sounds/scene1/rubbing_soap.mp3");
// Played when an item is let go before its step is done, so the tests use it to tell such a
// release from a finger lifted after completion.
const std::string kCommonPick = effect("sounds/scene1/common pick.mp3");

// The steps of the chain, in order.
enum Step { Toilet, Flush, ArmSoap, Tap, ArmTowel, FaceSoap, Shower, FaceTowel, Paste, Brush, Glass, Done };

// Fixture that starts each test at the entry of the scene and offers two ways forward: play() for
// one step and playUntil() for all steps before a given one. Checks on timing read the trace that
// the harness records.
class Bathroom : public GameHarness {
protected:
    void SetUp() override
    {
        GameHarness::SetUp();
        // Cleared before the scene is shown, so that the entry event found below belongs to this
        // scene and the trace begins with it.
        clearTrace();
        show<GamePlayScene1st>(); // no fade: entered at once
        entered_ = timeOf("entered GamePlayScene1st");
        // timeOf gives a negative value for an event that is not in the trace. Stopping here keeps
        // later checks from measuring against a bogus start.
        ASSERT_GE(entered_, 0);
    }

    // Time of `event` seen at or after `from`; fails when it never came.
    double at(const std::string& event, double from)
    {
        // The small step back lets an event logged at exactly `from` count despite floating-point
        // rounding.
        const double t = timeOf(event, from - 1e-6);
        EXPECT_GE(t, 0) << event << " never came";
        return t;
    }
    void expectAfter(const std::string& event, double from, double seconds)
    {
        // Measures the first match at or after `from`. A sound that occurs in several steps, such
        // as the towel's, is therefore only timed correctly when `from` lies in the right step.
        EXPECT_NEAR(at(event, from) - from, seconds, kSlack) << event;
    }

    // Plays one step as a child would and waits until the next one is open.
    void play(Step step)
    {
        // Each case does the child's action and then waits out the sequence that opens the next
        // step. These waits mirror the delays checked in the whole-chain test, so a changed delay
        // in the scene must be changed in both places.
        switch (step) {
        case Toilet:
            tap("rect");
            wait(5 + kFrame);
            break;
        case Flush:
            tap("cumondButton");
            wait(6 + kFrame);
            break;
        case ArmSoap:
            // Each move over a zone changes the opacity by one, and an arm needs 241 moves to
            // count as soaped (0 to 241, past the limit of 240). 260 leaves a margin; the scene
            // stops changing the arm once it passes the pointer limit.
            rub("soapW", "rect1", 260);
            // The first arm alone does not finish the step, so this is an early release and the
            // soap eases home for 0.5 s. The wait lets it arrive before it is picked up again.
            wait(0.6);
            rub("soapW", "rect2", 260);
            wait(2 + kFrame);
            break;
        case Tap:
            tap("rect3");
            wait(2 + kFrame);
            break;
        case ArmTowel:
            rub("towelW", "rect1", 260);
            wait(0.6);
            rub("towelW", "rect2", 260);
            wait(2 + kFrame);
            break;
        case FaceSoap:
            rub("soapW", "rectFace", 260);
            wait(2 + kFrame);
            break;
        case Shower:
            tap("showerRect");
            wait(3 + kFrame);
            break;
        case FaceTowel:
            rub("towelW", "rectFace", 260);
            wait(2 + kFrame);
            break;
        case Paste:
            tap("tube");
            // Not a whole number of seconds: the tube's sequence opens the brush step 2.67 s after
            // the tap.
            wait(2.67 + kFrame);
            break;
        case Brush:
            tap("toothBrush");
            wait(5 + kFrame);
            break;
        case Glass:
            tap("glass");
            wait(5.95 + kFrame);
            break;
        case Done:
            break;
        }
    }
    // From entry to the moment `step` is open.
    void playUntil(Step step)
    {
        // The first step opens 1 s after entry. With step == Toilet the loop below does not run
        // and this wait is all that happens.
        wait(1 + kFrame);
        // Stops before `step`, leaving it open and untouched. It counts through the enum values,
        // so the order of Step must stay the order of play.
        for (int s = Toilet; s < step; ++s)
            play(static_cast<Step>(s));
    }

    // Holding an item and moving it: one move event at `p` per call.
    void moves(engine::Vec2 p, int n)
    {
        // Repeating the same point is deliberate: the scene counts move events, not distance, so n
        // calls give exactly n overlaps.
        for (int i = 0; i < n; ++i)
            Driver::move(p);
    }
    int opacity(const std::string& path) { return node(path)->getOpacity(); }
    static void expectNear(engine::Vec2 a, engine::Vec2 b)
    {
        EXPECT_NEAR(a.x, b.x, 0.01);
        EXPECT_NEAR(a.y, b.y, 0.01);
    }
    bool visible(const std::string& path) { return node(path)->isVisible(); }

    double entered_ = 0;
};

TEST_F(Bathroom, PlaysTheWholeChainFromTheToiletToThePopup)
{
    // Entry: the girl comes in, the toilet hint after 1 s.
    EXPECT_NEAR(at(effect("sounds/pop_up_open.mp3"), entered_), entered_, 1e-6);
    EXPECT_NEAR(at(anim("part1", "girlCome"), entered_), entered_, 1e-6);
    wait(1 + kFrame);
    expectAfter(anim("part1", "indi0", true), entered_, 1);

    // Taken before the tap, so that the delays below are counted from the touch. Each later block
    // takes a new t, which also keeps `at` from finding a match in an earlier step.
    double t = now();
    tap("rect");
    EXPECT_TRUE(saw(anim("part1", "girlSitOnCumond")));
    expectAfter(effect("sounds/selection.mp3"), t, 0);
    wait(5 + kFrame);
    expectAfter(effect("sounds/scene1/mood on_Bath_Touch.mp3"), t, 1);
    expectAfter(effect("sounds/scene1/PottyView_Potty_Pressure.mp3"), t, 1);
    expectAfter(anim("girl", "ani3"), t, 1);
    expectAfter(effect("sounds/scene1/mood on smell.mp3"), t, 4);
    expectAfter(anim("part1", "girlBck"), t, 4);
    expectAfter(anim("part1", "indi1", true), t, 5);

    t = now();
    tap("cumondButton");
    wait(6 + kFrame);
    expectAfter(anim("part1", "flashW"), t, 0);
    // flashW is played twice, at 0 s and 1 s. Searching from one frame after the tap skips the
    // first and finds the second.
    EXPECT_NEAR(at(anim("part1", "flashW"), t + kFrame) - t, 1, kSlack) << "the flush starts again 1 s later";
    expectAfter(effect("sounds/scene1/mood on_Water.mp3"), t, 1);
    expectAfter(anim("part1", "2ndPartCome"), t, 4);
    expectAfter(effect("sounds/pop_up_close.mp3"), t, 4);
    expectAfter(anim("2ndPart", "btnCome"), t, 5);
    expectAfter(anim("2ndPart", "soapAni", true), t, 6);
    // The washbasin has arrived: its space is the screen's.
    EXPECT_EQ(node("2ndPart")->getPosition(), (engine::Vec2{0, 0}));
    EXPECT_FLOAT_EQ(node("2ndPart")->getScaleX(), 1);
    EXPECT_FLOAT_EQ(node("2ndPart")->getScaleY(), 1);

    t = now();
    play(ArmSoap);
    // 240 is the limit for completing the arm step. The left arm gets more moves than it can use
    // and stops at 250; the right one stops when the step completes.
    EXPECT_GT(opacity(kLeftArm + "soap1"), 240);
    EXPECT_GT(opacity(kRightArm + "soap2"), 240);
    // Rubbing takes a varying part of the step, so the 2 s that follow are counted from the
    // completion sound and not from t.
    const double soaped = at(effect("sounds/scene1/mood on_Apply_Soap.mp3"), t);
    expectAfter(anim("2ndPart", "nullAni", true), soaped, 2);
    // After use the item swaps back: the picture on the shelf shows and the draggable item is
    // hidden.
    EXPECT_TRUE(visible("grid/soap"));
    EXPECT_FALSE(visible("soapW"));

    t = now();
    tap("rect3");
    EXPECT_TRUE(saw(effect("sounds/scene1/shower.mp3", true)));
    EXPECT_FALSE(visible("handP"));
    EXPECT_TRUE(visible(std::string("2ndPart/girl/nullBone/Particle1")));
    wait(2 + kFrame);
    expectAfter(anim("2ndPart", "towelAni", true), t, 2);
    // Rinsing clears dirt and soap and sets the drops to 255, which is where the towel step starts
    // counting down.
    EXPECT_EQ(opacity(kLeftArm + "dirt1"), 0);
    EXPECT_EQ(opacity(kLeftArm + "soap1"), 0);
    EXPECT_EQ(opacity(kRightArm + "handDrop2"), 255);
    EXPECT_FALSE(visible("2ndPart/girl/nullBone/Particle2"));

    t = now();
    play(ArmTowel);
    EXPECT_LE(opacity(kLeftArm + "handDrop1"), 19);
    EXPECT_LE(opacity(kRightArm + "handDrop2"), 19);
    const double dried = at(effect("sounds/scene1/mood on_Apply_Towel.mp3"), t);
    // Unlike the arm soap, this step opens the next one at the moment of completion. The 2 s
    // waited in play() are for the towel to get back to the shelf.
    expectAfter(anim("2ndPart", "soap2Ani", true), dried, 0); // the face soap opens at once

    t = now();
    play(FaceSoap);
    EXPECT_GT(opacity(kFace + "faceSoap"), 249);
    expectAfter(anim("2ndPart", "shower2Ani", true), at(effect("sounds/scene1/mood on_Apply_Soap.mp3"), t),
                0);

    t = now();
    tap("showerRect");
    EXPECT_FALSE(visible("grid/shower"));
    wait(3 + kFrame);
    EXPECT_TRUE(visible("grid/shower"));
    EXPECT_EQ(opacity(kFace + "faceSoap"), 0);
    EXPECT_EQ(opacity(kFace + "faceDrop"), 255);
    expectAfter(anim("2ndPart", "towel2Ani", true), t, 3);

    t = now();
    play(FaceTowel);
    const double faceDried = at(effect("sounds/scene1/mood on_Apply_Towel.mp3"), t);
    // Both delays run from the drying sound: the brush comes in at 0.5 s and its step opens at 1.5
    // s.
    expectAfter(anim("2ndPart", "toothBrushCome"), faceDried, 0.5);
    expectAfter(anim("2ndPart", "toothBrushAni", true), faceDried, 1.5);

    t = now();
    tap("tube");
    wait(2.67 + kFrame);
    expectAfter(anim("2ndPart", "toothBrushGirlHand", true), t, 2.67);
    EXPECT_TRUE(visible("toothBrush/brushPaste"));

    t = now();
    tap("toothBrush");
    EXPECT_FALSE(visible("toothBrush"));
    EXPECT_EQ(opacity("handP"), 0);
    wait(5 + kFrame);
    EXPECT_EQ(opacity(kFace + "paste"), 255);
    expectAfter(anim("2ndPart", "glassCome"), t, 4);
    expectAfter(anim("2ndPart", "glassAni", true), t, 5);

    t = now();
    tap("glass");
    // Must outlast the popup, which comes 2.65 + 3.3 = 5.95 s after the tap.
    wait(6 + kFrame);
    expectAfter(anim("girl", "qule"), t, 2.25);
    const double gargle = at(effect("sounds/scene1/Gargle.mp3"), t);
    EXPECT_NEAR(gargle - t, 2.65, kSlack);
    EXPECT_NEAR(at("popup 1 level", t) - gargle, 3.3, kSlack);
    EXPECT_EQ(opacity(kFace + "paste"), 0);
    EXPECT_FLOAT_EQ(node("home")->getScaleX(), 0);

    // The chain's steps came in this order, each once.
    std::vector<std::string> order;
    for (const std::string& e : eventsSince(entered_, "anim 2ndPart "))
        if (e != anim("2ndPart", "btnCome"))
            order.push_back(e.substr(13, e.find(' ', 13) - 13));
    EXPECT_EQ(order, (std::vector<std::string>{"soapAni", "nullAni", "towelAni", "soap2Ani", "shower2Ani",
                                               "shower2W", "towel2Ani", "toothBrushCome", "toothBrushAni",
                                               "toothBrushW", "toothBrushGirlHand", "glassCome", "glassAni",
                                               "glassW"}));
    // Leaves time for a stray second popup to show up before the count.
    wait(5);
    EXPECT_EQ(count("popup *"), 1) << "exactly one popup";
}

TEST_F(Bathroom, StartsWithItemsOnTheShelfAndTheGirlUnwashed)
{
    EXPECT_FALSE(visible("soapW"));
    EXPECT_FALSE(visible("towelW"));
    for (const char* pointer : {"handP1", "handP2", "handPFace", "handP"})
        EXPECT_FALSE(visible(pointer)) << pointer;
    for (const std::string& path :
         {kLeftArm + "soap1", kLeftArm + "handDrop1", kRightArm + "soap2", kRightArm + "handDrop2",
          kFace + "faceSoap", kFace + "faceDrop", kFace + "paste"})
        EXPECT_EQ(opacity(path), 0) << path;
    EXPECT_EQ(opacity(kLeftArm + "dirt1"), 255);
    // Each item rests where it goes home to, over its shelf picture.
    EXPECT_EQ(node("soapW")->getPosition(), (engine::Vec2{51.85f, 715.51f}));
    EXPECT_EQ(node("towelW")->getPosition(), (engine::Vec2{76.2f, 472.94f}));
    EXPECT_TRUE(node("soapW")->getBoundingBox().intersectsRect(node("grid/soap")->getBoundingBox()));
    EXPECT_TRUE(node("towelW")->getBoundingBox().intersectsRect(node("grid/towel")->getBoundingBox()));
    // Everything a child touches is at least 70 by 70.
    for (const char* target : {"rect", "cumondButton", "soapW", "towelW", "rect3", "showerRect", "tube",
                               "toothBrush", "glass", "rect1", "rect2", "rectFace"}) {
        const engine::Size size = node(target)->getBoundingBox().size;
        EXPECT_GE(size.width, 70) << target;
        EXPECT_GE(size.height, 70) << target;
    }
}

// The washbasin slides in with its shelf things small and they pop up from there: no frame shows
// them whole and then snapped to a third.
TEST_F(Bathroom, TheShelfThingsPopInFromTheSizeTheyRestAt)
{
    playUntil(Flush);
    engine::Node* soap = node("grid/soap");
    // The resting size before the pop-in. The loop below compares each frame with the one before,
    // so it needs this as its first value.
    EXPECT_FLOAT_EQ(soap->getScaleX(), 0.3f);
    tap("cumondButton");
    float last = soap->getScaleX();
    // They pop in 5 s after the flush; a second later the soap starts pulsing as its step opens.
    for (double t = 0; t < 5.9; t += kFrame) {
        wait(kFrame);
        // A drop of up to 0.1 from one frame to the next is allowed, while a snap from 1 to 0.3
        // would be a drop of 0.7 and fail.
        EXPECT_GE(soap->getScaleX(), last - 0.1f) << "the soap snapped smaller at " << t << " s";
        last = soap->getScaleX();
    }
    EXPECT_FLOAT_EQ(last, 1.0f) << "they come to rest at their size";
}

// A touch on a target whose step is not open does nothing but the click particle.
struct ClosedTarget {
    // The step that has been reached when the target is tapped. Toilet is the exception: there the
    // tap comes before that step opens.
    Step open;
    const char* target;
};
void PrintTo(const ClosedTarget& c, std::ostream* os)
{
    *os << c.target << " at step " << c.open;
}
class ClosedTargets : public Bathroom, public ::testing::WithParamInterface<ClosedTarget> {};

TEST_P(ClosedTargets, DoNothing)
{
    const ClosedTarget c = GetParam();
    // playUntil(Toilet) would wait until the toilet is open, so this case waits only half of the 1
    // s instead.
    if (c.open == Toilet)
        wait(0.5); // before the toilet opens
    else
        playUntil(c.open);
    // Playing up to the step has filled the trace with sounds and animations; without this the
    // empty lists expected below could not be met.
    clearTrace();
    tap(c.target);
    wait(0.4);
    EXPECT_EQ(eventsSince(0, "effect"), std::vector<std::string>{}) << c.target;
    EXPECT_EQ(eventsSince(0, "anim"), std::vector<std::string>{}) << c.target;
    // Shows that the touch did arrive at the target, so the silence above is not just a tap that
    // missed.
    expectNear(node("clickParticle")->getPosition(), centre(c.target));
}

INSTANTIATE_TEST_SUITE_P(Bathroom, ClosedTargets,
                         ::testing::Values(ClosedTarget{Toilet, "rect"},
                                           ClosedTarget{ArmSoap, "cumondButton"},
                                           ClosedTarget{ArmSoap, "rect3"}, ClosedTarget{ArmSoap, "towelW"},
                                           ClosedTarget{ArmSoap, "showerRect"}, ClosedTarget{Tap, "soapW"},
                                           ClosedTarget{ArmTowel, "rect3"}, ClosedTarget{Shower, "towelW"},
                                           ClosedTarget{Paste, "toothBrush"}, ClosedTarget{Paste, "soapW"},
                                           ClosedTarget{Brush, "tube"}, ClosedTarget{Glass, "showerRect"}),
                         [](const auto& p) {
                             // The index is needed because GoogleTest wants unique names and some
                             // targets, such as rect3 and soapW, occur at two steps.
                             return std::string(p.param.target) + "_" + std::to_string(p.index);
                         });

TEST_F(Bathroom, RubbingSoundOnEvery30thOverlapOverBothZonesRestartingAfterARelease)
{
    playUntil(ArmSoap);
    clearTrace();
    Driver::down(centre("soapW"));
    EXPECT_TRUE(saw(effect("sounds/selection.mp3")));
    EXPECT_TRUE(visible("handP1"));
    EXPECT_TRUE(visible("handP2"));
    EXPECT_FALSE(visible("grid/soap"));
    // Between the arms the soap touches both zones: each move counts twice.
    const engine::Vec2 between = (centre("rect1") + centre("rect2")) * 0.5f;
    // 14 moves over two zones make 28 overlaps; the next move brings both to 30 and the sound.
    moves(between, 14);
    EXPECT_EQ(count(kRubbingSoap), 0) << "28 overlaps";
    moves(between, 1);
    EXPECT_EQ(count(kRubbingSoap), 1) << "30 overlaps";
    // The opacity follows the moves on each arm, not the shared overlap count: 15 moves give 15 on
    // both arms while the count stands at 30.
    EXPECT_EQ(opacity(kLeftArm + "soap1"), 15);
    EXPECT_EQ(opacity(kRightArm + "soap2"), 15);
    // Only the left arm is touched here, so each move counts once: 30 + 29 = 59.
    moves(centre("rect1"), 29);
    EXPECT_EQ(count(kRubbingSoap), 1) << "59 overlaps";
    // Moves off the girl neither add to the count nor reset it, as the single move that follows
    // makes 60.
    moves({600, 100}, 5); // away from the girl: not counted
    EXPECT_EQ(count(kRubbingSoap), 1);
    moves(centre("rect1"), 1);
    EXPECT_EQ(count(kRubbingSoap), 2) << "60 overlaps";

    Driver::up(centre("rect1"));
    wait(0.6);
    Driver::down(centre("soapW"));
    moves(centre("rect1"), 29);
    EXPECT_EQ(count(kRubbingSoap), 2) << "the count starts again after a release";
    moves(centre("rect1"), 1);
    EXPECT_EQ(count(kRubbingSoap), 3);
    Driver::up(centre("rect1"));
}

// The arm steps: a pointer goes when its arm passes one limit, the step completes when both arms
// pass another, even with a pointer still shown.
struct ArmCase {
    Step step;
    const char* item;
    const char* progress; // name on each arm, without the 1 or 2
    std::string doneSound;
    int start;
    // Opacity added by each overlapping move: +1 as soap builds up, -1 as drops are wiped off.
    int change;
    // Past this opacity the arm stops changing and its pointer goes. It is stricter than
    // doneLimit, so a step can complete while the second pointer is still shown.
    int pointerLimit;
    int doneLimit;
};
void PrintTo(const ArmCase& c, std::ostream* os)
{
    *os << c.item;
}
class ArmSteps : public Bathroom, public ::testing::WithParamInterface<ArmCase> {};

TEST_P(ArmSteps, PointerAndCompletionLimits)
{
    const ArmCase c = GetParam();
    const std::string left = kLeftArm + c.progress + "1", right = kRightArm + c.progress + "2";
    // Soap must go above its limit, while drops need only come down to theirs. For 249 from 0 that
    // is 250 moves; for 10 from 255 it is 245.
    auto movesToPass = [&](int limit) { return c.change > 0 ? limit + 1 - c.start : c.start - limit; };
    playUntil(c.step);
    clearTrace();
    // The move counts are worked out from c.start, so a different opening opacity would make the
    // rest meaningless.
    ASSERT_EQ(opacity(left), c.start);
    Driver::down(centre(c.item));

    const int toPointer = movesToPass(c.pointerLimit);
    moves(centre("rect1"), toPointer);
    EXPECT_EQ(opacity(left), c.start + c.change * toPointer);
    // The scene tests the limit on the next move rather than right after the change, hence one
    // more move before the pointer disappears.
    EXPECT_TRUE(visible("handP1")) << "the pointer goes on the move after its arm has passed";
    moves(centre("rect1"), 1);
    EXPECT_FALSE(visible("handP1"));
    EXPECT_EQ(opacity(left), c.start + c.change * toPointer) << "no change past the pointer limit";

    const int toDone = movesToPass(c.doneLimit);
    // One move short of completion: the soap is at 240 after 240 moves and the towel's drops at 20
    // after 235.
    moves(centre("rect2"), toDone - 1);
    EXPECT_FALSE(saw(c.doneSound));
    EXPECT_TRUE(visible("handP2"));
    // The deciding move: 241 for soap, 19 for drops. Completion happens within this move, while
    // the finger is still down.
    moves(centre("rect2"), 1);
    EXPECT_EQ(count(c.doneSound), 1);
    EXPECT_FALSE(visible("handP2")) << "completion hides both pointers";
    Driver::up(centre("rect2"));
    EXPECT_FALSE(saw(kCommonPick)) << "the step was done: lifting the finger is no release";
}

INSTANTIATE_TEST_SUITE_P(
    Bathroom, ArmSteps,
    ::testing::Values(ArmCase{ArmSoap, "soapW", "soap", effect("sounds/scene1/mood on_Apply_Soap.mp3"), 0, +1,
                              249, 240},
                      ArmCase{ArmTowel, "towelW", "handDrop", effect("sounds/scene1/mood on_Apply_Towel.mp3"),
                              255, -1, 10, 19}),
    [](const auto& p) { return std::string(p.param.item); });

// A release before the work is done keeps the progress and sends the item home.
struct ReleaseCase {
    // One item on one zone. `progress` is the path of the part whose opacity is tracked, and
    // `shelf` the picture that stands in for the item when it is at rest.
    Step step;
    const char* item;
    const char* shelf;
    const char* zone;
    std::string progress;
    int start;
    int change;
    engine::Vec2 home;
};
void PrintTo(const ReleaseCase& c, std::ostream* os)
{
    *os << c.item << " on " << c.zone;
}
class Releases : public Bathroom, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(Releases, KeepTheProgressAndSendTheItemHome)
{
    const ReleaseCase c = GetParam();
    playUntil(c.step);
    clearTrace();
    rub(c.item, c.zone, 50); // the move onto the zone and 50 more
    // 51 moves reach 51 for soap and 204 for drops, far from completing the step, so lifting the
    // finger counts as an early release.
    const int reached = c.start + c.change * 51;
    EXPECT_EQ(opacity(c.progress), reached);
    EXPECT_EQ(count(kCommonPick), 1);
    EXPECT_TRUE(saw("effects-stop"));
    for (const char* pointer : {"handP1", "handP2", "handPFace"})
        EXPECT_FALSE(visible(pointer)) << pointer;
    EXPECT_TRUE(visible(c.item)) << "still easing home";
    // The way home takes 0.5 s; only at its end is the item hidden and the shelf picture shown.
    wait(0.5 + kFrame);
    expectNear(node(c.item)->getPosition(), c.home);
    EXPECT_FALSE(visible(c.item));
    EXPECT_TRUE(visible(c.shelf));
    EXPECT_EQ(opacity(c.progress), reached) << "nothing undone";

    rub(c.item, c.zone, 9); // and the child carries on from there
    // rub makes one move more than its count, so 10 are added: soap goes from 51 to 61, drops from
    // 204 to 194.
    EXPECT_EQ(opacity(c.progress), reached + c.change * 10);
}

INSTANTIATE_TEST_SUITE_P(
    Bathroom, Releases,
    ::testing::Values(
        ReleaseCase{ArmSoap, "soapW", "grid/soap", "rect1", kLeftArm + "soap1", 0, +1, {51.85f, 715.51f}},
        ReleaseCase{
            ArmTowel, "towelW", "grid/towel", "rect2", kRightArm + "handDrop2", 255, -1, {76.2f, 472.94f}},
        ReleaseCase{FaceSoap, "soapW", "grid/soap", "rectFace", kFace + "faceSoap", 0, +1, {51.85f, 715.51f}},
        ReleaseCase{
            FaceTowel, "towelW", "grid/towel", "rectFace", kFace + "faceDrop", 255, -1, {76.2f, 472.94f}}),
    [](const auto& p) { return std::string(p.param.item) + "_" + p.param.zone; });

TEST_F(Bathroom, AnItemPickedUpAgainWhileEasingHomeStaysInTheHand)
{
    playUntil(ArmSoap);
    rub("soapW", "rect1", 10);
    // Less than the 0.5 s the way home takes, so the soap is still moving. centre() reads its
    // current place, which puts the finger on it.
    wait(0.2);
    Driver::down(centre("soapW")); // caught on its way home
    Driver::move(centre("rect1"));
    // Long enough for the first move home to have ended. Had it not been cancelled by the new
    // touch, the soap would now be hidden and the shelf picture back.
    wait(0.5);
    EXPECT_TRUE(visible("soapW"));
    EXPECT_FALSE(visible("grid/soap"));
    expectNear(node("soapW")->getPosition(), centre("rect1")); // the finger holds it, not the move home
    Driver::up(centre("rect1"));
}

TEST_F(Bathroom, ReleasingTheSoapRightAfterTheArmTowelCancelsTheTowelsReturnToTheShelf)
{
    playUntil(ArmTowel);
    rub("towelW", "rect1", 260);
    wait(0.6);
    rub("towelW", "rect2", 260); // done: the face soap opens at once
    wait(0.2);
    rub("soapW", "rectFace", 5); // released while the towel's sequence is pending
    // Runs past both the soap's 0.5 s way home and the 2 s that play() allows for the towel, so
    // whatever was still going to happen has happened.
    wait(2.5);
    // The towel lies at its home place, but the swap with the shelf picture did not run. The soap,
    // released normally, did swap.
    EXPECT_TRUE(visible("towelW"));
    expectNear(node("towelW")->getPosition(), {76.2f, 472.94f});
    EXPECT_FALSE(visible("grid/towel"));
    EXPECT_TRUE(visible("grid/soap"));
}

// A second tap on a target while its step's sequence runs does nothing.
struct SecondTap {
    Step step;
    const char* target;
    // Must be an event that a single tap logs exactly once. The flush uses its sound for this, as
    // its flashW animation plays twice by itself.
    std::string once; // what the first tap started
    double sequence;  // seconds until the next step opens
};
void PrintTo(const SecondTap& c, std::ostream* os)
{
    *os << c.target;
}
class SecondTaps : public Bathroom, public ::testing::WithParamInterface<SecondTap> {};

TEST_P(SecondTaps, AreIgnored)
{
    const SecondTap c = GetParam();
    playUntil(c.step);
    clearTrace();
    tap(c.target);
    // Shorter than the shortest sequence, 2 s for the tap, so the second touch always falls inside
    // the running one.
    wait(0.5);
    tap(c.target);
    // Waits the full sequence again from the second tap, so an event it had started late in the
    // sequence would still be counted.
    wait(c.sequence);
    EXPECT_EQ(count(c.once), 1) << c.target;
}

INSTANTIATE_TEST_SUITE_P(
    Bathroom, SecondTaps,
    ::testing::Values(SecondTap{Toilet, "rect", anim("part1", "girlSitOnCumond"), 5},
                      SecondTap{Flush, "cumondButton", effect("sounds/scene1/toilet flush out.mp3"), 6},
                      SecondTap{Tap, "rect3", anim("girl", "handWash"), 2},
                      SecondTap{Shower, "showerRect", anim("2ndPart", "shower2W"), 3},
                      SecondTap{Paste, "tube", anim("2ndPart", "toothBrushW"), 2.67},
                      // hidden at the tap, but its box still lies under the finger
                      SecondTap{Brush, "toothBrush", anim("girl", "toothBrush", true), 5},
                      SecondTap{Glass, "glass", anim("2ndPart", "glassW"), 6}),
    [](const auto& p) { return std::string(p.param.target); });

TEST_F(Bathroom, HomeInTheMiddleOfAStepStopsItsPendingCallbacks)
{
    // Waits only for the toilet step to open; nothing has been played yet.
    playUntil(Toilet);
    tap("rect");
    // The first delayed events of this step come 1 s after the tap, so they are all still pending
    // when home is tapped.
    wait(0.5);
    clearTrace();
    tap("home");
    // Goes beyond the step's last event at 5 s, so a callback that survived the change of scene
    // would be in the trace.
    wait(6);
    EXPECT_FALSE(saw(effect("sounds/scene1/mood on_Bath_Touch.mp3")));
    EXPECT_FALSE(saw(anim("part1", "indi1", true)));
    EXPECT_EQ(runningClass(), "GamePlaySceneSelection");
}

} // namespace
