// Start-up: what the launch writes, what it clears, and how background and foreground behave.

#include "game/support/GameHarness.h"

#include "engine/files/TextureCache.h"
#include "engine/storage/SettingsStore.h"
#include "engine/view/View.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

class StartUp : public GameHarness {};

TEST_F(StartUp, WritesThePolicySettingsThenClearsThePerRunFlagsBeforeTheFirstScene)
{
    std::vector<std::string> writes;
    for (const auto& line : lines()) {
        if (line.event.rfind("scene ", 0) == 0)
            break;
        if (line.event.rfind("set ", 0) == 0)
            writes.push_back(line.event);
    }
    EXPECT_EQ(writes, (std::vector<std::string>{
                          "set touchState true", // constructing any screen opens the gate
                          "set scaleY false", "set adData 0", "set soundState true", "set effectState true",
                          "set firstStart true", "set touchState true", "set bannerAllowed false",
                          "set useCase 2", "set load 5", "set show 1", "set isAdLoaded false",
                          "set touchStateParentScene false"}));
    EXPECT_EQ(timeOf("scene Policy"), 0.0);
    EXPECT_EQ(runningClass(), "Policy");
}

TEST_F(StartUp, AStaleParentSceneFlagFromAnEarlierRunIsCleared)
{
    engine::SettingsStore::instance().setBool("touchStateParentScene", true);
    boot(std::nullopt, /*freshData=*/false);
    EXPECT_FALSE(engine::SettingsStore::instance().getBool("touchStateParentScene", true));
}

TEST_F(StartUp, TheDesignAreaIsStretchedOverAnyWindowAndAWindowWithNoAreaChangesNothing)
{
    dayloop::Runtime::resize(500, 600); // not 2:3
    const engine::Vec2 centre = engine::View::instance().toDesign({250, 300});
    EXPECT_FLOAT_EQ(centre.x, 320);
    EXPECT_FLOAT_EQ(centre.y, 480);

    for (const auto& [width, height] : {std::pair{0, 600}, std::pair{500, -1}}) {
        trace().clear();
        dayloop::Runtime::resize(width, height);
        EXPECT_EQ(trace().errors().size(), 1u) << width << "x" << height;
        EXPECT_EQ(engine::View::instance().getFrameSize().width, 500) << width << "x" << height;
        EXPECT_EQ(engine::View::instance().getFrameSize().height, 600) << width << "x" << height;
    }
}

TEST_F(StartUp, TheBackgroundFreezesTimeAndTheForegroundGoesOnWhereItWas)
{
    wait(0.2); // the policy screen moves on 0.4 s after it has entered
    const auto writesBefore = count("set *");
    dayloop::Runtime::enterBackground();
    wait(5);
    EXPECT_EQ(runningClass(), "Policy");
    EXPECT_FALSE(saw("scene Splash"));
    EXPECT_EQ(count("set *"), writesBefore) << "going to the background changes no setting";

    dayloop::Runtime::enterForeground();
    const double back = now();
    waitForEntered("Splash");
    // 0.2 s of the wait were left, and the whole fade still runs
    EXPECT_NEAR(timeOf("scene Splash") - back, 0.2, kWithinFrame);
}

// The settings reach the disk when the app goes to the background, at once: the app may never
// come back. Back in the foreground, every frame writes again what changed.
TEST_F(StartUp, GoingToTheBackgroundWritesTheSettingsAndTheForegroundGoesOnWriting)
{
    wait(0.2);
    engine::SettingsStore& settings = engine::SettingsStore::instance();
    const std::filesystem::path file = dataDir() / engine::SettingsStore::kFileName;
    auto onDisk = [&file](const std::string& key) {
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text.find("\"" + key + "\"") != std::string::npos;
    };
    settings.setInt("beforeTheBackground", 1);
    ASSERT_FALSE(onDisk("beforeTheBackground")) << "no frame has passed to write it";
    dayloop::Runtime::enterBackground();
    EXPECT_TRUE(onDisk("beforeTheBackground"));
    EXPECT_FALSE(settings.dirty());

    dayloop::Runtime::enterForeground();
    settings.setInt("backAgain", 2);
    wait(kFrame);
    EXPECT_TRUE(onDisk("backAgain")) << "the next frame writes it";
}


// The screen's width picks the picture set: twice the design size only where the screen is wider
// than 1.25 times the design's 640 points; a picture measures the same in design points either
// way. The screen is the frame unless the host names another (the runner's shots).
TEST_F(StartUp, ThePicturesAreTheSetTheScreenNeeds)
{
    struct Case {
        int frameWidth, screenWidth;
        float scale;
    };
    for (const Case& c : {Case{640, 0, 1}, Case{427, 0, 1}, Case{800, 0, 1}, Case{801, 0, 2},
                          Case{1080, 0, 2}, Case{640, 1280, 2}, Case{1280, 640, 1}}) {
        dayloop::Runtime::shutdown();
        dayloop::RuntimeConfig config;
        config.assets = assetRoot;
        config.frameWidth = c.frameWidth;
        config.frameHeight = c.frameWidth * 3 / 2;
        config.screenWidth = c.screenWidth;
        dayloop::Runtime::start(std::move(config));
        wait(1);
        engine::TextureCache& pictures = engine::TextureCache::instance();
        EXPECT_EQ(pictures.contentScale(), c.scale) << c.frameWidth << " wide, screen " << c.screenWidth;
        const engine::Texture* home = pictures.get("home.png");
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(home->size(), engine::Size(72, 72)) << c.frameWidth << " wide, screen " << c.screenWidth;
        EXPECT_EQ(home->width(), int(72 * c.scale)) << c.frameWidth << " wide, screen " << c.screenWidth;
    }
    boot();
}

} // namespace
