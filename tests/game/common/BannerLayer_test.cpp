// The screen base chain's banner request: asked on every screen entry once the main menu has
// allowed it, answered by the host layer, and never changing a screen's scale.

#include "game/support/GameHarness.h"

#include "engine/storage/SettingsStore.h"
#include "game/bridge/NDKHelper.h"
#include "game/common/GameScreen.h"
#include "game/factory/ScreenFactory.h"
#include "game/screens/ActivitySelection.h"

#include <string>

namespace {

const std::string kBannerRequest =
    R"(host-out {"calling_method_name":"loadAdMobBanner","calling_method_params":{"bundleid":"loadADMob"}})";
const std::string kHideAd = R"(host-out {"calling_method_name":"hideAd"})";

int bannerRecords()
{
    int n = 0;
    for (const auto& record : NDKHelper::GetSelectors())
        n += record.getGroup() == "bannerSel";
    return n;
}

class Banner : public GameHarness {
protected:
    // A host that has a banner of 100 pixels, and a main menu that has been shown once.
    void bootWithBanner()
    {
        boot(100);
        engine::SettingsStore::instance().setBool("bannerAllowed", true);
        clearTrace();
    }
};

TEST_F(Banner, BeforeTheMainMenuNoScreenAsksForABanner)
{
    boot(100);
    clearTrace();
    show(activityScene(1));
    show<ActivitySelection>();
    wait(1);
    EXPECT_FALSE(saw(kBannerRequest));
    EXPECT_EQ(bannerRecords(), 0);
}

TEST_F(Banner, AnEntryAsksOnceTheHostAnswersAndTheScreenKeepsItsScale)
{
    bootWithBanner();
    show(activityScene(3));
    EXPECT_EQ(count(kBannerRequest), 1);
    ASSERT_EQ(bannerRecords(), 1);
    EXPECT_EQ(NDKHelper::GetSelectors().front().getTarget(), runningLayer());

    wait(0.2); // the host answers on its next pump
    EXPECT_TRUE(saw(
        R"(host-in {"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"100"}})"));
    EXPECT_TRUE(saw("set adData 100"));
    EXPECT_TRUE(saw("set scaleY true"));
    EXPECT_EQ(count(kHideAd), 1) << "every answer is followed by exactly one hideAd";
    EXPECT_FLOAT_EQ(runningLayer()->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(runningLayer()->getScaleX(), 1.0f);
}

TEST_F(Banner, WithoutAHostAnswerNothingElseHappens)
{
    boot(); // the host layer has no banner
    engine::SettingsStore::instance().setBool("bannerAllowed", true);
    clearTrace();
    show(activityScene(2));
    wait(1);
    EXPECT_EQ(count(kBannerRequest), 1);
    EXPECT_FALSE(saw("host-in *"));
    EXPECT_FALSE(saw("set scaleY true"));
}

TEST_F(Banner, ScreensInARowAskOnceEachAndLeaveOneRegistrationForTheScreenThatRuns)
{
    bootWithBanner();
    show(activityScene(5));
    tap("home"); // through a fade: the selection enters before the activity is destroyed
    waitForEntered("GamePlaySceneSelection", 1.0);
    wait(0.5);
    tap("home0");
    waitForEntered("GamePlayScene1st", 1.0);
    wait(0.5);

    EXPECT_EQ(count(kBannerRequest), 3);
    ASSERT_EQ(bannerRecords(), 1) << "the leaving screen must not take the new screen's registration with it";
    EXPECT_EQ(NDKHelper::GetSelectors().front().getTarget(), runningLayer());
    EXPECT_FLOAT_EQ(runningLayer()->getScaleY(), 1.0f);
}

TEST_F(Banner, AStoredBannerFlagDoesNotChangeAnyScreensScale)
{
    engine::SettingsStore::instance().setBool("scaleY", true);
    for (int level = kFirstActivity; level <= kLastActivity; ++level) {
        show(activityScene(level));
        wait(0.3);
        EXPECT_FLOAT_EQ(runningLayer()->getScaleY(), 1.0f) << level;
    }
}

TEST_F(Banner, TheAdvertisingHookKeepsTheLastPairItWasGiven)
{
    auto screen = engine::createWithInit<GameScreen>();
    ASSERT_TRUE(screen);
    auto first = engine::Layer::create();
    auto second = engine::Layer::create();
    auto menu = engine::Node::create();
    screen->loadInterAd(first.get(), menu.get());
    screen->loadInterAd(second.get(), nullptr);
    EXPECT_EQ(screen->adLayer(), second.get());
    EXPECT_EQ(screen->adMenu(), nullptr);
}

} // namespace
