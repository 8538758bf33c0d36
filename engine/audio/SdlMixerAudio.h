#pragma once
// Real sound for the desktop host, through SDL_mixer. Effects are decoded once per path and kept
// (WAV and MP3); one piece of music is loaded at a time. If the audio device cannot be opened the
// backend logs one error and stays silent. Pitch is not supported by the mixer: an effect always
// plays at its own pitch, whatever is asked. Must be destroyed before SDL_Quit.

#include "engine/audio/Audio.h"

#include <string>
#include <unordered_map>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlMixerAudio : public AudioBackend {
public:
    SdlMixerAudio();
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    bool isOpen() const { return open_; }

    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override { return volume_; }

private:
    Mix_Chunk* effect(const std::string& path);

    bool open_ = false;
    float volume_ = 1.0f;
    std::unordered_map<std::string, Mix_Chunk*> effects_; // nullptr: failed to load, not retried
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
};

} // namespace engine
