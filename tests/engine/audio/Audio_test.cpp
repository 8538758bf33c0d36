/*
 * Checks two audio backends by the lines they leave in the log. The fixture puts tiny files in its
 * own directory and makes that the root of Files, so a TraceAudio call can name a sound that
 * exists or one that is missing. LogCapture collects events and missing assets in separate lists,
 * which the tests compare as exact strings. The last test works on the backend shared through
 * Audio and ends with the silent one in place.
 */
#include "engine/audio/Audio.h"

#include "engine/files/Files.h"

#include "../support/LogCapture.h"
#include "../support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

class TraceAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::writeFile(dir / "sounds/tap.mp3", "x");
        test::writeFile(dir / "sounds/bg.mp3", "x");
        Files::instance().setRoot(dir.path());
    }
    // Files is shared by all tests, so its root must not stay on a directory owned by a fixture
    // that is going away.
    void TearDown() override { Files::instance().setRoot("."); }

    test::TempDir dir;
    test::LogCapture log;
    TraceAudio audio;
};

TEST_F(TraceAudioTest, EachCallIsOneEvent)
{
    struct Case {
        std::function<void(TraceAudio&)> call;
        const char* event;
    };
    // The last two rows hold the range of the volume: 1.5 is traced as 1 and -1 as 0.
    const Case cases[] = {
        {[](auto& a) { a.playEffect("sounds/tap.mp3", false, 1, 0, 1); }, "effect sounds/tap.mp3 loop=0"},
        {[](auto& a) { a.playEffect("sounds/tap.mp3", true, 1, 0, 1); }, "effect sounds/tap.mp3 loop=1"},
        {[](auto& a) { a.stopAllEffects(); }, "effects-stop"},
        {[](auto& a) { a.playBackgroundMusic("sounds/bg.mp3", true); }, "music sounds/bg.mp3"},
        {[](auto& a) { a.stopBackgroundMusic(false); }, "music-stop"},
        {[](auto& a) { a.setBackgroundMusicVolume(0.5f); }, "music-volume 0.5"},
        {[](auto& a) { a.setBackgroundMusicVolume(0.0f); }, "music-volume 0"},
        {[](auto& a) { a.setBackgroundMusicVolume(1.0f); }, "music-volume 1"},
        {[](auto& a) { a.setBackgroundMusicVolume(1.5f); }, "music-volume 1"},
        {[](auto& a) { a.setBackgroundMusicVolume(-1.0f); }, "music-volume 0"},
    };
    for (const auto& c : cases) {
        log.clear();
        c.call(audio);
        EXPECT_EQ(log.events, std::vector<std::string>{c.event});
    }
    EXPECT_TRUE(log.missings.empty());
}

TEST_F(TraceAudioTest, RemembersVolumeGainAndCountsEffects)
{
    audio.setBackgroundMusicVolume(0.25f);
    EXPECT_EQ(audio.backgroundMusicVolume(), 0.25f);
    // The same file played twice must still give two different ids, neither of them 0. The gain is
    // the last argument, so 0.5 replaces 0.75.
    int first = audio.playEffect("sounds/tap.mp3", false, 1, 0, 0.75f);
    int second = audio.playEffect("sounds/tap.mp3", false, 1, 0, 0.5f);
    EXPECT_NE(first, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(audio.lastEffectGain(), 0.5f);
}

TEST_F(TraceAudioTest, AMissingFileIsReportedButTheCallStillTraced)
{
    audio.playEffect("sounds/none.mp3", false, 1, 0, 1);
    audio.playBackgroundMusic("sounds/nomusic.mp3", false);
    EXPECT_EQ(log.events, (std::vector<std::string>{"effect sounds/none.mp3 loop=0", "music sounds/nomusic.mp3"}));
    EXPECT_EQ(log.missings, (std::vector<std::string>{"asset sounds/none.mp3", "asset sounds/nomusic.mp3"}));
}

TEST(AudioTest, TheBackendIsSilentUntilAHostSetsOne)
{
    test::LogCapture log;
    Audio::setBackend(nullptr);
    EXPECT_NE(dynamic_cast<SilentAudio*>(&Audio::backend()), nullptr);
    Audio::backend().playEffect("sounds/tap.mp3", false, 1, 0, 1);
    EXPECT_TRUE(log.events.empty());

    auto trace = std::make_unique<TraceAudio>();
    // The address is taken before the move, since the unique_ptr is null afterwards.
    AudioBackend* chosen = trace.get();
    Audio::setBackend(std::move(trace));
    EXPECT_EQ(&Audio::backend(), chosen);

    Audio::setBackend(nullptr);
    EXPECT_NE(dynamic_cast<SilentAudio*>(&Audio::backend()), nullptr);
}

} // namespace
} // namespace engine
