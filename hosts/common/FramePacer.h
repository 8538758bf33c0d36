#pragma once
// Keeps a window's or page's frames on a steady beat (the game asks for 30 a second). Each frame steps
// the game by one animation interval, so the beat is what keeps game time in step with the clock.
// After a long stall (a dragged window, a slow disk) the beat starts afresh instead of running a
// burst of catch-up frames: it makes up as much lag as a phone's view does (game/app/FrameClock.h).

#include "game/app/FrameClock.h"

namespace hosts {

class FramePacer {
public:
    explicit FramePacer(double interval) : interval_(interval) {}

    void setInterval(double interval) { interval_ = interval; }
    double interval() const { return interval_; }

    // Call when a frame is done, with the clock's time in seconds: how long to wait before the
    // next frame starts (0 when it is already due).
    double delayAfterFrame(double now);

private:
    // Frames late beyond which the beat is reset rather than caught up.
    static constexpr double kMaxLagFrames = dayloop::kMaxLagFrames;

    double interval_;
    double nextFrame_ = 0;
    bool started_ = false;
};

} // namespace hosts
