#pragma once
// The audio interface the game talks to, and its backends: trace (records each call as an event
// for the runner and the tests), silent, and SDL_mixer (desktop, in its own target). A backend
// that sounds applies the voice rule (VoiceRule.h) to what it mixes, asking Audio::roleOf which
// of its sounds are spoken lines.

#include "engine/audio/VoiceRule.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopAllEffects() = 0;
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float backgroundMusicVolume() const = 0;
};

class Audio {
public:
    // The process-wide backend (silent until a host sets one).
    static AudioBackend& backend();
    static void setBackend(std::unique_ptr<AudioBackend> backend);

    // What a sound is, by the path the game plays it by; the game sets it (null: every sound is
    // an effect).
    using RoleOf = SoundRole (*)(std::string_view path);
    static void setRoles(RoleOf roleOf);
    static SoundRole roleOf(std::string_view path);
};

// Does nothing but remember the music volume.
class SilentAudio : public AudioBackend {
public:
    int playEffect(const std::string&, bool, float, float, float) override { return 0; }
    void stopAllEffects() override {}
    void playBackgroundMusic(const std::string&, bool) override {}
    void stopBackgroundMusic(bool) override {}
    void setBackgroundMusicVolume(float volume) override { volume_ = volume; }
    float backgroundMusicVolume() const override { return volume_; }

private:
    float volume_ = 1.0f;
};

// Emits "effect PATH loop=0|1", "effects-stop", "music PATH", "music-stop", "music-volume V"
// (V clamped to 0..1 and written shortest: 0, 0.5, 1); checks that each named file exists (a missing
// one is reported through log::missing after its event). Effect ids count up from 1.
class TraceAudio : public AudioBackend {
public:
    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override { return volume_; }

    float lastEffectGain() const { return lastGain_; }

private:
    float volume_ = 1.0f;
    float lastGain_ = 0.0f;
    int nextId_ = 1;
};

} // namespace engine
