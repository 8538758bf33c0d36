#include "engine/audio/SdlMixerAudio.h"

#include "engine/files/Files.h"
#include "engine/platform/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

float unitGain(float gain)
{
    return gain > 0.0f ? std::min(gain, 1.0f) : 0.0f;
} // also NaN

int mixerVolume(float gain)
{
    return static_cast<int>(unitGain(gain) * MIX_MAX_VOLUME + 0.5f);
}

// The left and right gains of a pan from -1 (left) to 1 (right), as the mixer's panning gives.
std::pair<float, float> panned(float pan)
{
    const float p = pan == pan ? std::clamp(pan, -1.0f, 1.0f) : 0.0f; // NaN: centre
    return {p > 0 ? 1 - p : 1.0f, p < 0 ? 1 + p : 1.0f};
}

// Calls fn(i, gain) for frames from, from + 1, ... from + count - 1, following the rule's gain of
// one sound piece by piece.
template <class Fn>
void followGain(const VoiceRule& rule, VoiceRule::Id id, std::uint64_t from, int count, int rate, Fn&& fn)
{
    int i = 0;
    while (i < count) {
        const VoiceRule::Piece piece = rule.gain(id, double(from + i) / rate);
        int end = count;
        if (piece.until != VoiceRule::kForever) {
            const double until = std::ceil(piece.until * rate) - double(from);
            if (until < end)
                end = std::max(i + 1, static_cast<int>(until));
        }
        const float step = piece.perSecond / float(rate);
        for (int k = 0; i < end; ++i, ++k)
            fn(i, std::clamp(piece.gain + step * float(k), 0.0f, 1.0f));
    }
}

std::int16_t saturated(float sample)
{
    return static_cast<std::int16_t>(std::clamp(std::lround(sample), long(INT16_MIN), long(INT16_MAX)));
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
    Uint16 format = 0;
    Mix_QuerySpec(&rate_, &format, &outChannels_);
    // The mixer keeps the format asked (it may change only the rate and the channel count), so
    // the lines are mixed as 16-bit samples.
    if (format != AUDIO_S16SYS || rate_ <= 0 || outChannels_ <= 0) {
        log::error("audio: the device took an unexpected format; sound is off");
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_SetPostMix(&SdlMixerAudio::mixLines, this);
    open_ = true;
}

SdlMixerAudio::~SdlMixerAudio()
{
    if (!open_)
        return;
    // Nothing may still be playing from a chunk or music when it is freed.
    Mix_SetPostMix(nullptr, nullptr);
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
    const SoundRole role = Audio::roleOf(path);
    if (role != SoundRole::Effect && !loop)
        return playLine(role, chunk, pan, gain);
    return playOnChannel(path, chunk, loop, pan, gain);
}

int SdlMixerAudio::playOnChannel(const std::string& path, Mix_Chunk* chunk, bool loop, float pan, float gain)
{
    // Pick the channel first so volume, panning and the duck are in place before the first
    // sample; when all are busy the oldest sound gives way to the new tap.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        channel = Mix_GroupOldest(-1);
        if (channel < 0)
            return 0;
        Mix_HaltChannel(channel);
    }
    ChannelSound& sound = channels_[std::size_t(channel)];
    {
        std::lock_guard hold(lock_);
        const double now = seconds(mixed_);
        if (sound.id)
            rule_.remove(sound.id, now);
        const double length = loop ? VoiceRule::kForever : seconds(std::uint64_t(frames(*chunk)));
        sound = {rule_.add(SoundRole::Effect, now, length), mixed_, 0};
    }
    Mix_Volume(channel, mixerVolume(gain));
    const auto [left, right] = panned(pan);
    Mix_SetPanning(channel, static_cast<Uint8>(255 * left), static_cast<Uint8>(255 * right));
    Mix_RegisterEffect(channel, &SdlMixerAudio::duckChannel, nullptr, this);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        log::error("audio: cannot play " + path + ": " + Mix_GetError());
        std::lock_guard hold(lock_);
        rule_.remove(sound.id, seconds(mixed_));
        sound.id = 0;
        return 0;
    }
    return channel + 1;
}

int SdlMixerAudio::playLine(SoundRole role, Mix_Chunk* chunk, float pan, float gain)
{
    const auto [left, right] = panned(pan);
    const float level = unitGain(gain);
    std::lock_guard hold(lock_);
    const double now = seconds(mixed_);
    // A free slot, else one whose line is over, else the oldest line gives way.
    std::size_t slot = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].id == 0 || rule_.done(lines_[i].id, now)) {
            slot = i;
            break;
        }
        if (lines_[i].id < lines_[slot].id)
            slot = i;
    }
    if (lines_[slot].id)
        rule_.remove(lines_[slot].id, now);
    lines_[slot] = {rule_.add(role, now, seconds(std::uint64_t(frames(*chunk)))), chunk, left * level,
                    right * level};
    return kChannels + int(slot) + 1;
}

std::uint64_t SdlMixerAudio::frameAt(double seconds) const
{
    if (!(seconds < VoiceRule::kForever))
        return std::numeric_limits<std::uint64_t>::max();
    return seconds > 0 ? std::uint64_t(std::llround(seconds * rate_)) : 0;
}

int SdlMixerAudio::frames(const Mix_Chunk& chunk) const
{
    return int(chunk.alen / (sizeof(std::int16_t) * std::size_t(outChannels_)));
}

void SdlMixerAudio::duckChannel(int channel, void* stream, int bytes, void* self)
{
    auto& audio = *static_cast<SdlMixerAudio*>(self);
    std::lock_guard hold(audio.lock_);
    if (channel < 0 || channel >= kChannels)
        return;
    ChannelSound& sound = audio.channels_[std::size_t(channel)];
    // A looping sound comes in pieces within one block: each goes on from where the last ended.
    if (sound.block != audio.mixed_)
        sound = {sound.id, audio.mixed_, 0};
    const int width = audio.outChannels_;
    const int count = bytes / int(sizeof(std::int16_t) * std::size_t(width));
    auto* samples = static_cast<std::int16_t*>(stream);
    if (sound.id)
        followGain(audio.rule_, sound.id, audio.mixed_ + std::uint64_t(sound.into), count, audio.rate_,
                   [&](int i, float gain) {
                       for (int c = 0; c < width; ++c)
                           samples[i * width + c] = saturated(samples[i * width + c] * gain);
                   });
    sound.into += count;
}

void SdlMixerAudio::mixLines(void* self, std::uint8_t* stream, int bytes)
{
    auto& audio = *static_cast<SdlMixerAudio*>(self);
    std::lock_guard hold(audio.lock_);
    const int count = bytes / int(sizeof(std::int16_t) * std::size_t(audio.outChannels_));
    for (LineSound& line : audio.lines_)
        if (line.id)
            audio.mixLine(line, reinterpret_cast<std::int16_t*>(stream), count);
    audio.mixed_ += std::uint64_t(count);
}

// Adds one line's part of the block to it, from the frame the rule starts it on; lets the slot go
// when the line has been heard to its end or has faded out.
void SdlMixerAudio::mixLine(LineSound& line, std::int16_t* out, int count)
{
    const std::uint64_t blockEnd = mixed_ + std::uint64_t(count);
    const std::uint64_t start = frameAt(rule_.startOf(line.id));
    if (rule_.done(line.id, seconds(mixed_))) {
        line = {};
        return;
    }
    if (start >= blockEnd)
        return;
    const std::uint64_t first = std::max(start, mixed_);
    const std::uint64_t length = std::uint64_t(frames(*line.chunk));
    const std::uint64_t last = std::min(blockEnd, start + length);
    if (last > first) {
        const int width = outChannels_;
        const auto* samples = reinterpret_cast<const std::int16_t*>(line.chunk->abuf);
        const float left = line.left, right = line.right, middle = (line.left + line.right) / 2;
        std::int16_t* into = out + (first - mixed_) * std::uint64_t(width);
        const std::int16_t* from = samples + (first - start) * std::uint64_t(width);
        followGain(rule_, line.id, first, int(last - first), rate_, [&](int i, float gain) {
            for (int c = 0; c < width; ++c) {
                const float side = width == 1 ? middle : c == 0 ? left : c == 1 ? right : middle;
                into[i * width + c] = saturated(into[i * width + c] + from[i * width + c] * gain * side);
            }
        });
    }
    if (start + length <= blockEnd)
        line = {};
}

void SdlMixerAudio::stopAllEffects()
{
    if (!open_)
        return;
    Mix_HaltChannel(-1);
    std::lock_guard hold(lock_);
    rule_.clear();
    channels_ = {};
    lines_ = {};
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
