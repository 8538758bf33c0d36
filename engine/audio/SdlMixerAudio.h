#pragma once
// Real sound for the desktop host, through SDL_mixer. Effects are decoded once per path and kept
// (WAV and MP3); one piece of music is loaded at a time. If the audio device cannot be opened the
// backend logs one error and stays silent. Pitch is not supported by the mixer: an effect always
// plays at its own pitch, whatever is asked. Must be destroyed before SDL_Quit.
//
// The voice rule (VoiceRule.h) is applied here: effects play on the mixer's channels, each through
// a channel effect that gives it the rule's duck; spoken lines (Audio::roleOf) are mixed into the
// output after the channels and the music, on the sample the rule starts them, with its fades.
// The rule's clock is the count of frames mixed. The mixer calls back on its own thread: the
// rule and the lines are shared with it under one lock, never held across a call into SDL_mixer.

#include "engine/audio/Audio.h"
#include "engine/audio/VoiceRule.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlMixerAudio : public AudioBackend {
public:
    // Enough for a burst of taps over a looping effect or two.
    static constexpr int kChannels = 16;
    // Lines at once: one speaking, one fading out, some waiting.
    static constexpr int kLines = 4;

    SdlMixerAudio();
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    bool isOpen() const { return open_; }

    // An effect's id is its mixer channel counted from 1; a line's is kChannels + its slot + 1.
    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override { return volume_; }

private:
    struct ChannelSound {
        VoiceRule::Id id = 0;
        std::uint64_t block = 0; // the block whose first `into` frames are done
        int into = 0;
    };
    struct LineSound {
        VoiceRule::Id id = 0;
        const Mix_Chunk* chunk = nullptr;
        float left = 0, right = 0;
    };

    Mix_Chunk* effect(const std::string& path);
    int playOnChannel(const std::string& path, Mix_Chunk* chunk, bool loop, float pan, float gain);
    int playLine(SoundRole role, Mix_Chunk* chunk, float pan, float gain);
    double seconds(std::uint64_t frame) const { return double(frame) / rate_; }
    std::uint64_t frameAt(double seconds) const;
    int frames(const Mix_Chunk& chunk) const;
    // Called by the mixer: one channel's part of a block, and the whole block at its end.
    static void duckChannel(int channel, void* stream, int bytes, void* self);
    static void mixLines(void* self, std::uint8_t* stream, int bytes);
    void mixLine(LineSound& line, std::int16_t* out, int count);

    bool open_ = false;
    float volume_ = 1.0f;
    int rate_ = 44100;
    int outChannels_ = 2;
    std::unordered_map<std::string, Mix_Chunk*> effects_; // nullptr: failed to load, not retried
    Mix_Music* music_ = nullptr;
    std::string musicPath_;

    std::mutex lock_; // the rule, the slots and the clock, between the game and the mixer
    VoiceRule rule_;
    std::uint64_t mixed_ = 0; // frames mixed: the rule's clock
    std::array<ChannelSound, kChannels> channels_{};
    std::array<LineSound, kLines> lines_{};
};

} // namespace engine
