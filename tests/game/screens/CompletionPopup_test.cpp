// The activity-complete popup: its celebration delays, its two buttons and its touch rules.

#include "game/support/GameHarness.h"

#include "game/activities/ActivityFrame.h"
#include "game/factory/ScreenFactory.h"
#include "game/screens/CompletionPopup.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

const std::string kSelectionSound = effect("sounds/selection.mp3");
// Paths from the screen's root down to the two buttons; the panel "bg" is their parent, so they
// grow and move with it.
const char* const kPopupHome = "black/bg/home";
const char* const kPopupReplay = "black/bg/replay";

// The celebration before the buttons take touches: 0.83 s at the end of an activity, 1.67 s at
// the end of the last one.
struct Ending {
    // One way for an activity to end: the number that picks its scene, the class expected to run,
    // and the delay in seconds from the hand-over until the buttons answer.
    int level;
    const char* cls;
    double buttonsAfter;
};
void PrintTo(const Ending& c, std::ostream* os)
{
    *os << c.cls;
}
constexpr double kLevelEnd = 0.83;
constexpr double kGameEnd = 1.67;

// The cases differ only in their Ending. Time is measured from the hand-over, not from the start
// of the test, because showing the activity may take time of its own.
class Popup : public GameHarness, public ::testing::WithParamInterface<Ending> {
protected:
    // An activity at its last step: the popup over it, the trace starting at the hand-over.
    CompletionPopup* handOver(int level)
    {
        show(activityScene(level));
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // and null returned; callers that use the popup assert on it.
        auto* frame = runningScreen<ActivityFrame>();
        EXPECT_NE(frame, nullptr);
        if (!frame)
            return nullptr;
        // Cleared before the hand-over, so that what the popup plays in its very first moment is
        // still in the trace.
        clearTrace();
        start_ = now();
        frame->handOverToPopup();
        return frame->popup();
    }
    // Waits until `seconds` after the hand-over.
    void waitUntil(double seconds) { wait(seconds - (now() - start_)); }
    // The clock at the hand-over, which waitUntil() subtracts. It is set by handOver(), so that
    // must come first.
    double start_ = 0;
};

TEST_P(Popup, TouchesDuringTheCelebrationDoNothingThenHomeLeadsToTheSelection)
{
    const Ending e = GetParam();
    CompletionPopup* popup = handOver(e.level);
    ASSERT_NE(popup, nullptr);
    // A count to compare with, so the test does not depend on whether the hand-over itself plays
    // this sound.
    const int soundsBefore = count(kSelectionSound);

    // Two frames short of the delay, so both taps surely fall within the celebration.
    waitUntil(e.buttonsAfter - 2 * kFrame);
    EXPECT_FALSE(popup->buttonsActive());
    tap(kPopupHome);
    tap(kPopupReplay);
    EXPECT_EQ(count(kSelectionSound), soundsBefore) << "no sound during the celebration";
    // Carries the clock past the delay. The activity must still be running, which shows that the
    // early taps were dropped and not kept for later.
    wait(0.6);
    EXPECT_EQ(runningClass(), e.cls);

    EXPECT_TRUE(popup->buttonsActive());
    tap(kPopupHome);
    EXPECT_EQ(count(kSelectionSound), soundsBefore + 1);
    waitForEntered("GamePlaySceneSelection", 1.0);
}

TEST_P(Popup, ReplayRestartsTheSameActivity)
{
    const Ending e = GetParam();
    ASSERT_NE(handOver(e.level), nullptr);
    waitUntil(e.buttonsAfter + kFrame);
    tap(kPopupReplay);
    waitForEntered(e.cls, 1.0);
    // The trace began at the hand-over, so the activity's first showing is not in this count.
    EXPECT_EQ(count(std::string("scene ") + e.cls), 1) << "a fresh screen of the same activity";
    EXPECT_EQ(count("scene *"), 1);
}

TEST_P(Popup, TheButtonsComeAliveInTheFrameTheCelebrationEnds)
{
    const Ending e = GetParam();
    CompletionPopup* popup = handOver(e.level);
    ASSERT_NE(popup, nullptr);
    // The first frame at or after the delay, counted from the hand-over.
    const int due = static_cast<int>(std::ceil(e.buttonsAfter / kFrame - 1e-6));
    // Stops one frame early; the single frame waited below must then be the one that switches the
    // buttons on.
    wait((due - 1) * kFrame);
    EXPECT_FALSE(popup->buttonsActive()) << "a frame before " << e.buttonsAfter << " s";
    tap(kPopupReplay);
    EXPECT_FALSE(saw(kSelectionSound)) << "a touch then is not heard";
    wait(kFrame);
    EXPECT_TRUE(popup->buttonsActive()) << "at " << e.buttonsAfter << " s";
}

// The panel grows out of nothing under a darkening shade: no frame shows it whole before it
// pops in, in either form.
TEST_P(Popup, ThePanelPopsInFromNothingWithoutAFlash)
{
    const Ending e = GetParam();
    ASSERT_NE(handOver(e.level), nullptr);
    engine::Node* bg = node("black/bg");
    engine::Node* shade = node("black/shade");
    // Read before any frame has passed, since a panel drawn at full size even once would be seen
    // as a flash.
    float lastScale = bg->getScaleX();
    int lastShade = shade->getOpacity();
    EXPECT_LE(lastScale, 0.05f) << "the panel is not there before its animation starts";
    EXPECT_LE(lastShade, 20);
    float largest = lastScale;
    // Sampled frame by frame and half a second beyond the delay, so that the settling of the panel
    // is covered too.
    for (double t = 0; t < e.buttonsAfter + 0.5; t += kFrame) {
        wait(kFrame);
        // The panel may swing a little past its size and come back, so a loss of up to 0.05 a
        // frame is allowed. The shade gets no such margin: it may only darken or stay.
        EXPECT_GE(bg->getScaleX(), lastScale - 0.05f) << "the panel shrank at " << t << " s";
        EXPECT_GE(shade->getOpacity(), lastShade) << "the shade lightened at " << t << " s";
        lastScale = bg->getScaleX();
        lastShade = shade->getOpacity();
        largest = std::max(largest, lastScale);
    }
    EXPECT_FLOAT_EQ(lastScale, 1.0f) << "it comes to rest at its size";
    EXPECT_GE(largest, 1.0f);
    EXPECT_GT(lastShade, 100) << "the activity below is dimmed";
}

// Two activities with the short ending and the one with the long ending. The class names become
// test names, so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(LevelAndGameEnd, Popup,
                         ::testing::Values(Ending{1, "GamePlayScene1st", kLevelEnd},
                                           Ending{4, "GamePlayScene4th", kLevelEnd},
                                           Ending{7, "GamePlayScene7th", kGameEnd}),
                         [](const auto& p) { return std::string(p.param.cls); });

// GoogleTest does not let TEST_F and TEST_P share a suite name, so the tests without a parameter
// get a class of their own. They must not call GetParam(), which has no value here.
class PopupOver : public Popup {};

TEST_F(PopupOver, TheLevelEndPlaysTheCompletionSoundAndAni1TheGameEndOnlyAni2)
{
    handOver(3);
    wait(kFrame);
    EXPECT_EQ(count(effect("sounds/completion.mp3")), 1);
    EXPECT_TRUE(saw(anim("root", "ani1")));

    // This second hand-over clears the trace, so the absence checked below concerns the seventh
    // activity alone.
    handOver(7);
    wait(kFrame);
    EXPECT_FALSE(saw(effect("sounds/completion.mp3")));
    EXPECT_TRUE(saw(anim("root", "ani2")));
}

TEST_F(PopupOver, ATouchOutsideBothButtonsOnlyPlaysTheSelectionSound)
{
    ASSERT_NE(handOver(2), nullptr);
    // Past the 0.83 s celebration, after which touches count. Clearing the trace then removes the
    // effects of the hand-over, and the exact comparison below sees the tap alone.
    wait(1);
    clearTrace();
    tap(engine::Vec2{320, 620}); // on the panel, away from both buttons
    EXPECT_EQ(eventsSince(0, "effect"), (std::vector<std::string>{"effects-stop", kSelectionSound}));
    wait(1);
    EXPECT_FALSE(saw("scene *"));
    EXPECT_EQ(runningClass(), "GamePlayScene2nd");
}

TEST_F(PopupOver, TheActivityBelowSeesTheSameTouchAndRestartsItsClickParticle)
{
    ASSERT_NE(handOver(6), nullptr);
    auto* frame = runningScreen<ActivityFrame>();
    ASSERT_NE(frame, nullptr);
    wait(1);
    headless::Driver::down({320, 620});
    // The popup lets the press through to the screen beneath it, and the particle must jump to the
    // point touched.
    EXPECT_TRUE(frame->clickParticle()->isActive());
    EXPECT_EQ(frame->clickParticle()->getPosition(), (engine::Vec2{320, 620}));
    headless::Driver::up({320, 620});
}

TEST_F(PopupOver, TheButtonsLieApartAndAreBigEnoughForAFinger)
{
    ASSERT_NE(handOver(1), nullptr);
    // The panel grows from nothing, so boxes measured any earlier would be too small.
    wait(1);
    const engine::Rect home = headless::Driver::worldBox(node(kPopupHome));
    const engine::Rect replay = headless::Driver::worldBox(node(kPopupReplay));
    EXPECT_FALSE(home.intersectsRect(replay));
    for (const engine::Rect& r : {home, replay}) {
        EXPECT_GE(r.size.width, 70);
        EXPECT_GE(r.size.height, 70);
    }
}

TEST_F(PopupOver, RunSceneNumberStartsOneToSevenAndIgnoresAnythingElse)
{
    CompletionPopup* popup = handOver(5);
    ASSERT_NE(popup, nullptr);
    // The neighbours on both sides of the valid range and a negative number. The trace is not
    // cleared between them, so a scene started by one would also fail the next.
    for (const int n : {0, 8, -1}) {
        popup->runSceneNumber(n);
        wait(1);
        EXPECT_FALSE(saw("scene *")) << n;
        EXPECT_EQ(runningClass(), "GamePlayScene5th");
    }
    // A number other than the running activity's, so that arriving there cannot be mistaken for
    // having stayed.
    popup->runSceneNumber(7);
    waitForEntered("GamePlayScene7th", 1.0);
}

} // namespace
