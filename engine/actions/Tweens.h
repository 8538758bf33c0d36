#pragma once
// Tweens as flat records: what a move, scale, turn, fade or wait does to its node and how far it
// has got, by value. A tween run on its own, or a spawn of tweens, keeps all its tracks in one
// `Tweens` record. Whoever steps one, the action holding it or the action manager stepping a copy
// of it frame after frame, goes through tweens::advance(): a switch on each track's kind, no
// virtual call and no object of its own per track. Running tweens are the most common thing a
// frame steps: in most frames none of a record's tracks ends, which one test finds out, and the
// tracks still running (kept ahead of those that have finished) are stepped with no test of their
// own.

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace engine {

// Tolerance for comparing accumulated frame times with durations (30 steps of 1/30 make 1 s).
inline constexpr double kTimeEpsilon = 1e-6;

enum class TweenKind : std::uint8_t { Wait, MoveTo, MoveBy, ScaleTo, RotateBy, FadeTo };
enum class TweenEase : std::uint8_t { Linear, CubicInOut };

// One track: what it was asked for, and what it took from the node when it started.
struct TweenTrack {
    double duration = 0; // seconds, never negative
    // Asked for: MoveTo's point, MoveBy's offset, ScaleTo's x and y, RotateBy's degrees in x.
    Vec2 to;
    // Taken at the start: the node's position, scale or rotation (x); FadeTo's opacity (x) and
    // change (y).
    Vec2 from;
    // MoveBy: where it last put the node (a move that others give the node meanwhile is kept).
    // FadeTo: 0.5 or -0.5, which rounds toward the target.
    Vec2 last;
    int toOpacity = 0; // FadeTo's target
    TweenKind kind = TweenKind::Wait;
    TweenEase ease = TweenEase::Linear;
    std::uint8_t order = 0; // its place among the tracks, which step in this order
};

struct Tweens {
    static constexpr std::size_t kMostTracks = 4;
    // Every track starts together and takes the same frames: one clock for all.
    double elapsed = 0;
    double duration = 0; // the longest track's
    // The soonest end among the running tracks, less the tolerance: most frames no track reaches
    // it, and all are stepped with no test of their own. Below any time when none runs.
    double soonestEnd = 0;
    std::uint8_t count = 0;
    // The running tracks come first, in their order; those that have finished follow.
    std::uint8_t running = 0;
    // A spawn hands on what is left of the frame after its longest part; a tween alone, what is
    // left after itself. (The two round differently.)
    bool spawned = false;
    TweenTrack tracks[kMostTracks];
};

namespace tweens {

inline float easeCubicInOut(float t)
{
    t *= 2;
    if (t < 1)
        return 0.5f * t * t * t;
    t -= 2;
    return 0.5f * (t * t * t + 2);
}

inline void start(TweenTrack& track, const Node& node)
{
    switch (track.kind) {
    case TweenKind::Wait:
        break;
    case TweenKind::MoveTo:
        track.from = node.getPosition();
        break;
    case TweenKind::MoveBy:
        track.from = track.last = node.getPosition();
        break;
    case TweenKind::ScaleTo:
        track.from = {node.getScaleX(), node.getScaleY()};
        break;
    case TweenKind::RotateBy:
        track.from.x = node.getRotation();
        break;
    case TweenKind::FadeTo: {
        const int from = node.getOpacity();
        track.from = {static_cast<float>(from), static_cast<float>(track.toOpacity - from)};
        track.last.x = track.toOpacity >= from ? 0.5f : -0.5f;
        break;
    }
    }
}

// The soonest end among the running tracks, less the tolerance.
inline double soonestEnd(const Tweens& set)
{
    if (set.running == 0)
        return -std::numeric_limits<double>::infinity();
    double soonest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < set.running; ++i)
        soonest = std::min(soonest, set.tracks[i].duration - kTimeEpsilon);
    return soonest;
}

inline void start(Tweens& set, const Node& node)
{
    // Every track runs again, in its own order.
    std::sort(set.tracks, set.tracks + set.count,
              [](const TweenTrack& a, const TweenTrack& b) { return a.order < b.order; });
    set.elapsed = 0;
    set.running = set.count;
    set.soonestEnd = soonestEnd(set);
    for (std::size_t i = 0; i < set.count; ++i)
        start(set.tracks[i], node);
}

// The track's effect at progress `t` (0..1, before its ease).
[[gnu::always_inline]] inline void apply(TweenTrack& track, Node& node, float t)
{
    if (track.ease == TweenEase::CubicInOut)
        t = easeCubicInOut(t);
    if (track.kind > TweenKind::FadeTo)
        __builtin_unreachable();
    switch (track.kind) {
    case TweenKind::Wait:
        break;
    case TweenKind::MoveTo:
        node.setPosition(track.from + (track.to - track.from) * t);
        break;
    case TweenKind::MoveBy:
        track.from = track.from + (node.getPosition() - track.last);
        track.last = track.from + track.to * t;
        node.setPosition(track.last);
        break;
    case TweenKind::ScaleTo:
        node.setScale(track.from.x + (track.to.x - track.from.x) * t,
                      track.from.y + (track.to.y - track.from.y) * t);
        break;
    case TweenKind::RotateBy:
        node.setRotation(track.from.x + track.to.x * t);
        break;
    case TweenKind::FadeTo:
        node.setOpacity(static_cast<int>(track.from.x + track.from.y * t + track.last.x));
        break;
    }
}

// A step in which tracks may finish: each running one is tested against its own end.
bool advanceToEnds(Tweens& set, Node& node, double dt, double before, double& left);

// Advances every track that has not finished by `dt` seconds. Returns whether all have finished
// now, with the time left over in `left`.
[[gnu::always_inline]] inline bool advance(Tweens& set, Node& node, double dt, double& left)
{
    const double before = set.elapsed;
    const double elapsed = set.elapsed = before + dt;
    if (!(elapsed < set.soonestEnd)) [[unlikely]]
        return advanceToEnds(set, node, dt, before, left);
    // None finishes: each running track at its progress, in order.
    for (TweenTrack *track = set.tracks, *end = set.tracks + set.running; track != end; ++track)
        apply(*track, node, static_cast<float>(elapsed / track->duration));
    return false;
}

} // namespace tweens
} // namespace engine
