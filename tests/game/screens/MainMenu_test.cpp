// The main menu: music, the intro and idle loops, the play and more buttons, the banner check and
// the store link it opens behind the parent gate.

#include "game/support/GameHarness.h"
#include "game/support/GateAnswer.h"

#include "engine/events/Events.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Url.h"
#include "engine/storage/SettingsStore.h"
#include "engine/support/LogCapture.h"
#include "game/screens/ActivitySelection.h"
#include "game/screens/MainMenu.h"
#include "game/screens/StoreLink.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The form the link must have on the wire: the colon inside the query value is written %3A and the
// space %20.
const std::string kDefaultLink = "market://search?q=pub%3APomo%20Varn";
// Compared as a whole line, so the nesting and the order of the fields count too.
const std::string kBannerRequest =
    R"(host-out {"calling_method_name":"loadAdMobBanner","calling_method_params":{"bundleid":"loadADMob"}})";

engine::SettingsStore& settings()
{
    return engine::SettingsStore::instance();
}

// Starts at the moment the entry transition ends. The trace is left uncleared, because several
// tests look back at what happened when the scene was made.
class MainMenuTest : public GameHarness {
protected:
    void SetUp() override
    {
        GameHarness::SetUp();
        reachMenu();
    }
    void reachMenu()
    {
        waitForEntered("MainMenu");
        // The idle loops are timed from here. The flags and the first banner request belong to the
        // earlier "scene MainMenu" stamp.
        entered = timeOf("entered MainMenu");
    }
    // Times of every event equal to (or, ending in '*', starting with) `event`.
    std::vector<double> timesOf(const std::string& event) const
    {
        std::vector<double> out;
        // Each time found becomes the lower bound of the next search, which excludes the bound
        // itself. A negative time ends the loop, and several events with the same stamp are
        // collected once.
        for (double t = timeOf(event); t >= 0; t = timeOf(event, t))
            out.push_back(t);
        return out;
    }
    // The small step back includes an event stamped exactly at `time`, which the exclusive lookup
    // would pass over.
    bool sawSince(double time, const std::string& event) const { return timeOf(event, time - 1e-6) >= 0; }
    std::size_t listeners() const { return engine::Director::instance().eventDispatcher().listenerCount(); }

    // Negative until reachMenu() has run, like the result of a lookup that found nothing.
    double entered = -1;
};

TEST_F(MainMenuTest, EntryWritesItsFlagsHidesTheBannerAndKeepsTheScreenUnscaled)
{
    const double scene = timeOf("scene MainMenu");
    // All of these must carry the stamp of the scene itself. An event that never came gives a
    // negative time and so fails the same comparison.
    for (const char* event :
         {"set sceneTurn 0", "set bannerAllowed true", "set isAdShowing false", "set isOnMain true",
          R"(host-out {"calling_method_name":"hideAd"})", "music sounds/bg.mp3"})
        EXPECT_NEAR(timeOf(event, scene - 1e-6), scene, 1e-6) << event;
    EXPECT_FLOAT_EQ(node("mainPage")->getParent()->getScaleY(), 1.0f);
}

// Built on the harness and not on the fixture above, which would already stand in the menu: the
// setting has to change while the splash screen is still up.
class MainMenuMusic : public GameHarness, public ::testing::WithParamInterface<bool> {};

TEST_P(MainMenuMusic, EntryRestartsTheTrackOnlyWhileMusicIsOn)
{
    const bool musicOn = GetParam();
    waitForEntered("Splash");
    settings().setBool("soundState", musicOn); // the menu takes its copy when it is made
    waitForEntered("MainMenu");
    const auto music = eventsSince(timeOf("scene MainMenu"), "music");
    std::vector<std::string> startsAndStops;
    // Volume changes are left out, since the test is about starting and stopping. Only the two
    // exact forms are dropped; any other music event stays in and fails the comparison.
    for (const auto& event : music)
        if (event != "music-volume 1" && event != "music-volume 0")
            startsAndStops.push_back(event);
    // With music off even "music-stop" is not expected.
    const std::vector<std::string> expected =
        musicOn ? std::vector<std::string>{"music-stop", "music sounds/bg.mp3"} : std::vector<std::string>{};
    EXPECT_EQ(startsAndStops, expected);
}

INSTANTIATE_TEST_SUITE_P(SoundState, MainMenuMusic, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "On" : "Off"; });

TEST_F(MainMenuTest, TheIntroAndTheIdleLoopsKeepTheirTimes)
{
    // The girl's cycle lasts 8.33 s, so nine seconds show its second start and also the title's
    // repeat.
    wait(9);
    struct Due {
        std::string event;
        double after; // seconds after the entry transition finished
    };
    // Most of the scene starts in steps at 0.5, 1.5 and 4.5 s, while the girl and the kitten begin
    // breathing at 0. The girl then changes her animation at 2.33, 4.33 and 6.33 s.
    const Due dues[] = {
        {effect("sounds/welcome .wav"), 0.5},
        {anim("play", "ani0", kLoop), 0.5},
        {anim("more", "ani0", kLoop), 0.5},
        {anim("title", "ani0"), 0.5},
        {anim("mainPage", "characterCome"), 1.5},
        {anim("title", "ani1"), 1.5},
        {anim("mainPage", "birdsAni", kLoop), 4.5},
        {anim("clouds", "ani0", kLoop), 4.5},
        {anim("bird1", "ani0", kLoop), 4.5},
        {anim("bird2", "ani0", kLoop), 4.5},
        {anim("bird3", "ani0", kLoop), 4.5},
        {anim("butterFly1", "ani0", kLoop), 4.5},
        {anim("butterFly2", "ani0", kLoop), 4.5},
        {anim("girl", "breathing"), 0},
        {anim("girl", "ani0"), 2.33},
        {anim("girl", "ani1"), 4.33},
        {anim("girl", "ani2"), 6.33},
        {anim("kitty", "breathing"), 0},
        {anim("kitty", "ani2"), 6.33},
    };
    for (const Due& due : dues)
        EXPECT_NEAR(timeOf(due.event, entered - 1e-6) - entered, due.after, kWithinFrame) << due.event;

    // The loops go round: the girl breathes again after 8.33 s, the title waves every 3.83 s.
    const auto breaths = timesOf(anim("girl", "breathing"));
    ASSERT_GE(breaths.size(), 2u);
    // The last step begins at 6.33 s and the loop closes two seconds later, at 8.33 s.
    EXPECT_NEAR(breaths[1] - breaths[0], 8.33, kWithinFrame);
    const auto waves = timesOf(anim("title", "ani1"));
    // The first wave comes at 1.5 s and the next at 5.33 s, both well within the nine seconds.
    ASSERT_GE(waves.size(), 2u);
    EXPECT_NEAR(waves[1] - waves[0], 3.83, kWithinFrame);
    EXPECT_EQ(count(anim("title", "ani0")), 1) << "the title comes in once";
}

TEST_F(MainMenuTest, TheGirlAndTheKittenWalkInWhenTheyAreCalled)
{
    EXPECT_LT(node("girl")->getPosition().x, 0) << "off stage before the intro";
    EXPECT_GT(node("kitty")->getPosition().x, 640);
    // Their entrance starts at 1.5 s, which leaves them half of this wait to arrive.
    wait(3);
    const engine::Rect girl = headless::Driver::worldBox(node("girl"));
    const engine::Rect kitty = headless::Driver::worldBox(node("kitty"));
    // For the girl only the corner at the box's origin has to be on screen; the kitten must fit
    // between the left and right edges.
    EXPECT_TRUE(engine::Rect(0, 0, 640, 960).containsPoint(girl.origin));
    EXPECT_GE(kitty.minX(), 0);
    EXPECT_LE(kitty.maxX(), 640);
}

class MainMenuIgnored : public MainMenuTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MainMenuIgnored, ATouchWhileTheNoticeIsShowingIsIgnored)
{
    // The start-up opens the touch gate. Waiting for it makes sure that the taps are refused
    // because of the flag set next and not because of a closed gate.
    wait(4); // past the overlay's start-up
    settings().setBool("isAdShowing", true);
    const double before = now();
    tap(GetParam());
    // Longer than the 1.5 s that "play" takes to change the scene, so a delayed reaction would be
    // caught as well.
    wait(2.5);
    EXPECT_EQ(eventsSince(before, "effect"), std::vector<std::string>{});
    EXPECT_FALSE(sawSince(before, "store-link *"));
    EXPECT_FALSE(sawSince(before, "gate ask *"));
    EXPECT_FALSE(sawSince(before, "scene *"));
    EXPECT_EQ(runningClass(), "MainMenu");
}

INSTANTIATE_TEST_SUITE_P(Buttons, MainMenuIgnored, ::testing::Values("play", "more"),
                         [](const auto& p) { return std::string(p.param); });

TEST_F(MainMenuTest, PlayShutsEveryListenerAndTheGateAndReachesTheSelectionAfterOneAndAHalfSeconds)
{
    const double pressed = now();
    tap("play");
    // The order matters: running effects are silenced first, since stopping them afterwards would
    // cut off the button's own sound.
    EXPECT_EQ(eventsSince(pressed, "effect"),
              (std::vector<std::string>{"effects-stop", effect("sounds/playBtn.mp3")}));
    // Checked with no frame in between, so there is no moment at which a second press could still
    // find a listener.
    EXPECT_EQ(listeners(), 0u);
    // The fallback is true, so a missing key cannot pass for a closed gate.
    EXPECT_FALSE(settings().getBool("touchState", true));
    auto* burst = dynamic_cast<engine::ParticleSystem*>(node("play/Particle"));
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->isVisible());

    // A second press during the wait reaches nothing.
    wait(0.3);
    tap("play");
    tap("more");
    waitForEntered("GamePlaySceneSelection", 3);

    EXPECT_NEAR(timeOf(effect("sounds/letsPlay.mp3"), pressed) - pressed, 0.75, kWithinFrame);
    // The timeline from the press: a voice at 0.75 s, the new scene at 1.5 s and, after the half
    // second of fade, a screen entered at 2 s.
    EXPECT_NEAR(timeOf("scene GamePlaySceneSelection") - pressed, 1.5, kWithinFrame);
    EXPECT_NEAR(timeOf("entered GamePlaySceneSelection") - timeOf("scene GamePlaySceneSelection"), 0.5, 1e-6)
        << "through the fade";
    EXPECT_EQ(count(effect("sounds/playBtn.mp3")), 1);
    EXPECT_FALSE(saw("store-link *"));
    EXPECT_EQ(count("scene GamePlaySceneSelection"), 1);
}

TEST_F(MainMenuTest, MoreAsksTheParentGateAndBehindItThePanelOpensTheStoreLinkWhileTheMenuRunsOn)
{
    std::vector<std::string> opened;
    // Records the address in place of opening it. The function refers to the local vector, so it
    // is taken out again before that vector goes.
    engine::setUrlOpener([&](const std::string& url) { opened.push_back(url); });
    // Past the start-up callback at 4 s, after which the menu hears touches.
    wait(5);
    const double pressed = now();
    tap("more");
    const std::vector<std::string> sounds = eventsSince(pressed, "effect");
    ASSERT_GE(sounds.size(), 2u);
    // Only the first two are compared, because the gate that opens with the same press may add
    // sounds of its own.
    EXPECT_EQ(std::vector<std::string>(sounds.begin(), sounds.begin() + 2),
              (std::vector<std::string>{"effects-stop", "effect sounds/selection.mp3 loop=0"}));
    EXPECT_TRUE(opened.empty()) << "a grown-up answers first";
    // The question is drawn up by the game, so its answer is taken from the trace and typed in
    // below.
    const auto asked = gate::lastAsked(lines());
    ASSERT_TRUE(asked.has_value());
    gate::typeAndConfirm(std::to_string(asked->answer));
    // A right answer alone opens nothing; the link needs a press of its own on the panel.
    EXPECT_TRUE(opened.empty()) << "the panel first";
    tap("parentsStore");
    engine::setUrlOpener(nullptr);

    EXPECT_EQ(opened, std::vector<std::string>{kDefaultLink});
    EXPECT_EQ(eventsSince(pressed, "store-link"), std::vector<std::string>{"store-link " + kDefaultLink});

    // Long enough for a full 8.33 s round of the girl's loop, which shows that the menu kept
    // running under the gate and the panel.
    wait(9);
    EXPECT_EQ(runningClass(), "MainMenu");
    EXPECT_FALSE(sawSince(pressed, "music-stop"));
    // Starting a second after the press leaves out what was already playing at that moment.
    EXPECT_TRUE(sawSince(pressed + 1, "anim girl *")) << "the idle loops go on";
    EXPECT_TRUE(settings().getBool("touchState", false));
}

TEST_F(MainMenuTest, TheStoreLinkFollowsItsSetting)
{
    // The setting is shared by the whole process, so the value is kept and put back for the tests
    // that come later.
    const StoreLink saved = StoreLink::current();
    StoreLink::current() = {"https", "play.google.com/store/search", "Pomo & Varn"};
    // Without the gate the tap on "more" brings up the panel at once and no answer is needed.
    settings().setBool("parentGate", false); // straight to the panel
    wait(4.5);
    tap("more");
    tap("parentsStore");
    StoreLink::current() = saved;
    // The ampersand must arrive as %26. Left as it is, it would end the query value and start a
    // new parameter.
    EXPECT_TRUE(saw("store-link https://play.google.com/store/search?q=pub%3APomo%20%26%20Varn"));
}

TEST_F(MainMenuTest, WithoutABannerTheCheckNeverAsksAndItsTimerRunsAllAlong)
{
    wait(20);
    // The trace reaches back to the start of the game, so this one request is the one made on
    // entry.
    EXPECT_EQ(count(kBannerRequest), 1) << "only the entry asks";
    // The timer is still there: a banner reported now is asked for again at the next tick.
    settings().setBool("scaleY", true);
    const double reported = now();
    wait(0.25);
    EXPECT_TRUE(sawSince(reported, kBannerRequest));
}

TEST_F(MainMenuTest, HomeFromTheSelectionGivesAWorkingMenu)
{
    show<ActivitySelection>();
    tap("home");
    waitForEntered("MainMenu", 2);
    // The new menu has a start-up of its own, which must be over before the tap.
    wait(4.5);
    const double before = now();
    tap("more");
    EXPECT_TRUE(sawSince(before, "gate ask *")) << "the menu takes touches after the selection's clean-up";
}

// The same menu with a host that has a banner to show. SetUp() does not call the base version,
// because the game has to be started with the banner height from the beginning.
class MainMenuBanner : public MainMenuTest {
protected:
    void SetUp() override
    {
        boot(100); // the built-in host answers every banner request with a height of 100
        reachMenu();
    }
};

TEST_F(MainMenuBanner, WhileTheHostReportsABannerTheCheckAsksEveryFifthOfASecondForEightSeconds)
{
    // Four seconds longer than the check may run, so that a timer that failed to stop would show
    // itself.
    wait(12);
    std::vector<double> asks;
    // Drops the request made when the scene was created, which is older than the end of the
    // transition. It is added back as the extra one in the last count.
    for (double t : timesOf(kBannerRequest))
        if (t >= entered - 1e-6)
            asks.push_back(t);
    // The entry's request was answered before the entry transition ended, so the first check
    // (when the entry transition has finished) finds the banner.
    ASSERT_GE(asks.size(), 2u);
    EXPECT_NEAR(asks.front(), entered, 1e-6);
    // The gaps are compared one by one, so that a skipped tick cannot be hidden by a correct
    // average.
    for (std::size_t i = 1; i < asks.size(); ++i)
        EXPECT_NEAR(asks[i] - asks[i - 1], 0.2, kWithinFrame) << "ask " << i;
    // Depending on how the ticks fall against the stop, the last request comes at about 7.8 s or
    // at 8 s. The lower bound allows one interval and one frame, the upper bound only rounding.
    EXPECT_GE(asks.back() - entered, 8.0 - 0.2 - kFrame);
    EXPECT_LE(asks.back() - entered, 8.0 + 1e-6)
        << "the timer stops 8 s after the first check found a banner";
    EXPECT_EQ(
        count(
            R"(host-in {"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"100"}})"),
        static_cast<int>(asks.size()) + 1)
        << "every request is answered";
}

// A menu file that lost one of its animated children (in a copy of the assets).
class MainMenuMissingChild : public MainMenuTest {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        // The process number keeps test programs that run at the same time out of each other's
        // copy. A directory left over under the same name is removed first.
        copy = fs::temp_directory_path() / ("dayloop-assets-" + std::to_string(::getpid()));
        fs::remove_all(copy);
        fs::copy(ASSET_DIR, copy, fs::copy_options::recursive);
        // Set before the harness starts the game, so that its first load already reads from the
        // copy. The menu is not awaited here; each test does that when it needs to.
        assetRoot = copy;
        allowMissing = true;
        GameHarness::SetUp();
    }
    void TearDown() override
    {
        // The harness goes down first, so that the files are deleted only when nothing uses them
        // any more.
        MainMenuTest::TearDown();
        std::filesystem::remove_all(copy);
    }
    void loseBird1()
    {
        const std::filesystem::path menuFile = copy / "scenes" / "mainPage.csb";
        std::ifstream in(menuFile);
        // The extra parentheses keep this from being read as a function declaration.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Closed before the same file is opened for writing further down.
        in.close();
        const std::string named = R"("name": "bird1")";
        const std::size_t at = text.find(named);
        ASSERT_NE(at, std::string::npos) << "the menu file no longer names bird1";
        // Renaming keeps the file well formed and the node in place; it just cannot be found under
        // its old name.
        text.replace(at, named.size(), R"("name": "lostBird")");
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file. The next start therefore reads the complete text.
        std::ofstream(menuFile) << text;
    }
    // From the entry on: every other child animates on time and the loops go round.
    void expectTheMenuPlaysWithoutBird1()
    {
        wait(9);
        EXPECT_EQ(runningClass(), "MainMenu");
        // Nothing may be played for the lost child, while those named after it must still start on
        // time. One missing node must not end the sequence.
        EXPECT_FALSE(saw("anim bird1 *"));
        const std::pair<std::string, double> dues[] = {{anim("bird2", "ani0", kLoop), 4.5},
                                                       {anim("butterFly2", "ani0", kLoop), 4.5},
                                                       {anim("girl", "ani2"), 6.33}};
        for (const auto& [event, after] : dues)
            EXPECT_NEAR(timeOf(event, entered - 1e-6) - entered, after, kWithinFrame) << event;
        // The title repeats after 3.83 s, so two waves within nine seconds prove that its loop
        // survived.
        EXPECT_GE(count(anim("title", "ani1")), 2) << "the title keeps waving";
    }
    std::filesystem::path copy;
};

TEST_F(MainMenuMissingChild, TheIntroStillPlaysEveryOtherChildAndTheLoopsGoOn)
{
    // SetUp() has already started a game with the intact file. The change takes effect with the
    // restart that follows.
    loseBird1();
    boot();
    reachMenu();
    expectTheMenuPlaysWithoutBird1();
}

TEST_F(MainMenuMissingChild, ARestartReadsTheFileAsItIsNow)
{
    reachMenu();
    wait(5);
    // Proves that the first run really loaded the file with the bird in it, so a copy kept in
    // memory from then on would be noticed after the restart.
    ASSERT_TRUE(saw(anim("bird1", "ani0", kLoop)));
    loseBird1();
    boot();
    reachMenu();
    expectTheMenuPlaysWithoutBird1();
}

// --- the link itself ------------------------------------------------------------------------------

struct LinkCase {
    // One link setting with the address it must give, and whether building it has to report an
    // error.
    const char* name;
    StoreLink link;
    const char* url;
    bool reportsError;
};
void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

// Needs no fixture of the game, because an address is built from the link's own three parts alone.
class StoreLinkUrl : public ::testing::TestWithParam<LinkCase> {};

TEST_P(StoreLinkUrl, IsBuiltFromItsSettingWithEveryPartEncoded)
{
    // Must exist before url() is called, or an error reported there would not be captured.
    engine::test::LogCapture log;
    const std::string url = GetParam().link.url();
    EXPECT_EQ(url, GetParam().url);
    // Exactly one error for a rejected scheme and none for a valid link.
    EXPECT_EQ(log.errors.size(), GetParam().reportsError ? 1u : 0u);
}

// A scheme that is empty or holds other characters is replaced by "market" and reported, not
// encoded. In the path a space becomes %20 while slashes stay. In the query each byte is encoded
// by itself, so the two bytes C3 AB of one UTF-8 letter give %C3%AB.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreLinkUrl,
    ::testing::Values(
        LinkCase{"Default", StoreLink{}, "market://search?q=pub%3APomo%20Varn", false},
        LinkCase{"WebStore",
                 {"https", "play.google.com/store/search", "Pomo Varn"},
                 "https://play.google.com/store/search?q=pub%3APomo%20Varn",
                 false},
        LinkCase{"QueryCharacters",
                 {"market", "search", "A&B=C?#+"},
                 "market://search?q=pub%3AA%26B%3DC%3F%23%2B",
                 false},
        LinkCase{
            "Utf8Publisher", {"market", "search", "Zo\xc3\xab"}, "market://search?q=pub%3AZo%C3%AB", false},
        LinkCase{"SpaceInPath", {"market", "my search", "P"}, "market://my%20search?q=pub%3AP", false},
        LinkCase{"SchemeWithShellText", {"market; rm -rf", "search", "P"}, "market://search?q=pub%3AP", true},
        LinkCase{"EmptyScheme", {"", "search", "P"}, "market://search?q=pub%3AP", true}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
