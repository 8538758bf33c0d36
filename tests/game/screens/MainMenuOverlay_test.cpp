// The main menu's overlay: the privacy notice, the exit dialog, their back-key rules, "hideAd",
// the exit with status 0, and that the resting dialog is out of every touch's reach.

#include "game/support/GameHarness.h"

#include "engine/storage/SettingsStore.h"
#include "game/screens/ActivitySelection.h"
#include "game/screens/MainMenu.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kHideAd = R"(host-out {"calling_method_name":"hideAd"})";
// The visible area in design points. onScreen() compares against it, and a box that only partly
// reaches in already counts as on screen.
const engine::Rect kScreen(0, 0, 640, 960);

engine::SettingsStore& settings()
{
    return engine::SettingsStore::instance();
}

// Every test starts in an entered menu whose overlay has done its delayed start-up. That matters
// because the start-up callback opens the touch gate by itself, 4 s after creation, and would
// disturb tests that watch the gate.
class Overlay : public GameHarness {
protected:
    void SetUp() override
    {
        GameHarness::SetUp();
        waitForEntered("MainMenu");
        wait(4); // past the overlay's start-up callback
    }
    // Enters the main menu once more: the new overlay reads "isOnMain" = true.
    void secondVisit()
    {
        show<MainMenu>();
        // Longer than the 4 s start-up of the new overlay, for the same reason as in SetUp().
        wait(4.5);
    }
    void back() { key(dayloop::HostKey::Back); }
    // The gate is a stored setting and not a member of the overlay, so it is read from the store.
    // A missing key reads as closed.
    bool touchOpen() const { return settings().getBool("touchState", false); }
    bool noticeShowing() const { return settings().getBool("isAdShowing", false); }
    engine::Rect box(const std::string& path) { return headless::Driver::worldBox(node(path)); }
    bool onScreen(const std::string& path) { return box(path).intersectsRect(kScreen); }
    void openNotice()
    {
        // The second that follows covers the half second during which the gate is closed and lets
        // the panel slide in.
        tap("privacyBtn");
        wait(1);
    }
    std::string settingsFileText() const
    {
        // Reads the file itself and not the store's memory, so that a value is found only if it
        // was really written out.
        std::ifstream in(settings().filePath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(Overlay, ItsPromotionalPanelsStayHiddenAndTheDialogAndNoticeRestOffScreen)
{
    // Both properties are checked, so that neither a panel made visible nor one faded in goes
    // unnoticed.
    for (const char* hidden : {"ad", "newImg"}) {
        EXPECT_FALSE(node(hidden)->isVisible()) << hidden;
        EXPECT_EQ(node(hidden)->getOpacity(), 0) << hidden;
    }
    EXPECT_TRUE(node("privacyBtn")->isVisible());
    for (const char* away : {"bg/yes", "bg/no", "modal/cross", "modal/btnOk"})
        EXPECT_FALSE(onScreen(away)) << away << " must be out of reach at rest";
}

TEST_F(Overlay, EveryTapTargetOfTheMenuAndItsOverlayIsAtLeast70Points)
{
    // Resting targets off screen are measured as well, since their size does not depend on where
    // they are.
    for (const char* target :
         {"play", "more", "privacyBtn", "modal/cross", "modal/link", "modal/btnOk", "bg/yes", "bg/no"}) {
        const engine::Rect r = box(target);
        EXPECT_GE(r.size.width, 70) << target;
        EXPECT_GE(r.size.height, 70) << target;
    }
}

TEST_F(Overlay, ATouchOnTheButtonOpensTheNoticeAndTheMenuIgnoresTouchesMeanwhile)
{
    const double opened = now();
    tap("privacyBtn");
    // These checks come before any frame passes: the flag, the button, the link and the gate all
    // change within the press itself.
    EXPECT_TRUE(noticeShowing());
    EXPECT_FALSE(node("privacyBtn")->isVisible());
    EXPECT_TRUE(node("modal/link")->isVisible());
    EXPECT_FALSE(touchOpen());
    // The wait is split one frame before its end, so the gate is shown to open at half a second
    // and neither earlier nor later.
    wait(0.5 - kFrame);
    EXPECT_FALSE(touchOpen()) << "closed for the notice's half second";
    wait(kFrame);
    EXPECT_TRUE(touchOpen());
    EXPECT_TRUE(saw(anim("mainAdPort", "policyInComing")));
    EXPECT_TRUE(onScreen("modal/btnOk"));
    EXPECT_TRUE(onScreen("modal/link"));
    // Otherwise a touch meant to close the notice could follow the link.
    for (const char* other : {"modal/btnOk", "modal/cross"})
        EXPECT_FALSE(box("modal/link").intersectsRect(box(other))) << "the link lies apart from " << other;

    // The gate is open again by now, so it is the "isAdShowing" flag alone that keeps the menu
    // from hearing this tap.
    tap("play");
    // "play" changes the scene only 1.5 s after a press, so a shorter wait would miss a tap that
    // was wrongly accepted.
    wait(2);
    EXPECT_EQ(countSince(opened, effect("sounds/playBtn.mp3")), 0);
    EXPECT_EQ(runningClass(), "MainMenu");
}

enum class Close { Cross, Ok, BackKey };

class NoticeClosing : public Overlay, public ::testing::WithParamInterface<Close> {};

TEST_P(NoticeClosing, ClosesTheNoticeAndGivesTheMenuBackHalfASecondLater)
{
    openNotice();
    // Taken before the closing action, so that the count at the end also covers any sound the
    // closing itself might make.
    const double closed = now();
    switch (GetParam()) {
    case Close::Cross:
        tap("modal/cross");
        break;
    case Close::Ok:
        tap("modal/btnOk");
        break;
    case Close::BackKey:
        back();
        break;
    }
    EXPECT_TRUE(saw(anim("mainAdPort", "policyOutGoing")));
    EXPECT_FALSE(node("modal/link")->isVisible());
    EXPECT_FALSE(node("privacyBtn")->isVisible()) << "the notice opens once per visit";
    EXPECT_FALSE(touchOpen());
    // The flag outlives the closing touch by half a second, so that the same touch or a quick
    // second one cannot press a menu button under the vanishing panel.
    EXPECT_TRUE(noticeShowing());
    wait(0.5);
    EXPECT_TRUE(touchOpen());
    EXPECT_FALSE(noticeShowing());
    EXPECT_FALSE(saw(anim("exitMenu", "exitIn"))) << "closing the notice is not the exit dialog";
    // Together with the wait before it this makes one second, after which the panel must have left
    // the screen.
    wait(0.5);
    EXPECT_FALSE(onScreen("modal/btnOk"));

    tap("more");
    // Exactly one: the sound of "more" and none from closing the notice.
    EXPECT_EQ(countSince(closed, effect("sounds/selection.mp3")), 1) << "the menu takes touches again";
}

// Shared by PrintTo() and closeName(), so failure messages and test names agree. The last return
// serves a value outside the enumerators, for which the switch has no case.
const char* nameOf(Close close)
{
    switch (close) {
    case Close::Cross:
        return "TouchOnCross";
    case Close::Ok:
        return "TouchOnOk";
    case Close::BackKey:
        return "FirstBackKey";
    }
    return "Unknown";
}

void PrintTo(Close close, std::ostream* os)
{
    *os << nameOf(close);
}

// GoogleTest accepts only letters, digits and underscores in these names, and each must differ
// from the others.
std::string closeName(const ::testing::TestParamInfo<Close>& info)
{
    return nameOf(info.param);
}

INSTANTIATE_TEST_SUITE_P(Ways, NoticeClosing, ::testing::Values(Close::Cross, Close::Ok, Close::BackKey),
                         closeName);

TEST_F(Overlay, BackKeysBringTheDialogInTakeTheNoticeRuleOnceAndThenTakeTheDialogOut)
{
    // From the second visit on "isOnMain" is true, and taking the dialog out by the back key then
    // sends "hideAd".
    secondVisit();
    // Kept so that the end of the test can show the dialog back at exactly this place and not
    // merely out of sight.
    const engine::Vec2 rest = node("bg")->getPosition();

    const double in = now();
    back();
    EXPECT_TRUE(saw(anim("exitMenu", "exitIn")));
    EXPECT_EQ(countSince(in, kHideAd), 1);
    EXPECT_FALSE(touchOpen());
    EXPECT_FALSE(node("privacyBtn")->isVisible());
    wait(1);
    EXPECT_FALSE(touchOpen()) << "nothing opens the gate while the dialog is up";
    EXPECT_TRUE(onScreen("bg/yes"));
    EXPECT_TRUE(onScreen("bg/no"));
    EXPECT_FALSE(box("bg/yes").intersectsRect(box("bg/no"))) << "the buttons lie apart";
    const engine::Vec2 shown = node("bg")->getPosition();

    // Bringing the dialog in hid the notice's button, so the next back key is a notice close.
    const double second = now();
    // This key only opens the gate after half a second. It moves nothing and sends nothing,
    // although the dialog is up.
    back();
    EXPECT_FALSE(saw(anim("exitMenu", "exitOut")));
    EXPECT_EQ(countSince(second, kHideAd), 0);
    wait(0.5);
    EXPECT_TRUE(touchOpen());
    wait(0.5);
    EXPECT_EQ(node("bg")->getPosition(), shown) << "the dialog stays up";

    const double out = now();
    // The notice rule is used up, so the third key reaches the dialog at last.
    back();
    EXPECT_TRUE(saw(anim("exitMenu", "exitOut")));
    EXPECT_EQ(countSince(out, kHideAd), 1) << "on main";
    wait(1);
    EXPECT_EQ(node("bg")->getPosition(), rest);
    EXPECT_TRUE(touchOpen());
    EXPECT_FALSE(dayloop::Runtime::exitStatus().has_value());
}

// A row of the truth table: whether the menu has been entered before, whether loading is flagged,
// and how many "hideAd" messages must follow.
struct BackOut {
    bool secondVisit;
    bool loading;
    int hideAds;
};

std::string nameOf(const BackOut& c)
{
    return std::string(c.secondVisit ? "OnMain" : "FirstVisit") + (c.loading ? "Loading" : "NotLoading");
}

void PrintTo(const BackOut& c, std::ostream* os)
{
    *os << nameOf(c);
}

class DialogOutByBack : public Overlay, public ::testing::WithParamInterface<BackOut> {};

TEST_P(DialogOutByBack, SendsHideAdOnlyWhenOnMainOrLoading)
{
    const BackOut c = GetParam();
    if (c.secondVisit)
        secondVisit();
    // Set after the possible second visit, so nothing done on entering the menu can overwrite it
    // before the keys arrive.
    settings().setBool("isOnLoading", c.loading);
    back(); // in
    back(); // the notice rule
    wait(1);
    // Bringing the dialog in sends a "hideAd" of its own; measuring from here leaves it out of the
    // count.
    const double out = now();
    back();
    wait(1);
    EXPECT_TRUE(saw(anim("exitMenu", "exitOut")));
    EXPECT_EQ(countSince(out, kHideAd), c.hideAds);
    EXPECT_TRUE(touchOpen());
}

// All four combinations: either flag is enough for one message, both together still send just one,
// and without any there is none.
INSTANTIATE_TEST_SUITE_P(Flags, DialogOutByBack,
                         ::testing::Values(BackOut{false, false, 0}, BackOut{false, true, 1},
                                           BackOut{true, false, 1}, BackOut{true, true, 1}),
                         [](const auto& p) { return nameOf(p.param); });

// The parameter says whether the menu is entered a second time first. Unlike the back key, the
// button sends its message in both cases.
class DialogOutByNo : public Overlay, public ::testing::WithParamInterface<bool> {};

TEST_P(DialogOutByNo, AlwaysSendsHideAdAndGivesTheMenuBack)
{
    if (GetParam())
        secondVisit();
    back();
    wait(1);
    const double out = now();
    // One back key suffices before this: a touch on the button is not held up by the notice rule
    // that takes the second key.
    tap("bg/no");
    EXPECT_EQ(countSince(out, kHideAd), 1);
    EXPECT_TRUE(saw(anim("exitMenu", "exitOut")));
    // The button closes the gate, or leaves it closed, and it opens half a second later while the
    // dialog is on its way out.
    EXPECT_FALSE(touchOpen());
    wait(0.5);
    EXPECT_TRUE(touchOpen());
    wait(1);
    EXPECT_FALSE(onScreen("bg/no"));
    EXPECT_FALSE(dayloop::Runtime::exitStatus().has_value());
}

INSTANTIATE_TEST_SUITE_P(Visits, DialogOutByNo, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "OnMain" : "FirstVisit"; });

TEST_F(Overlay, YesEndsWithStatusZeroAndWhatWasWrittenJustBeforeIsOnDisk)
{
    back();
    wait(1);
    // With no frame in between, only the exit path itself can bring this value to disk.
    settings().setInt("lastWrite", 42); // no frame passes before the exit
    tap("bg/yes");
    // The exit is recorded as an optional status and the test goes on running. It must be known to
    // hold a value before it is dereferenced.
    ASSERT_TRUE(dayloop::Runtime::exitStatus().has_value());
    EXPECT_EQ(*dayloop::Runtime::exitStatus(), 0);
    EXPECT_NE(settingsFileText().find("\"lastWrite\""), std::string::npos) << settingsFileText();
    // Nothing may be left waiting to be written once the status is set.
    EXPECT_FALSE(settings().dirty());
}

// The parameter chooses between a dialog that was never shown and one that has been in and out,
// because the way back could leave it somewhere else than at its start.
class RestingDialog : public Overlay, public ::testing::WithParamInterface<bool> {};

TEST_P(RestingDialog, NoTouchAnywhereOnTheMenuEndsTheProcess)
{
    if (GetParam()) { // once in and out again
        back();
        wait(1);
        tap("bg/no");
        wait(1);
    }
    for (const char* target : {"play", "more", "privacyBtn"})
        EXPECT_FALSE(box("bg/yes").intersectsRect(box(target))) << target;
    // The menu ignores these touches, so all of them go through the overlay's dialog test.
    settings().setBool("isAdShowing", true);
    // A grid of 41 by 61 points, 2501 taps. At steps of 16 any target 70 points wide and high
    // holds at least four grid lines each way, so none can slip through.
    for (float x = 0; x <= 640; x += 16)
        for (float y = 0; y <= 960; y += 16)
            tap(engine::Vec2{x, y});
    EXPECT_FALSE(dayloop::Runtime::exitStatus().has_value());
}

INSTANTIATE_TEST_SUITE_P(Dialog, RestingDialog, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "AfterInAndOut" : "NeverShown"; });

// Not the fixture: the dialog must come in within 4 s of the overlay's creation.
class OverlayEarly : public GameHarness {
protected:
    // The base class waits 4 s too long for this case, so only the entry of the menu is awaited.
    void SetUp() override
    {
        GameHarness::SetUp();
        waitForEntered("MainMenu");
    }
};

TEST_F(OverlayEarly, ADialogBroughtInEarlyGetsTheGateOpenedByTheStartUpCallback)
{
    // The callback counts from the creation of the scene and not from the end of the transition,
    // so this stamp is the right origin.
    const double created = timeOf("scene MainMenu");
    key(dayloop::HostKey::Back);
    // The fallback is the opposite of what is expected, here and in the later checks, so a missing
    // key fails and does not pass by chance.
    EXPECT_FALSE(settings().getBool("touchState", true));
    // What remains of the 4 s, less one frame. If half a second has passed since creation, this
    // waits 3.5 s minus a frame.
    wait(created + 4 - now() - kFrame); // the frame before the callback
    EXPECT_FALSE(settings().getBool("touchState", true));
    wait(kFrame);
    EXPECT_TRUE(settings().getBool("touchState", false))
        << "the start-up callback opens the gate under the dialog";
    const double out = now();
    tap("bg/no");
    // The lookup gives a negative time when nothing is found. It starts slightly before the tap so
    // that an animation stamped at the very same moment is included.
    EXPECT_GE(timeOf(anim("exitMenu", "exitOut"), out - 1e-6), 0) << "the dialog test still runs";
}

struct KeyCase {
    const char* name;
    engine::KeyCode key;
    bool bringsDialog;
};
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class OverlayKeys : public Overlay, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(OverlayKeys, OnlyBackAndBackspaceAreHandled)
{
    // Hands the engine's key code straight to the director. The key() helper takes a host key, and
    // could not send all of these codes separately.
    engine::Director::instance().keyReleased(GetParam().key);
    EXPECT_EQ(saw(anim("exitMenu", "exitIn")), GetParam().bringsDialog);
}

INSTANTIATE_TEST_SUITE_P(Keys, OverlayKeys,
                         ::testing::Values(KeyCase{"Back", engine::KeyCode::Back, true},
                                           KeyCase{"Backspace", engine::KeyCode::Backspace, true},
                                           KeyCase{"Other", engine::KeyCode::Other, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Overlay, ItsKeyListenerGoesWithIt)
{
    show<ActivitySelection>(); // replaces the menu at once, without removing any listener
    wait(1);
    back();
    wait(1);
    // A listener left behind by the old menu would still start the dialog's animation here.
    EXPECT_FALSE(saw(anim("exitMenu", "exitIn")));
    EXPECT_EQ(runningClass(), "GamePlaySceneSelection");
}

} // namespace
