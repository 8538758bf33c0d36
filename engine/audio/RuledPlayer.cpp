/*
 * Turns the rule's timing into calls on a player that can only start, stop and set gain. `play()`
 * enters each sound in the rule and in `sounds_`; effects go to the player at once, while lines
 * wait there for `tick()`. Each tick asks the rule about every entry, then starts it, adjusts it,
 * or lets it go. Both share a clock that never runs back.
 */
#include "engine/audio/RuledPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Smaller changes of gain than this are not worth a call to the player.
constexpr float kSmallestChange = 1e-3f;

float unit(float gain)
{
    return gain > 0.0f ? std::min(gain, 1.0f) : 0.0f;
} // also NaN

} // namespace

RuledPlayer::RuledPlayer(Player& player, const VoiceRule::Tuning& tuning) : player_(player), rule_(tuning) {}

double RuledPlayer::advanceTo(double now)
{
    if (now > now_)
        now_ = now; // NaN and earlier moments keep the last
    return now_;
}

float RuledPlayer::gainOf(const Playing& playing, double now) const
{
    // Each factor is limited by itself: a sound asked at gain 2 under a rule gain of 0.25 is sent
    // 0.25, not 0.5.
    return unit(playing.sound.gain) * unit(rule_.gain(playing.handle, now).gain);
}

RuledPlayer::Handle RuledPlayer::play(Sound sound, SoundRole role, std::optional<double> length, double now)
{
    now = advanceTo(now);
    if (sound.loop || !length)
        role = SoundRole::Effect;
    // An unknown length counts as 0, which puts `end` at the moment of asking, so `tick()` never
    // sends a stop for such a sound.
    const double seconds = sound.loop ? VoiceRule::kForever : std::max(0.0, length.value_or(0.0));
    const Handle handle = rule_.add(role, now, seconds);
    sounds_.push_back({handle, std::move(sound), seconds, false, 0.0, 0.0f});
    if (role == SoundRole::Effect) {
        // Heard at once, however short: the rule only sets its gain.
        Playing& effect = sounds_.back();
        effect.started = true;
        effect.end = now + seconds;
        effect.sent = gainOf(effect, now);
        player_.play(handle, effect.sound, effect.sent);
    }
    return handle;
}

void RuledPlayer::tick(double now)
{
    now = advanceTo(now);
    // Entries kept slide down over those dropped, which holds the order they were asked in.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < sounds_.size(); ++i) {
        Playing& sound = sounds_[i];
        bool keep = true;
        if (!sound.started) {
            const double start = rule_.startOf(sound.handle);
            if (start == VoiceRule::kForever) {
                keep = false; // dropped unheard
            } else if (start <= now) {
                if (rule_.done(sound.handle, now)) {
                    keep = false; // came and went between two ticks
                } else {
                    sound.started = true;
                    // Counted from the rule's start, not from this tick: a 1.5 s line due at 2.0
                    // but started at 2.01 ends at 3.5.
                    sound.end = start + sound.length;
                    sound.sent = gainOf(sound, now);
                    player_.play(sound.handle, sound.sound, sound.sent);
                }
            }
        } else if (rule_.done(sound.handle, now)) {
            if (now < sound.end)
                player_.stop(sound.handle); // cut short: it has faded out
            // The gain below is compared with the one last sent, not last tick's, so slow changes
            // add up: with steps of 0.0004 the third is sent.
            keep = false;
        } else if (const float gain = gainOf(sound, now); std::abs(gain - sound.sent) >= kSmallestChange) {
            player_.setGain(sound.handle, gain);
            sound.sent = gain;
        }
        if (keep) {
            // Moving an entry onto itself could lose its strings.
            if (kept != i)
                sounds_[kept] = std::move(sound);
            ++kept;
        }
    }
    sounds_.erase(sounds_.begin() + std::ptrdiff_t(kept), sounds_.end());
}

void RuledPlayer::stopAll()
{
    // Waiting lines are forgotten too, so no later tick starts them; the clock keeps its time.
    rule_.clear();
    sounds_.clear();
    player_.stopAll();
}

} // namespace engine
