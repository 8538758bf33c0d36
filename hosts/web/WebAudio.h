#pragma once
// Sound in the browser: the page plays it through Web Audio, decoded from the same MP3 and WAV
// files as everywhere. Every call is also traced as the trace backend traces it (so a missing
// file is reported the same way). The page unlocks its audio on the first touch and pauses it
// while the tab is hidden.

#include "engine/audio/Audio.h"

namespace web {

class WebAudio final : public engine::AudioBackend {
public:
    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override { return traced_.backgroundMusicVolume(); }

private:
    engine::TraceAudio traced_;
};

} // namespace web
