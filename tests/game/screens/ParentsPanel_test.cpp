// The parents' panel behind the gate: the sound switch silences music and effects (and the
// menu's music button shows it), the gate switch is stored and lasts past a restart, the privacy
// policy and the store open from it, it closes four ways and leaves the menu as it was, and
// nothing under it takes a touch.

#include "game/support/GameHarness.h"
#include "game/support/GateAnswer.h"

#include "engine/platform/Url.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "game/screens/MainMenu.h"

#include <string>
#include <vector>

namespace {

constexpr double kIdle = 30; // the panel closes itself after this long without a touch

engine::SettingsStore& settings()
{
    return engine::SettingsStore::instance();
}

// The layout test takes its boxes and failure names from this list, and the sweep in the last test
// leaves these areas out. A button added to the panel but not here would be pressed by that sweep.
const char* const kButtons[] = {"parentsSound", "parentsGate", "parentsPrivacy",
                                "parentsStore", "parentsDone", "parentsClose"};

// Each test starts with the panel open over the main menu. Addresses the game wants opened go into
// a list instead of to the platform, so a test can compare them.
class Panel : public GameHarness {
protected:
    void SetUp() override
    {
        GameHarness::SetUp();
        engine::setUrlOpener([this](const std::string& url) { opened.push_back(url); });
        waitForEntered("MainMenu");
        wait(4);
        openPanel();
    }
    void TearDown() override
    {
        // The opener holds a pointer to this fixture, so it is removed before the fixture goes
        // away.
        engine::setUrlOpener(nullptr);
        GameHarness::TearDown();
    }
    // Works with the gate on or off: a question is answered from the trace, and without one the
    // tap leads straight to the panel. A failed assertion here leaves only this helper, so a test
    // body that calls it carries on.
    void openPanel()
    {
        tap("more");
        if (gate::shown())
            gate::typeAndConfirm(std::to_string(gate::lastAsked(lines())->answer));
        ASSERT_TRUE(gate::panelShown());
        wait(0.5); // it has popped in
    }
    // Gives an empty string for a node that is not a sprite, so a comparison with a picture name
    // fails instead of crashing.
    std::string pictureOf(const std::string& path)
    {
        auto* sprite = dynamic_cast<engine::Sprite*>(node(path));
        return sprite ? sprite->picture() : "";
    }
    // The setting parentGate lacks the s of this filter, so its "set" line is not among the
    // results and tests can compare the whole list.
    std::vector<std::string> panelLines(double since) const { return eventsSince(since, "parents"); }
    // The picture of the main menu's music button.
    std::string menuSoundPicture()
    {
        // The menu is looked up as the running scene's first child, which also works while the
        // panel is open over it.
        auto* menu = dynamic_cast<MainMenu*>(
            engine::Director::instance().getRunningScene()->getChildren().at(0).get());
        if (!menu || !menu->soundItem())
            return "";
        return static_cast<engine::Sprite*>(menu->soundItem()->normalImage())->picture();
    }

    std::vector<std::string> opened;
};

TEST_F(Panel, ItsButtonsAreBigApartAndOnTheScreen)
{
    std::vector<engine::Rect> boxes;
    for (const char* button : kButtons)
        boxes.push_back(headless::Driver::worldBox(node(button)));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_GE(boxes[i].size.width, 70) << kButtons[i];
        EXPECT_GE(boxes[i].size.height, 70) << kButtons[i];
        // Two opposite corners inside an upright rectangle mean that the whole box is inside.
        EXPECT_TRUE(engine::Rect(0, 0, 640, 960).containsPoint({boxes[i].minX(), boxes[i].minY()}) &&
                    engine::Rect(0, 0, 640, 960).containsPoint({boxes[i].maxX(), boxes[i].maxY()}))
            << kButtons[i];
        // Starting at i + 1 compares each pair once and no box with itself: six buttons give 15
        // pairs.
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].intersectsRect(boxes[j])) << kButtons[i] << " and " << kButtons[j];
    }
}

TEST_F(Panel, TheSoundSwitchSilencesMusicAndEffectsAndTheMenusButtonShowsIt)
{
    ASSERT_EQ(pictureOf("parentsSound"), "parents/switchOn.png");
    const double off = now();
    tap("parentsSound");
    EXPECT_EQ(panelLines(off), std::vector<std::string>{"parents sound off"});
    EXPECT_EQ(pictureOf("parentsSound"), "parents/switchOff.png");
    // The fallback is the opposite of the expected value, so a setting that was never written
    // fails the check.
    EXPECT_FALSE(settings().getBool("soundState", true));
    EXPECT_FALSE(settings().getBool("effectState", true));
    EXPECT_EQ(eventsSince(off, "music-volume"), std::vector<std::string>{"music-volume 0"});
    // The switch takes effect before its own click would sound: switching off is silent, while
    // switching on below plays the selection sound.
    EXPECT_EQ(eventsSince(off, "effect "), std::vector<std::string>{}) << "its own click is not heard either";

    // Back on the menu: no sound from anything, and the music button shows it off.
    tap("parentsDone");
    wait(1);
    EXPECT_EQ(menuSoundPicture(), "soundOff.png");
    tap("more");
    // The window opens a microsecond before the present, so it takes in events stamped with the
    // current time despite rounding.
    EXPECT_EQ(eventsSince(now() - 1e-6, "effect "), std::vector<std::string>{}) << "the gate is silent too";
    // Closes the gate opened just above, so that openPanel can start again from the menu.
    key(dayloop::HostKey::Back);
    wait(1);

    openPanel();
    const double on = now();
    tap("parentsSound");
    EXPECT_EQ(panelLines(on), std::vector<std::string>{"parents sound on"});
    EXPECT_TRUE(settings().getBool("soundState", false));
    EXPECT_TRUE(settings().getBool("effectState", false));
    EXPECT_EQ(eventsSince(on, "music-volume"), std::vector<std::string>{"music-volume 1"});
    EXPECT_EQ(eventsSince(on, "effect "), std::vector<std::string>{effect("sounds/selection.mp3")});
    EXPECT_EQ(menuSoundPicture(), "soundOn.png");
}

TEST_F(Panel, TheGateSwitchIsStoredAndLastsPastARestart)
{
    const double off = now();
    tap("parentsGate");
    EXPECT_EQ(panelLines(off), std::vector<std::string>{"parents gate off"});
    EXPECT_EQ(pictureOf("parentsGate"), "parents/switchOff.png");
    EXPECT_TRUE(saw("set parentGate false"));

    // A new start keeps it (the launch screen resets the run's settings, not this one).
    key(dayloop::HostKey::Back);
    // The stored data has to survive this boot, or the value read below would not be the one the
    // switch wrote.
    boot(std::nullopt, /*freshData=*/false);
    waitForEntered("MainMenu");
    wait(4);
    EXPECT_FALSE(settings().getBool("parentGate", true));
    // Tapped directly because openPanel would answer a question if one came up, and so hide that
    // the gate was still on.
    tap("more");
    EXPECT_FALSE(gate::shown());
    ASSERT_TRUE(gate::panelShown()) << "no question while it is off";
    EXPECT_EQ(pictureOf("parentsGate"), "parents/switchOff.png");

    tap("parentsGate");
    EXPECT_TRUE(settings().getBool("parentGate", false));
    tap("parentsClose");
    wait(1);
    tap("more");
    EXPECT_TRUE(gate::shown()) << "on again: the question comes back";
}

struct LinkButton {
    const char* name;
    const char* button;
    std::string line;
    std::string url;
};
// GoogleTest finds this by the argument's type and prints the case's name in its messages instead
// of raw bytes.
void PrintTo(const LinkButton& c, std::ostream* os)
{
    *os << c.name;
}

// Panel is already a test class, so only the parameter interface is added; TestWithParam would
// bring in a second test base.
class PanelLink : public Panel, public ::testing::WithParamInterface<LinkButton> {};

TEST_P(PanelLink, OpensItsLinkEachTimeAndThePanelStays)
{
    const LinkButton& link = GetParam();
    const double start = now();
    tap(link.button);
    // The second tap shows that the first neither closed the panel nor used up the button.
    tap(link.button);
    EXPECT_EQ(opened, (std::vector<std::string>{link.url, link.url}));
    EXPECT_EQ(eventsSince(start, link.line),
              (std::vector<std::string>{link.line + " " + link.url, link.line + " " + link.url}));
    EXPECT_TRUE(gate::panelShown()) << "for the grown-up's return";
}

INSTANTIATE_TEST_SUITE_P(Links, PanelLink,
                         ::testing::Values(LinkButton{"Privacy", "parentsPrivacy", "privacy-link",
                                                      "privacy/policy.html"},
                                           LinkButton{"Store", "parentsStore", "store-link",
                                                      "market://search?q=pub%3APomo%20Varn"}),
                         [](const auto& p) { return std::string(p.param.name); });

enum class Close { Done, Cross, BackKey, Idle };

struct Closing {
    const char* name;
    Close how;
    std::string line;
};
void PrintTo(const Closing& c, std::ostream* os)
{
    *os << c.name;
}

class PanelClose : public Panel, public ::testing::WithParamInterface<Closing> {};

TEST_P(PanelClose, LeavesTheMenuAsItWas)
{
    const double start = now();
    switch (GetParam().how) {
    case Close::Done:
        tap("parentsDone");
        break;
    case Close::Cross:
        tap("parentsClose");
        break;
    case Close::BackKey:
        key(dayloop::HostKey::Back);
        break;
    case Close::Idle:
        // The touch restarts the idle time, so the 30 seconds are counted from here: one frame
        // short of them the panel is up, and one frame later it is gone.
        tap(engine::Vec2{320, 900}); // a touch on the panel keeps it up
        wait(kIdle - kFrame);
        EXPECT_TRUE(gate::panelShown()) << "up until it has been left alone for " << kIdle << " s";
        wait(kFrame);
        break;
    }
    EXPECT_FALSE(gate::panelShown());
    // Comparing the whole list also fails if the panel reports its closing twice.
    EXPECT_EQ(panelLines(start), std::vector<std::string>{GetParam().line});
    wait(1);
    EXPECT_FALSE(saw(anim("exitMenu", "exitIn"))) << "the back key was the panel's alone";
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(runningClass(), "MainMenu");
    // Starting a game shows that the menu takes touches again after the panel has gone.
    tap("play");
    waitForEntered("GamePlaySceneSelection", 3);
}

INSTANTIATE_TEST_SUITE_P(Ways, PanelClose,
                         ::testing::Values(Closing{"Done", Close::Done, "parents closed done"},
                                           Closing{"Cross", Close::Cross, "parents closed cross"},
                                           Closing{"BackKey", Close::BackKey, "parents closed back"},
                                           Closing{"Idle", Close::Idle, "parents closed timeout"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Panel, NothingUnderItReactsToATouch)
{
    std::vector<engine::Rect> own;
    for (const char* button : kButtons)
        own.push_back(headless::Driver::worldBox(node(button)));
    wait(1);
    const double start = now();
    // The grid has 27 columns, x from 8 to 632, and 40 rows, y from 8 to 944. An upright control
    // at least 24 wide and high cannot slip between its points.
    for (float x = 8; x < 640; x += 24)
        for (float y = 8; y < 960; y += 24) {
            bool onAButton = false;
            for (const engine::Rect& r : own)
                onAButton = onAButton || r.containsPoint({x, y});
            // The panel's own buttons are skipped because Done or the cross would close it, and
            // the remaining taps would then reach the menu.
            if (!onAButton)
                tap(engine::Vec2{x, y});
        }
    wait(1);
    EXPECT_TRUE(gate::panelShown());
    // Only these beginnings count as a reaction; other events in the trace are let through.
    for (const auto& event : eventsSince(start))
        EXPECT_FALSE(event.starts_with("effect") || event.starts_with("scene ") ||
                     event.starts_with("set ") || event.starts_with("parents ") ||
                     event.starts_with("anim mainAdPort") || event.starts_with("anim exitMenu") ||
                     event.starts_with("store-link") || event.starts_with("privacy-link"))
            << event;
}

} // namespace
