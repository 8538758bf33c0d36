/*
 * Hands the game's sound calls to the page, after tracing them, and keeps the effects in sounds_
 * under the ids the page uses. playEffect() only asks for a sound; soundReady() later brings its
 * length, enters it in the voice rule and schedules every decoded sound again. Sounds leave the
 * map when they are over, dropped or stopped.
 */
#include "hosts/web/WebAudio.h"

#include "engine/files/Files.h"
#include "hosts/web/PageCalls.h"
#include "hosts/web/VoiceSchedule.h"

#include <vector>

namespace web {
namespace {
// The file's name under the asset root, as the page fetches it; nothing when it is missing (the
// trace backend has said so).
std::optional<std::string> nameUnderRoot(const std::string& path)
{
    const auto file = engine::Files::instance().find(path);
    if (!file)
        return std::nullopt;
    return file->lexically_relative(engine::Files::instance().root()).generic_string();
}
} // namespace

int WebAudio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain)
{
    traced_.playEffect(path, loop, pitch, pan, gain);
    const auto name = nameUnderRoot(path);
    // 0 is no sound's id, as nextId_ starts at 1.
    if (!name)
        return 0;
    const int id = nextId_++;
    // Entered before the page is asked, so that its answer finds the id.
    sounds_[id] = Sound{.role = engine::Audio::roleOf(path), .loop = loop, .pitch = pitch};
    page::playEffect(id, *name, loop, pitch, pan, gain);
    return id;
}

void WebAudio::soundReady(int id, double length, double now)
{
    const auto it = sounds_.find(id);
    if (it == sounds_.end())
        return; // stopped meanwhile
    Sound& sound = it->second;
    const float rate = sound.pitch > 0.25f && sound.pitch < 4.0f ? sound.pitch : 1.0f; // as the page plays it
    // The rule needs the time as played: 3 seconds at pitch 2 last 1.5.
    sound.rule = rule_.add(sound.role, now, sound.loop ? engine::VoiceRule::kForever : length / rate);
    scheduleAll(now);
}

void WebAudio::soundDropped(int id)
{
    sounds_.erase(id);
}

void WebAudio::scheduleAll(double now)
{
    std::vector<double> ramps;
    for (auto it = sounds_.begin(); it != sounds_.end();) {
        const Sound& sound = it->second;
        if (sound.rule == 0) { // still loading
            ++it;
            continue;
        }
        const SoundSchedule schedule = scheduleOf(rule_, sound.rule, now);
        // A sound that is never to start has an infinite start, so it is not erased here and the
        // page is still told.
        if (rule_.done(sound.rule, now) && now >= schedule.start) {
            it = sounds_.erase(it); // over: the page's source has ended by itself, or does now
            continue;
        }
        ramps.clear();
        // Four numbers a ramp, in this order: at, from, until, to.
        for (const GainRamp& ramp : schedule.ramps)
            ramps.insert(ramps.end(), {ramp.at, double(ramp.from), ramp.until, double(ramp.to)});
        page::scheduleSound(it->first, schedule.start, schedule.stop, ramps);
        ++it;
    }
}

void WebAudio::stopAllEffects()
{
    traced_.stopAllEffects();
    rule_.clear();
    // Sounds still loading go too, so a late soundReady() does not bring them back.
    sounds_.clear();
    page::stopAllEffects();
}

void WebAudio::playBackgroundMusic(const std::string& path, bool loop)
{
    traced_.playBackgroundMusic(path, loop);
    if (const auto name = nameUnderRoot(path))
        page::playMusic(*name, loop);
}

void WebAudio::stopBackgroundMusic(bool releaseData)
{
    traced_.stopBackgroundMusic(releaseData);
    page::stopMusic();
}

void WebAudio::setBackgroundMusicVolume(float volume)
{
    traced_.setBackgroundMusicVolume(volume);
    // Read back, so that the page gets the value backgroundMusicVolume() reports.
    page::setMusicVolume(traced_.backgroundMusicVolume());
}

} // namespace web
