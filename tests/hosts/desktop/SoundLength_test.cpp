// The lengths read from the game's sound files without decoding them, against what SDL_mixer
// decodes from the same files (on SDL's dummy audio driver): a line's length decides when the one
// waiting for it starts on a player that only the file's header tells about.

#include "engine/audio/SoundLength.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Within one frame of the game (1/30 s): the player is told at the frames anyway.
constexpr double kTolerance = 1.0 / 30;

class DecodedLength : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 2048), 0) << Mix_GetError();
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        ASSERT_EQ(rate, kRate);
        ASSERT_EQ(channels, 2);
    }
    void TearDown() override
    {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    static double decodedSeconds(const fs::path& file)
    {
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (!chunk)
            return -1;
        const double seconds = double(chunk->alen) / (2 * sizeof(Sint16)) / kRate;
        Mix_FreeChunk(chunk);
        return seconds;
    }
    static constexpr int kRate = 44100;
};

TEST_F(DecodedLength, OfEveryGameSoundIsTheLengthReadFromItsFile)
{
    int checked = 0;
    double worst = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(ASSET_DIR) / "sounds")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".mp3" && ext != ".wav"))
            continue;
        const auto read = soundFileSeconds(entry.path());
        ASSERT_TRUE(read) << entry.path();
        const double decoded = decodedSeconds(entry.path());
        ASSERT_GT(decoded, 0) << entry.path() << ": " << Mix_GetError();
        EXPECT_NEAR(*read, decoded, kTolerance) << entry.path();
        worst = std::max(worst, std::abs(*read - decoded));
        ++checked;
    }
    EXPECT_GT(checked, 100);
    RecordProperty("worst_difference_ms", std::to_string(worst * 1000));
    std::printf("%d sounds, read and decoded lengths at most %.1f ms apart\n", checked, worst * 1000);
}

} // namespace
} // namespace engine
