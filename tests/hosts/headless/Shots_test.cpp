// The runner's `shot`: the frame as the window shows it, fade included, as a 640x960 PNG.

#include "game/support/GameHarness.h"

#include "engine/files/TextureCache.h"
#include "hosts/headless/Shots.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Drives the game to its Splash screen, writes shots to PNG files under the data folder, then
// decodes them and checks single pixels. The fade test compares two shots of one pixel, before and
// during the transition; the last test checks a write that must fail.
class Shots : public GameHarness {
protected:
    // Decodes a written shot; fails the test unless it is a 640x960 picture.
    std::vector<std::uint8_t> read(const fs::path& file)
    {
        int width = 0, height = 0;
        // Expectations rather than assertions, since a fatal assertion cannot return from a
        // function with a result; callers therefore check for empty pixels themselves.
        EXPECT_TRUE(engine::readPngSize(file, width, height)) << file;
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 960);
        engine::RefPtr<engine::Texture> shot(new engine::Texture("shot", file, width, height));
        return shot->pixels();
    }

    static int channel(const std::vector<std::uint8_t>& rgba, int x, int y, int c)
    {
        // Four bytes a pixel, rows of 640: x 20, y 20, channel 2 is byte (20 * 640 + 20) * 4 + 2 =
        // 51282.
        return rgba.at((std::size_t(y) * 640 + x) * 4 + c);
    }

    headless::Shots shots_;
};

TEST_F(Shots, WritesTheRunningScreenIntoAFolderItMakes)
{
    waitForEntered("Splash");
    const fs::path file = dataDir() / "shots" / "nested" / "splash.png";
    ASSERT_TRUE(shots_.write(file));
    const auto pixels = read(file);
    ASSERT_FALSE(pixels.empty());
    // The splash's sky fills the top corner; a blank frame would be black.
    EXPECT_GT(channel(pixels, 20, 20, 2), 150);
}

TEST_F(Shots, FadeDarkensTheScreenBeingLeft)
{
    waitForEntered("Splash");
    ASSERT_TRUE(shots_.write(dataDir() / "before.png"));
    engine::Director& director = engine::Director::instance();
    // Bounded at about ten seconds of steps, so a transition that never begins fails below instead
    // of looping forever.
    for (int frames = 0; !director.inTransition() && frames < 10 / kFrame; ++frames)
        wait(kFrame);
    ASSERT_TRUE(director.inTransition());
    wait(3.0 / 30);
    ASSERT_TRUE(director.fadeShowsOutgoing());
    // Taken with no wait before the shot, so both belong to the same moment of the fade.
    const float black = director.fadeAmount();
    ASSERT_GT(black, 0.1f);
    ASSERT_TRUE(shots_.write(dataDir() / "fading.png"));

    const auto before = read(dataDir() / "before.png");
    const auto fading = read(dataDir() / "fading.png");
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(fading.empty());
    // With black at 0.25, a channel of 200 should read 150, give or take 3.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(channel(fading, 20, 20, c), channel(before, 20, 20, c) * (1 - black), 3) << "channel " << c;
}

TEST_F(Shots, UnwritableFolderFailsWithOneError)
{
    // A plain file stands where the shot's folder would have to be.
    const fs::path blocker = dataDir() / "a file";
    std::ofstream(blocker) << "in the way";
    trace().setEchoErrors(false);
    const std::size_t before = trace().errors().size();
    EXPECT_FALSE(shots_.write(blocker / "shot.png"));
    ASSERT_EQ(trace().errors().size(), before + 1);
    EXPECT_NE(trace().errors().back().find(blocker.string()), std::string::npos) << trace().errors().back();
}

} // namespace
