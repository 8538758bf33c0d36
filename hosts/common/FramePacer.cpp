/*
 * Works out the wait between frames from a running due time.
 */
#include "hosts/common/FramePacer.h"

namespace hosts {

double FramePacer::delayAfterFrame(double now)
{
    if (!started_) {
        started_ = true;
        nextFrame_ = now;
    }
    nextFrame_ += interval_;
    // At an interval of 0.04 s, finishing 0.01 s after the last due time gives a wait of 0.03 s.
    if (now - nextFrame_ > kMaxLagFrames * interval_)
        nextFrame_ = now;
    return nextFrame_ > now ? nextFrame_ - now : 0.0;
}

} // namespace hosts
