// The SDL_mixer backend on SDL's dummy audio driver: real decoding of the game's WAV and MP3
// files, no sound card needed.

#include "engine/audio/SdlMixerAudio.h"
#include "engine/files/Files.h"
#include "support/LogCapture.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Plays sounds through a real SdlMixerAudio and judges it both by what it returns and by what
// SDL_mixer itself reports for the channel or the music. The fixture makes a new backend for each
// test with the asset folder as root, and destroys it before the root goes back. Tables feed
// ordinary, out-of-range and NaN values through effects and music; the plain tests fill up the
// channels and play missing or broken files.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class SdlMixerAudioTest : public ::testing::Test {
protected:
    // SDL reads this variable when its audio starts, so it has to be set before SetUp makes the
    // first backend. The 1 overwrites a value already in the environment.
    static void SetUpTestSuite() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }

    void SetUp() override
    {
        Files::instance().setRoot(ASSET_DIR);
        audio_ = std::make_unique<SdlMixerAudio>();
        ASSERT_TRUE(audio_->isOpen());
    }
    void TearDown() override
    {
        // The root is shared by the whole process, and one test points it at a folder it deletes,
        // so it is put back each time, once the backend is gone.
        audio_.reset();
        Files::instance().setRoot(".");
    }

    std::unique_ptr<SdlMixerAudio> audio_;
};

// Effect ids are mixer channels counted from 1.
int channelOf(int effect)
{
    // Effect 1 is channel 0. A failed play's 0 would become -1, which SDL_mixer takes as all
    // channels, so the tests check that an id is above 0 before converting it.
    return effect - 1;
}

// The expected volume is the gain, held to 0..1, times 128: 0.25 gives 32, 3.0 gives 128, and NaN
// counts as 0. A pan out of range must still leave the sound playing and no error logged.
struct EffectCase {
    const char* name;
    const char* path;
    bool loop;
    float pan, gain;
    int volume; // the channel's volume the gain gives, 0..128
};
void PrintTo(const EffectCase& c, std::ostream* os)
{
    *os << c.name;
}

class SdlMixerEffects : public SdlMixerAudioTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(SdlMixerEffects, PlaysTheGamesFiles)
{
    const EffectCase& c = GetParam();
    test::LogCapture log;
    const int first = audio_->playEffect(c.path, c.loop, 1.0f, c.pan, c.gain);
    ASSERT_GT(first, 0);
    EXPECT_EQ(Mix_Playing(channelOf(first)), 1) << "it is playing on the channel it names";
    EXPECT_EQ(Mix_Volume(channelOf(first), -1), c.volume);
    // A second play of the same sound takes another channel while the first still plays.
    const int second = audio_->playEffect(c.path, c.loop, 1.0f, c.pan, c.gain);
    ASSERT_GT(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(Mix_Playing(channelOf(first)), 1);
    EXPECT_EQ(Mix_Playing(channelOf(second)), 1);
    EXPECT_EQ(Mix_GetChunk(channelOf(first)), Mix_GetChunk(channelOf(second))) << "decoded once, kept";
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    audio_->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0) << "every channel stopped";
}

std::string caseName(const ::testing::TestParamInfo<EffectCase>& tested)
{
    return tested.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Files, SdlMixerEffects,
    ::testing::Values(EffectCase{"Wav", "sounds/welcome .wav", false, 0.0f, 1.0f, 128},
                      EffectCase{"Mp3", "sounds/pop_up_close.mp3", false, 0.0f, 1.0f, 128},
                      EffectCase{"LoopPannedLeft", "sounds/pop_up_close.mp3", true, -1.0f, 0.5f, 64},
                      EffectCase{"OutOfRangeValues", "sounds/welcome .wav", false, 7.0f, 3.0f, 128},
                      EffectCase{"Quiet", "sounds/welcome .wav", false, 0.0f, 0.25f, 32},
                      EffectCase{"NotANumber", "sounds/welcome .wav", false, kNaN, kNaN, 0}),
    caseName);

// Looping, so that none ends while the test runs: once every channel is busy, each further tap
// halts one of the sounds and plays on its channel, and the others play on. (Which of sounds that
// started in the same millisecond gives way is the mixer's choice: the oldest by its clock.)
TEST_F(SdlMixerAudioTest, ManyTapsTakeOverABusyChannel)
{
    // Here -1 only reads the channel count, as it only reads the level in Mix_Volume; in
    // Mix_Playing it stands for all channels, and the result is how many play.
    const int channels = Mix_AllocateChannels(-1);
    std::vector<int> ids;
    for (int i = 0; i < channels; ++i)
        ids.push_back(audio_->playEffect("sounds/pop_up_close.mp3", true, 1.0f, 0.0f, 1.0f));
    std::vector<int> sorted = ids;
    // Sorting a copy brings equal ids together for unique() and the smallest to the front, where a
    // failed play's 0 would show.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << "each on its own channel";
    EXPECT_GT(sorted.front(), 0);
    EXPECT_EQ(Mix_Playing(-1), channels);
    Mix_Chunk* pop = Mix_GetChunk(channelOf(ids.front()));

    for (int i = 0; i < 3; ++i) {
        // The taps differ from the looping sounds in file and gain, so the chunk and the volume
        // (64 against 128) tell whose sound the channel now holds.
        const int id = audio_->playEffect("sounds/welcome .wav", true, 0.5f, 0.0f, 0.5f);
        ASSERT_GT(id, 0) << "tap " << i;
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << "one of the busy channels";
        EXPECT_EQ(Mix_Playing(-1), channels) << "the others play on";
        EXPECT_NE(Mix_GetChunk(channelOf(id)), pop) << "the new sound plays there";
        EXPECT_EQ(Mix_Volume(channelOf(id), -1), 64) << "at its own volume";
    }
    audio_->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlMixerAudioTest, MissingOrBrokenSoundIsReportedAndSilent)
{
    const fs::path dir = fs::temp_directory_path() / ("dayloop_mixer_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        std::FILE* file = std::fopen((dir / "broken.mp3").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        // The file exists but holds nothing to decode, unlike the missing one, which is logged
        // under missings and adds nothing to errors.
        std::fputs("not a sound at all", file);
        std::fclose(file);
    }
    Files::instance().setRoot(dir);
    test::LogCapture log;
    EXPECT_EQ(audio_->playEffect("nothing.wav", false, 1.0f, 0.0f, 1.0f), 0);
    EXPECT_FALSE(log.missings.empty());
    EXPECT_EQ(audio_->playEffect("broken.mp3", false, 1.0f, 0.0f, 1.0f), 0);
    EXPECT_EQ(audio_->playEffect("broken.mp3", false, 1.0f, 0.0f, 1.0f), 0);
    EXPECT_EQ(log.errors.size(), 1u) << "a broken file is reported once, not on every play";
    // Played as music, the same file is reported again: one error came from the two effect plays,
    // the second comes from this.
    audio_->playBackgroundMusic("broken.mp3", true);
    EXPECT_EQ(log.errors.size(), 2u);
    fs::remove_all(dir);
}

struct VolumeCase {
    const char* name;
    float asked, kept;
    int mixerVolume; // 0..128
};
void PrintTo(const VolumeCase& c, std::ostream* os)
{
    *os << c.name;
}

class SdlMixerMusicVolume : public SdlMixerAudioTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(SdlMixerMusicVolume, IsKeptInRange)
{
    const VolumeCase& c = GetParam();
    audio_->playBackgroundMusic("sounds/bg.mp3", true);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    audio_->setBackgroundMusicVolume(c.asked);
    EXPECT_FLOAT_EQ(audio_->backgroundMusicVolume(), c.kept);
    EXPECT_EQ(Mix_VolumeMusic(-1), c.mixerVolume) << "what the mixer plays it at";
    audio_->stopBackgroundMusic(true);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    audio_->playBackgroundMusic("sounds/bg.mp3", true);
    EXPECT_EQ(Mix_VolumeMusic(-1), c.mixerVolume) << "a new track keeps the volume";
    audio_->stopBackgroundMusic(true);
}

std::string volumeName(const ::testing::TestParamInfo<VolumeCase>& tested)
{
    return tested.param.name;
}

INSTANTIATE_TEST_SUITE_P(Volumes, SdlMixerMusicVolume,
                         ::testing::Values(VolumeCase{"Half", 0.5f, 0.5f, 64},
                                           VolumeCase{"Above", 2.0f, 1.0f, 128},
                                           VolumeCase{"Below", -1.0f, 0.0f, 0},
                                           VolumeCase{"NotANumber", kNaN, 0.0f, 0}),
                         volumeName);

} // namespace
} // namespace engine
