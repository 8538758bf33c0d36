/*
 * Handles the frames in which `advance()` finds that some track may end: it steps each running
 * track, sets apart those that finish and works out the time left over.
 */
#include "engine/actions/Tweens.h"

#include <algorithm>

namespace engine::tweens {

bool advanceToEnds(Tweens& set, Node& node, double dt, double before, double& left)
{
    const double elapsed = set.elapsed;
    TweenTrack* const tracks = set.tracks;
    // Those still running move ahead of those that finish now, each kept in its order.
    TweenTrack finished[Tweens::kMostTracks];
    std::size_t stillRunning = 0, finishing = 0;
    for (std::size_t i = 0; i < set.running; ++i) {
        TweenTrack& track = tracks[i];
        // A track of no length takes this branch at any elapsed time from 0 up, so the division
        // below never meets a zero duration.
        if (elapsed >= track.duration - kTimeEpsilon) {
            apply(track, node, 1.0f);
            finished[finishing++] = track;
        } else {
            apply(track, node, static_cast<float>(elapsed / track.duration));
            // `stillRunning` never passes `i`, so this overwrites only tracks already handled.
            tracks[stillRunning++] = track;
        }
    }
    std::copy(finished, finished + finishing, tracks + stillRunning);
    set.running = static_cast<std::uint8_t>(stillRunning);
    set.soonestEnd = soonestEnd(set);
    if (set.running)
        return false;
    // Spawned, 1 s long, `before` 0.9, `dt` 0.25: 0.1 s was still needed, so 0.15 is left.
    left = set.spawned ? std::max(0.0, dt - std::max(0.0, set.duration - before))
                       : std::max(0.0, elapsed - set.duration);
    return true;
}

} // namespace engine::tweens
