#pragma once
// The voice rule (engine/audio/VoiceRule.h) as a browser's audio follows it: where the desktop
// mixer asks the rule for each block it mixes, Web Audio is told ahead of time, so a sound's part
// of the rule becomes when it starts, its gain as straight ramps from one moment to another, and
// when it stops for good. Made again for every sound whenever the rule changes (a sound added,
// all stopped), from that moment on.

#include "engine/audio/VoiceRule.h"

#include <vector>

namespace web {

struct GainRamp {
    double at;    // seconds of the output clock
    float from;   // gain at `at`
    double until; // ramping in a straight line to `to` here (== at: held from then on)
    float to;
};

struct SoundSchedule {
    double start = engine::VoiceRule::kForever; // kForever: never heard (dropped, or unknown)
    std::vector<GainRamp> ramps;                // from max(now, start) on
    double stop = engine::VoiceRule::kForever;  // cut off here, before its own end (a hand-over)
};

// At most this many ramps are given at once; the schedule is made again before they run out
// (each change of the rule makes it again, and a sound's gain changes only with the rule).
inline constexpr int kMostRamps = 16;

SoundSchedule scheduleOf(const engine::VoiceRule& rule, engine::VoiceRule::Id id, double now);

} // namespace web
