#pragma once
// Sound in the browser: the page plays it through Web Audio, decoded from the same MP3 and WAV
// files as everywhere. Every call is also traced as the trace backend traces it (so a missing
// file is reported the same way). The voice rule (engine/audio/VoiceRule.h) is kept here, on the
// page's audio clock: when the page has decoded a sound (and so knows its length) the sound joins
// the rule, and every sound the rule holds gets its schedule again (VoiceSchedule.h): when it
// starts, its gain from moment to moment, where it is cut off. The page unlocks its audio on the
// first touch and suspends it while the tab is hidden (its clock stands still then).

#include "engine/audio/Audio.h"
#include "engine/audio/VoiceRule.h"

#include <unordered_map>

namespace web {

class WebAudio final : public engine::AudioBackend {
public:
    // An effect's id is the page's for it, counted from 1.
    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override { return traced_.backgroundMusicVolume(); }

    // The page has decoded sound `id`, `length` seconds long, at `now` seconds of its audio clock.
    void soundReady(int id, double length, double now);
    // The page plays sound `id` not at all (it could not be had, or came too late to answer).
    void soundDropped(int id);

private:
    struct Sound {
        engine::SoundRole role;
        bool loop;
        float pitch;
        engine::VoiceRule::Id rule = 0; // 0 until the page has decoded it
    };
    void scheduleAll(double now);

    engine::TraceAudio traced_;
    engine::VoiceRule rule_;
    std::unordered_map<int, Sound> sounds_; // asked for and not yet over
    int nextId_ = 1;
};

} // namespace web
