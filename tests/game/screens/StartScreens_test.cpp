// Launch to the main menu: the policy screen's 0.4 s, the splash's 3 s and the two fades, the
// splash's settings, and that nothing the child does on the way changes any of it.

#include "game/support/GameHarness.h"

#include "engine/storage/SettingsStore.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kMenuEntered = 0.4 + 0.5 + 2.5 + 0.5; // policy wait, fade, rest of the splash, fade

class StartScreens : public GameHarness {
protected:
    // Every event up to the main menu's entry, with its time in whole milliseconds.
    std::vector<std::pair<long, std::string>> launchTrace(const std::function<void()>& everyFrame)
    {
        // Input stops once the menu has entered: from then on it is the menu's to take.
        for (int frames = 0; now() < kMenuEntered - 1e-6 && frames <= kMenuEntered / kFrame; ++frames) {
            everyFrame();
            wait(kFrame);
        }
        wait(0.2);
        std::vector<std::pair<long, std::string>> out;
        for (const auto& line : lines())
            out.emplace_back(std::lround(line.time * 1000), line.event);
        return out;
    }
};

TEST_F(StartScreens, EachScreenWaitsItsTimeAndEachChangeFadesHalfASecond)
{
    waitForEntered("MainMenu");
    struct Mark {
        const char* event;
        double time;
    };
    for (const Mark& mark :
         {Mark{"entered Policy", 0.0}, Mark{"scene Splash", 0.4}, Mark{"entered Splash", 0.9},
          Mark{"scene MainMenu", 3.4}, Mark{"entered MainMenu", 3.9}}) {
        EXPECT_NEAR(timeOf(mark.event), mark.time, 1e-6) << mark.event;
    }
    EXPECT_EQ(count("scene *"), 3) << "policy, splash, main menu and nothing else";
}

TEST_F(StartScreens, TheSplashResetsItsStoredImageSettingsAndClosesTheGate)
{
    waitForEntered("Splash");
    const double created = timeOf("scene Splash");
    std::vector<std::string> writes;
    for (const auto& line : lines())
        if (line.time >= created - 1e-9 && line.time <= created + 1e-9 && line.event.rfind("set ", 0) == 0)
            writes.push_back(line.event);
    EXPECT_EQ(writes,
              (std::vector<std::string>{
                  "set touchState true", // constructing the screen opens the gate
                  "set rulesMetaResponce NULL", "set rulesExitMetaResponce NULL", "set exitImagePath NULL",
                  "set adImagePath NULL", "set newImagePath NULL", "set laodingImages true",
                  "set downloadAdImageComplete false", "set downloadExitImageComplete false",
                  "set downloadThumbImageComplete false", "set touchState false"}));
    EXPECT_FALSE(engine::SettingsStore::instance().getBool("touchState", true));
}

class StartScreensDisturbed : public StartScreens, public ::testing::WithParamInterface<int> {};

// The child may touch and press keys all along: the launch must look exactly the same.
const std::vector<std::pair<const char*, std::function<void()>>>& disturbances()
{
    static const std::vector<std::pair<const char*, std::function<void()>>> all = {
        {"TapsAtTheCentre",
         [] {
             headless::Driver::tap({320, 480});
         }},
        {"TapsWherePlayWillBe",
         [] {
             headless::Driver::tap({320, 290});
         }},
        {"BackKeys", [] { headless::Driver::key(dayloop::HostKey::Back); }},
        {"Backspaces", [] { headless::Driver::key(dayloop::HostKey::Backspace); }},
        {"Drags",
         [] {
             headless::Driver::drag({100, 100}, {540, 860}, 4);
         }},
    };
    return all;
}

TEST_P(StartScreensDisturbed, NothingTheChildDoesShortensOrChangesTheLaunch)
{
    const auto undisturbed = launchTrace([] {});
    boot();
    const auto disturbed = launchTrace(disturbances()[GetParam()].second);
    EXPECT_EQ(disturbed, undisturbed);
}

INSTANTIATE_TEST_SUITE_P(Input, StartScreensDisturbed, ::testing::Range(0, 5),
                         [](const auto& p) { return std::string(disturbances()[p.param].first); });

TEST_F(StartScreens, ValuesLeftByAnEarlierRunNeverReachTheMainMenu)
{
    engine::SettingsStore& settings = engine::SettingsStore::instance();
    settings.setBool("bannerAllowed", true);
    settings.setBool("scaleY", true);
    settings.setBool("soundState", false);
    boot(std::nullopt, /*freshData=*/false);
    waitForEntered("MainMenu");
    wait(10);

    const double menu = timeOf("scene MainMenu");
    int requestsBefore = 0, requests = 0;
    for (const auto& line : lines()) {
        if (line.event.find("loadAdMobBanner") == std::string::npos)
            continue;
        ++requests;
        requestsBefore += line.time < menu - 1e-9;
    }
    EXPECT_EQ(requestsBefore, 0) << "the splash saw the stale banner permission";
    EXPECT_EQ(requests, 1) << "only the menu's entry asks; the stale banner flag never starts the check";
    EXPECT_TRUE(saw("music sounds/bg.mp3")) << "music is switched on again at every start";
}

} // namespace
