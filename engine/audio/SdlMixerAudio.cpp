#include "engine/audio/SdlMixerAudio.h"

#include "engine/files/Files.h"
#include "engine/platform/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace engine {
namespace {

// Enough for a burst of taps over a looping effect or two.
constexpr int kChannels = 16;

int mixerVolume(float gain)
{
    if (!(gain > 0.0f)) // also NaN
        return 0;
    return static_cast<int>(std::min(gain, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

} // namespace

SdlMixerAudio::SdlMixerAudio()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::error(std::string("audio: cannot start SDL audio: ") + SDL_GetError() + "; sound is off");
        return;
    }
    // Without the MP3 decoder the WAV sounds still play; each MP3 then reports its own failure.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        log::error(std::string("audio: no MP3 decoder: ") + Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        log::error(std::string("audio: cannot open the audio device: ") + Mix_GetError() + "; sound is off");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    Mix_VolumeMusic(mixerVolume(volume_));
    open_ = true;
}

SdlMixerAudio::~SdlMixerAudio()
{
    if (!open_)
        return;
    // Nothing may still be playing from a chunk or music when it is freed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : effects_)
        if (chunk)
            Mix_FreeChunk(chunk);
    if (music_)
        Mix_FreeMusic(music_);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerAudio::effect(const std::string& path)
{
    if (auto it = effects_.find(path); it != effects_.end())
        return it->second;
    auto file = Files::instance().fullPath(path);
    if (!file)
        return nullptr; // reported; not cached so that a file added later is found
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(file->c_str(), "rb"), 1);
    if (!chunk)
        log::error("audio: cannot load " + file->string() + ": " + Mix_GetError());
    effects_.emplace(path, chunk);
    return chunk;
}

int SdlMixerAudio::playEffect(const std::string& path, bool loop, float, float pan, float gain)
{
    if (!open_)
        return 0;
    Mix_Chunk* chunk = effect(path);
    if (!chunk)
        return 0;
    // Pick the channel first so volume and panning are in place before the first sample; when all
    // are busy the oldest sound gives way to the new tap.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        channel = Mix_GroupOldest(-1);
        if (channel < 0)
            return 0;
        Mix_HaltChannel(channel);
    }
    Mix_Volume(channel, mixerVolume(gain));
    const float p = pan == pan ? std::clamp(pan, -1.0f, 1.0f) : 0.0f; // NaN: centre
    auto left = static_cast<Uint8>(p > 0 ? 255 * (1 - p) : 255);
    auto right = static_cast<Uint8>(p < 0 ? 255 * (1 + p) : 255);
    Mix_SetPanning(channel, left, right);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        log::error("audio: cannot play " + path + ": " + Mix_GetError());
        return 0;
    }
    return channel + 1;
}

void SdlMixerAudio::stopAllEffects()
{
    if (open_)
        Mix_HaltChannel(-1);
}

void SdlMixerAudio::playBackgroundMusic(const std::string& path, bool loop)
{
    if (!open_)
        return;
    if (!music_ || musicPath_ != path) {
        Mix_HaltMusic();
        if (music_)
            Mix_FreeMusic(music_);
        music_ = nullptr;
        musicPath_.clear();
        auto file = Files::instance().fullPath(path);
        if (!file)
            return;
        music_ = Mix_LoadMUS(file->c_str());
        if (!music_) {
            log::error("audio: cannot load music " + file->string() + ": " + Mix_GetError());
            return;
        }
        musicPath_ = path;
    }
    Mix_VolumeMusic(mixerVolume(volume_));
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
        log::error("audio: cannot play music " + path + ": " + Mix_GetError());
}

void SdlMixerAudio::stopBackgroundMusic(bool releaseData)
{
    if (!open_)
        return;
    Mix_HaltMusic();
    if (releaseData && music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
        musicPath_.clear();
    }
}

void SdlMixerAudio::setBackgroundMusicVolume(float volume)
{
    volume_ = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    if (open_)
        Mix_VolumeMusic(mixerVolume(volume_));
}

} // namespace engine
