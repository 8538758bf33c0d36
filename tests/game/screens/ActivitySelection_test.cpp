// The selection screen: its seven places, the home button, the banner check and its touch rules.

#include "game/support/GameHarness.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/storage/SettingsStore.h"
#include "game/screens/ActivitySelection.h"

#include <string>
#include <vector>

namespace {

// The whole trace line is compared, so the order and spelling of the JSON fields count as well.
const std::string kHideAd = R"(host-out {"calling_method_name":"hideAd"})";
const std::string kSelectionSound = effect("sounds/selection.mp3");

// Puts the selection on screen directly, without a walk through the menu, and clears the trace
// afterwards. What a test counts is therefore its own doing, and the first "hideAd" of the screen
// shown here is already gone from the trace.
class Selection : public GameHarness {
protected:
    void SetUp() override
    {
        GameHarness::SetUp();
        show<ActivitySelection>();
        clearTrace();
    }
    // A node of another type gives null here, and the callers dereference the result without a
    // check, so pass only the names of particle nodes.
    engine::ParticleSystem* particle(const std::string& name)
    {
        return dynamic_cast<engine::ParticleSystem*>(node(name));
    }
};

// One row of the table below: the node to tap, the class that must be running afterwards, and
// whether the press silences the effects and plays a sound.
struct Place {
    const char* button;
    const char* activity;
    bool silencesAndPlaysSound;
};
// GoogleTest finds this by argument lookup and prints the button's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const Place& c, std::ostream* os)
{
    *os << c.button;
}

class SelectionPlaces : public Selection, public ::testing::WithParamInterface<Place> {};

TEST_P(SelectionPlaces, EachPlaceStartsItsActivityAndOnlyTheFirstThreePlayTheSelectionSound)
{
    const Place place = GetParam();
    tap(place.button);
    // The empty list is a strict demand: the last four places may not even send "effects-stop".
    const auto expected = place.silencesAndPlaysSound
                              ? std::vector<std::string>{"effects-stop", kSelectionSound}
                              : std::vector<std::string>{};
    EXPECT_EQ(eventsSince(0, "effect"), expected)
        << "running effects are silenced before the selection sound";

    waitForEntered(place.activity, 1.0);
    EXPECT_EQ(runningClass(), place.activity);
    // Read before the tap on "home", which brings a scene change of its own.
    EXPECT_EQ(count("scene *"), 1) << "one press, one scene change";

    tap("home"); // the activity's own home button: the new screen takes touches
    waitForEntered("GamePlaySceneSelection", 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    AllSeven, SelectionPlaces,
    ::testing::Values(Place{"home0", "GamePlayScene1st", true}, Place{"home1", "GamePlayScene2nd", true},
                      Place{"home2", "GamePlayScene3rd", true}, Place{"home3", "GamePlayScene4th", false},
                      Place{"home4", "GamePlayScene5th", false}, Place{"home5", "GamePlayScene6th", false},
                      Place{"home6", "GamePlayScene7th", false}),
    [](const auto& p) { return std::string(p.param.button); });

TEST_F(Selection, HomeGoesBackToTheMainMenuWithTheSelectionSound)
{
    tap("home");
    EXPECT_TRUE(saw(kSelectionSound));
    waitForEntered("MainMenu", 1.0);
    EXPECT_EQ(runningClass(), "MainMenu");
    // The tap on "home" left effect events behind that would satisfy the wildcard below, so they
    // are dropped first.
    clearTrace();
    tap("play"); // the menu takes touches
    EXPECT_TRUE(saw("effect *"));
}

// The home button (33, 886) and the sound button (33, 820) overlap by 6 points; each takes the
// touches on its own side of the line halfway between them (y = 853).
TEST_F(Selection, HomeAndSoundButtonsSplitTheirOverlapAtTheMidline)
{
    // The overlap runs from y = 850 to 856. 855 and 851 lie inside it, two points either side of
    // the line; 900 and 800 lie outside it, where only one button can answer.
    const struct {
        engine::Vec2 at;
        bool home;
    } taps[] = {{{33, 855}, true}, {{33, 851}, false}, {{33, 900}, true}, {{33, 800}, false}};
    for (const auto& t : taps) {
        shutdown(); // each tap on a fresh game: the one before may have left the screen
        boot();
        show<ActivitySelection>();
        clearTrace();
        tap(t.at);
        wait(0.1);
        // Both outcomes are checked for each tap, so a touch taken by both buttons fails just as
        // one taken by neither does.
        EXPECT_EQ(saw("scene MainMenu"), t.home) << t.at.y;
        EXPECT_EQ(saw("set soundState *"), !t.home) << t.at.y;
    }
}

TEST_F(Selection, ASecondTouchDuringTheFadeReachesNothing)
{
    // Taken before the fade starts, so that the second tap is a bare position and needs no node
    // lookup during the transition. "home0" plays the selection sound and "home3" does not, so
    // silence shows that the second touch was not heard.
    const engine::Vec2 firstPlace = centre("home0");
    tap("home3");
    wait(0.1); // the fade is running; the listeners are gone
    tap(firstPlace);
    waitForEntered("GamePlayScene4th", 1.0);
    EXPECT_EQ(count("scene *"), 1);
    EXPECT_FALSE(saw(kSelectionSound));
}

TEST_F(Selection, HideAdGoesOutTwicePerVisitAtCreationAndAtTheFirstTickThenNeverAgain)
{
    clearTrace();
    const double created = now();
    show<ActivitySelection>(); // a new visit
    wait(5);
    ASSERT_EQ(count(kHideAd), 2);
    // The scale flag is written once with each of the two messages.
    EXPECT_EQ(count("set scaleY false"), 2);
    // The lookup finds the first event after the given time, so it starts a second early to
    // include one stamped exactly at creation. Passing `first` then yields the second message.
    const double first = timeOf(kHideAd, created - 1);
    EXPECT_NEAR(first, created, 1e-6) << "at creation";
    EXPECT_NEAR(timeOf(kHideAd, first), created + 0.2, kWithinFrame) << "at the first tick";
}

TEST_F(Selection, TheBannerCheckStretchesTheScreenBack)
{
    show<ActivitySelection>();
    engine::Node* layer = runningLayer();
    layer->setScaleY(0.8f); // as if something had squeezed it after creation
    // Long enough for the first tick at 0.2 s, which does the stretching.
    wait(0.3);
    EXPECT_FLOAT_EQ(layer->getScaleY(), 1.0f);
}

TEST_F(Selection, ATouchOutsideEveryButtonIsClaimedAndOnlyMovesTheParticles)
{
    const engine::Vec2 empty{600, 40};
    headless::Driver::down(empty);
    EXPECT_TRUE(particle("clickParticle")->isActive());
    headless::Driver::move({560, 90});
    // The particle's new position is the evidence that the press was claimed and its drag
    // followed.
    EXPECT_EQ(particle("trailParticle")->getPosition(), (engine::Vec2{560, 90}))
        << "the move reached the screen";
    headless::Driver::up({560, 90});
    wait(1);
    EXPECT_EQ(runningClass(), "GamePlaySceneSelection");
    EXPECT_FALSE(saw("effect *"));
    EXPECT_FALSE(saw("scene *"));
}

TEST_F(Selection, EveryPlaceIsAFingerWideAndClearOfTheOthersAndOfTheTwoButtons)
{
    std::vector<engine::Rect> boxes;
    for (int i = 0; i < ActivitySelection::kActivities; ++i)
        boxes.push_back(headless::Driver::worldBox(node("home" + std::to_string(i))));
    for (const engine::Rect& box : boxes) {
        EXPECT_GE(box.size.width, 70);
        EXPECT_GE(box.size.height, 70);
    }
    const engine::Rect home = headless::Driver::worldBox(node("home"));
    EXPECT_NEAR(home.midX(), 33, 1e-3);
    EXPECT_NEAR(home.midY(), 886, 1e-3);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_FALSE(boxes[i].intersectsRect(home)) << "home" << i;
        // Only the centre of the sound button is tested here, not its whole box.
        EXPECT_FALSE(boxes[i].containsPoint({33, 820})) << "home" << i << " covers the sound button";
        // Starting at i + 1 compares each pair once and no box with itself.
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].intersectsRect(boxes[j])) << "home" << i << " and home" << j;
    }
}

TEST_F(Selection, TheIdleLoopPlaysOnceTheScreenHasEntered)
{
    clearTrace();
    // Shown again because the fixture cleared the trace after the first showing, and the loop's
    // start went with it.
    show<ActivitySelection>();
    EXPECT_TRUE(saw(anim("root", "ani0", kLoop)));
}

} // namespace
