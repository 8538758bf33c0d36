#pragma once
// How far a frame drawn at a moment of the real clock advances the game (a phone's view draws
// when the display asks, not on a beat of its own): the time since the last frame, at most
// kMaxLagFrames of the game's interval, so that a stall or a clock that jumps is not played as
// one long frame. The desktop window's pacer catches up no more lag than that either.

#include <cstdint>

namespace dayloop {

// Frames of lag a host makes up; beyond it the time is let go.
constexpr double kMaxLagFrames = 3;

class FrameClock {
public:
    // Seconds to advance for a frame at `nanos` (any monotonic clock). The first frame after a
    // start or a restart() advances nothing: no frame came before it. A clock that goes back
    // advances nothing and counts on from where it is.
    double advance(std::int64_t nanos, double interval);
    // The next frame is a first one again (the app was away: that time is not the game's).
    void restart() { started_ = false; }

private:
    bool started_ = false;
    std::int64_t last_ = 0;
};

} // namespace dayloop
