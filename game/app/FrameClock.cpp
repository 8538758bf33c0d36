#include "game/app/FrameClock.h"

#include <algorithm>

namespace dayloop {

double FrameClock::advance(std::int64_t nanos, double interval)
{
    const bool first = !started_;
    const std::int64_t last = last_;
    started_ = true;
    last_ = nanos;
    if (first || nanos <= last)
        return 0.0;
    // The difference in whole nanoseconds first: two large stamps as doubles lose the small part.
    const double elapsed = static_cast<double>(nanos - last) * 1e-9;
    return std::min(elapsed, kMaxLagFrames * interval);
}

} // namespace dayloop
