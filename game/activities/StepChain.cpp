/*
 * Keeps one flag per step, an out-of-range step reading as closed. In a strict chain open clears
 * the flags first, so openCount stays at 0 or 1 and firstOpen gives the open step. take closes
 * what it finds open, so a second take returns false.
 */
#include "game/activities/StepChain.h"

#include <algorithm>
#include <cassert>

void StepFlags::open(int step)
{
    assert(valid(step));
    // With NDEBUG the assert is gone, and this check still keeps the index in range.
    if (!valid(step))
        return;
    if (strict())
        std::fill(open_.begin(), open_.end(), false);
    open_[static_cast<std::size_t>(step)] = true;
}

void StepFlags::close(int step)
{
    if (valid(step))
        open_[static_cast<std::size_t>(step)] = false;
}

void StepFlags::closeAll()
{
    std::fill(open_.begin(), open_.end(), false);
}

bool StepFlags::isOpen(int step) const
{
    return valid(step) && open_[static_cast<std::size_t>(step)];
}

bool StepFlags::take(int step)
{
    if (!isOpen(step))
        return false;
    close(step);
    return true;
}

int StepFlags::openCount() const
{
    return static_cast<int>(std::count(open_.begin(), open_.end(), true));
}

int StepFlags::firstOpen() const
{
    const auto it = std::find(open_.begin(), open_.end(), true);
    return it == open_.end() ? -1 : static_cast<int>(it - open_.begin());
}
