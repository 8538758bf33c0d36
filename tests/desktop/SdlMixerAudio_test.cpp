// The SDL_mixer backend on SDL's dummy audio driver: real decoding of the game's WAV and MP3
// files, no sound card needed.

#include "engine/audio/SdlMixerAudio.h"
#include "engine/files/Files.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// NaN compares false with every number, so a range check built from plain comparisons can let it
// through; the tables below pass it as pan, gain and volume.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class SdlMixerAudioTest : public ::testing::Test {
protected:
    // Runs before the first SetUp of the suite, because SDL picks its driver when audio is opened
    // and the backend is built there. The last argument replaces a value already in the
    // environment.
    static void SetUpTestSuite() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }

    void SetUp() override
    {
        Files::instance().setRoot(ASSET_DIR);
        audio_ = std::make_unique<SdlMixerAudio>();
        // A fatal failure in SetUp makes gtest skip the test body, so no test plays on a device
        // that did not open.
        ASSERT_TRUE(audio_->isOpen());
    }
    void TearDown() override
    {
        // The backend goes first, then the shared Files root is put back, which also undoes the
        // temporary root one test sets.
        audio_.reset();
        Files::instance().setRoot(".");
    }

    std::unique_ptr<SdlMixerAudio> audio_;
};

struct EffectCase {
    // Becomes part of the generated test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    const char* path;
    bool loop;
    float pan, gain;
};

class SdlMixerEffects : public SdlMixerAudioTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(SdlMixerEffects, PlaysTheGamesFiles)
{
    const EffectCase& c = GetParam();
    test::LogCapture log;
    const int first = audio_->playEffect(c.path, c.loop, 1.0f, c.pan, c.gain);
    EXPECT_GT(first, 0);
    // A second play of the same sound takes another channel while the first still plays.
    const int second = audio_->playEffect(c.path, c.loop, 1.0f, c.pan, c.gain);
    EXPECT_GT(second, 0);
    EXPECT_NE(first, second);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    // The looping case would not end by itself.
    audio_->stopAllEffects();
}

std::string caseName(const ::testing::TestParamInfo<EffectCase>& tested) { return tested.param.name; }

// The last two rows expect odd pan and gain values to leave the sound playing without an error;
// the values actually applied are not compared.
INSTANTIATE_TEST_SUITE_P(Files, SdlMixerEffects,
                         ::testing::Values(EffectCase{"Wav", "sounds/welcome .wav", false, 0.0f, 1.0f},
                                           EffectCase{"Mp3", "sounds/pop_up_close.mp3", false, 0.0f, 1.0f},
                                           EffectCase{"LoopPannedLeft", "sounds/pop_up_close.mp3", true, -1.0f, 0.5f},
                                           EffectCase{"OutOfRangeValues", "sounds/welcome .wav", false, 7.0f, 3.0f},
                                           EffectCase{"NotANumber", "sounds/welcome .wav", false, kNaN, kNaN}),
                         caseName);

TEST_F(SdlMixerAudioTest, ManyTapsReuseTheOldestChannel)
{
    // Nothing waits between plays, so earlier ones may still hold channels; even then each call
    // must return a positive channel, not 0.
    for (int i = 0; i < 40; ++i)
        EXPECT_GT(audio_->playEffect("sounds/pop_up_close.mp3", false, 1.0f, 0.0f, 1.0f), 0) << "tap " << i;
}

TEST_F(SdlMixerAudioTest, MissingOrBrokenSoundIsReportedAndSilent)
{
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("dayloop_mixer_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        std::FILE* file = std::fopen((dir / "broken.mp3").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("not a sound at all", file);
        std::fclose(file);
    }
    Files::instance().setRoot(dir);
    test::LogCapture log;
    EXPECT_EQ(audio_->playEffect("nothing.wav", false, 1.0f, 0.0f, 1.0f), 0);
    EXPECT_FALSE(log.missings.empty());
    EXPECT_EQ(audio_->playEffect("broken.mp3", false, 1.0f, 0.0f, 1.0f), 0);
    EXPECT_EQ(audio_->playEffect("broken.mp3", false, 1.0f, 0.0f, 1.0f), 0);
    // The count of one also shows that the missing file went to missings and not to errors.
    EXPECT_EQ(log.errors.size(), 1u) << "a broken file is reported once, not on every play";
    audio_->playBackgroundMusic("broken.mp3", true);
    // Music reports the same broken file once more, although the effect calls have already
    // reported it.
    EXPECT_EQ(log.errors.size(), 2u);
    fs::remove_all(dir);
}

struct VolumeCase {
    const char* name;
    float asked, kept;
};

class SdlMixerMusicVolume : public SdlMixerAudioTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(SdlMixerMusicVolume, IsKeptInRange)
{
    const VolumeCase& c = GetParam();
    audio_->playBackgroundMusic("sounds/bg.mp3", true);
    audio_->setBackgroundMusicVolume(c.asked);
    // NaN is never equal to anything, so the NotANumber row passes only if a real 0 was kept.
    EXPECT_FLOAT_EQ(audio_->backgroundMusicVolume(), c.kept);
    audio_->stopBackgroundMusic(true);
}

std::string volumeName(const ::testing::TestParamInfo<VolumeCase>& tested) { return tested.param.name; }

INSTANTIATE_TEST_SUITE_P(Volumes, SdlMixerMusicVolume,
                         ::testing::Values(VolumeCase{"Half", 0.5f, 0.5f}, VolumeCase{"Above", 2.0f, 1.0f},
                                           VolumeCase{"Below", -1.0f, 0.0f}, VolumeCase{"NotANumber", kNaN, 0.0f}),
                         volumeName);

} // namespace
} // namespace engine
