/*
 * Keeps the one backend and the one role lookup that the whole process shares, and writes the
 * trace backend's events. Calls reach a backend through `Audio::backend()`, which makes a silent
 * one when none is set. The trace backend plays nothing: it logs each request, then looks up the
 * file it names.
 */
#include "engine/audio/Audio.h"

#include "engine/files/Files.h"
#include "engine/platform/Log.h"

#include <charconv>

namespace engine {
namespace {

std::unique_ptr<AudioBackend>& current()
{
    // Built at the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}

std::string shortest(float value)
{
    char buffer[32];
    // Without a format or precision, `to_chars` writes the fewest digits that read back as the
    // same float. It adds no terminator, hence the string from a pointer range.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void checkExists(const std::string& path)
{
    Files::instance().fullPath(path);
}

} // namespace

AudioBackend& Audio::backend()
{
    auto& backend = current();
    if (!backend)
        backend = std::make_unique<SilentAudio>();
    return *backend;
}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend)
{
    // The former backend is destroyed here, so references from `backend()` must not be kept across
    // this call. After a null one, the next `backend()` makes a silent one.
    current() = std::move(backend);
}

namespace {
Audio::RoleOf roles = nullptr;
} // namespace

void Audio::setRoles(RoleOf roleOf)
{
    roles = roleOf;
}

SoundRole Audio::roleOf(std::string_view path)
{
    return roles ? roles(path) : SoundRole::Effect;
}

int TraceAudio::playEffect(const std::string& path, bool loop, float, float, float gain)
{
    log::event("effect " + path + (loop ? " loop=1" : " loop=0"));
    checkExists(path);
    lastGain_ = gain;
    return nextId_++;
}

void TraceAudio::stopAllEffects()
{
    log::event("effects-stop");
}

void TraceAudio::playBackgroundMusic(const std::string& path, bool)
{
    log::event("music " + path);
    checkExists(path);
}

void TraceAudio::stopBackgroundMusic(bool)
{
    log::event("music-stop");
}

// NaN fails the first comparison and becomes 0; 1.7 becomes 1.
void TraceAudio::setBackgroundMusicVolume(float volume)
{
    // Same range a real mixer accepts, so the trace shows what would be heard.
    volume_ = volume > 0.0f ? (volume < 1.0f ? volume : 1.0f) : 0.0f;
    log::event("music-volume " + shortest(volume_));
}

} // namespace engine
