// The voice rule told ahead of time: a sound's schedule (start, straight gain ramps, stop) must
// give the very gains the rule gives at every moment, whatever the rule has to say about it:
// a line alone, a line making way for a new one, an effect ducked under a line, a waiting line.

#include "hosts/web/VoiceSchedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace web {
namespace {

using engine::SoundRole;
using engine::VoiceRule;

// The gain a schedule gives at `t`, or nothing before its first ramp.
std::optional<float> scheduledGain(const SoundSchedule& schedule, double t)
{
    std::optional<float> gain;
    for (const GainRamp& ramp : schedule.ramps) {
        if (t < ramp.at)
            break;
        if (ramp.until <= ramp.at || t >= ramp.until)
            gain = ramp.until <= ramp.at ? ramp.from : ramp.to;
        else
            gain = ramp.from + (ramp.to - ramp.from) * float((t - ramp.at) / (ramp.until - ramp.at));
    }
    return gain;
}

struct Case {
    const char* what;
    // Plays sounds into the rule; returns the one to follow and the moment its schedule is made.
    std::function<std::pair<VoiceRule::Id, double>(VoiceRule&)> play;
    double length; // of the one followed: it ends there by itself
};

TEST(VoiceSchedule, GivesTheRulesGainAtEveryMoment)
{
    const Case cases[] = {
        {"a line alone", [](VoiceRule& r) { return std::pair(r.add(SoundRole::Voice, 1.0, 2.0), 1.0); }, 2.0},
        {"a line cut by a newer one",
         [](VoiceRule& r) {
             const auto first = r.add(SoundRole::Voice, 0.0, 3.0);
             r.add(SoundRole::Voice, 1.0, 1.0);
             return std::pair(first, 1.0);
         },
         3.0},
        {"the newer line, after the hand-over",
         [](VoiceRule& r) {
             r.add(SoundRole::Voice, 0.0, 3.0);
             return std::pair(r.add(SoundRole::Voice, 1.0, 1.0), 1.0);
         },
         1.0},
        {"an effect ducked under a line",
         [](VoiceRule& r) {
             const auto effect = r.add(SoundRole::Effect, 0.0, 5.0);
             r.add(SoundRole::Voice, 1.0, 1.5);
             return std::pair(effect, 1.0);
         },
         5.0},
        {"an effect started under a line, looping",
         [](VoiceRule& r) {
             r.add(SoundRole::Voice, 0.0, 1.0);
             return std::pair(r.add(SoundRole::Effect, 0.5, VoiceRule::kForever), 0.5);
         },
         VoiceRule::kForever},
        {"a line that waits for the one speaking",
         [](VoiceRule& r) {
             r.add(SoundRole::Voice, 0.0, 2.0);
             return std::pair(r.add(SoundRole::WaitingVoice, 0.5, 1.0), 0.5);
         },
         1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VoiceRule rule;
        const auto [id, now] = c.play(rule);
        const SoundSchedule schedule = scheduleOf(rule, id, now);
        ASSERT_TRUE(std::isfinite(schedule.start));
        EXPECT_EQ(schedule.start, rule.startOf(id));
        ASSERT_FALSE(schedule.ramps.empty());
        // Silent from where the schedule cuts it off, or else from its own end.
        const double end = std::min(schedule.stop, schedule.start + c.length);
        for (double t = std::max(now, schedule.start); t < now + 8; t += 0.005) {
            if (rule.done(id, t)) {
                EXPECT_LE(end, t + 1e-9) << "still sounding at " << t;
                break;
            }
            EXPECT_GT(end, t) << "silent at " << t << " while the rule still sounds it";
            const auto gain = scheduledGain(schedule, t);
            ASSERT_TRUE(gain.has_value()) << t;
            EXPECT_NEAR(*gain, rule.gain(id, t).gain, 1e-4) << "at " << t;
        }
    }
}

TEST(VoiceSchedule, ALineDroppedUnheardOrAnUnknownSoundIsNeverStarted)
{
    VoiceRule rule;
    rule.add(SoundRole::Voice, 0.0, 2.0);
    const auto dropped = rule.add(SoundRole::Voice, 1.0, 1.0); // waits for the hand-over...
    rule.add(SoundRole::Voice, 1.0, 1.0);                      // ...and gives way to the newest
    for (const VoiceRule::Id id : {dropped, VoiceRule::Id(999)}) {
        const SoundSchedule schedule = scheduleOf(rule, id, 1.0);
        EXPECT_FALSE(std::isfinite(schedule.start)) << id;
        EXPECT_TRUE(schedule.ramps.empty()) << id;
    }
}

} // namespace
} // namespace web
