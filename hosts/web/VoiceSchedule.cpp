/*
 * Walks the voice rule from one change to the next and writes each piece down as a gain ramp,
 * until the sound is done, its gain holds for good or kMostRamps is reached.
 */
#include "hosts/web/VoiceSchedule.h"

#include <algorithm>
#include <cmath>

namespace web {

SoundSchedule scheduleOf(const engine::VoiceRule& rule, engine::VoiceRule::Id id, double now)
{
    SoundSchedule schedule;
    schedule.start = rule.startOf(id);
    if (!std::isfinite(schedule.start))
        return schedule;
    double t = std::max(now, schedule.start);
    for (int i = 0; i < kMostRamps; ++i) {
        if (rule.done(id, t)) {
            schedule.stop = t;
            break;
        }
        const engine::VoiceRule::Piece piece = rule.gain(id, t);
        if (!std::isfinite(piece.until)) {
            schedule.ramps.push_back({t, piece.gain, t, piece.gain});
            break;
        }
        // A gain of 1 changing by -0.5 a second over 2 seconds ends at 0.
        const float to = piece.gain + piece.perSecond * float(piece.until - t);
        schedule.ramps.push_back({t, piece.gain, piece.until, to});
        t = piece.until;
    }
    return schedule;
}

} // namespace web
