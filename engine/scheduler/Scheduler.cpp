/*
 * Runs the timers once a frame, in the order they were scheduled. Cancelling only marks a timer,
 * and sweep drops the marked ones once the update loop is over, so callbacks may schedule and
 * unschedule freely while the loop walks the list by index.
 */
#include "engine/scheduler/Scheduler.h"

#include "engine/actions/Action.h"

#include <algorithm>
#include <memory>

namespace engine {

void Scheduler::schedule(Node* target, const std::string& key, float interval,
                         std::function<void(float)> callback)
{
    unschedule(target, key);
    auto timer = std::make_shared<Timer>();
    timer->target = target;
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->callback = std::move(callback);
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(Node* target, const std::string& key)
{
    for (auto& timer : timers_)
        if (timer->target.get() == target && timer->key == key)
            timer->cancelled = true;
    if (!updating_)
        sweep();
}

void Scheduler::unscheduleAll(Node* target)
{
    for (auto& timer : timers_)
        if (timer->target.get() == target)
            timer->cancelled = true;
    if (!updating_)
        sweep();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const
{
    return std::any_of(timers_.begin(), timers_.end(), [&](const auto& timer) {
        return !timer->cancelled && timer->target.get() == target && timer->key == key;
    });
}

void Scheduler::update(double dt)
{
    for (auto& timer : timers_)
        timer->fresh = false;
    updating_ = true;
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        // A copy of the pointer, because a callback that schedules can make the vector move its
        // elements.
        std::shared_ptr<Timer> timer = timers_[i];
        // A target that is not running gathers no time, so its timer resumes where it stopped.
        if (timer->cancelled || timer->fresh || !timer->target->isRunning())
            continue;
        timer->elapsed += dt;
        if (timer->interval <= 0) {
            timer->elapsed = 0;
            timer->callback(static_cast<float>(dt));
            continue;
        }
        // With interval 0.5 and elapsed 1.2 it fires twice and carries 0.2 over. The cancelled
        // check ends the catching up when the callback unschedules its own timer.
        while (!timer->cancelled && timer->elapsed >= timer->interval - kTimeEpsilon) {
            timer->elapsed -= timer->interval;
            timer->callback(static_cast<float>(timer->interval));
        }
    }
    updating_ = false;
    sweep();
}

void Scheduler::sweep()
{
    // Dropping a timer can destroy its target, whose destructor may call back in here, so the list
    // is moved out before it is erased from.
    auto timers = std::move(timers_);
    timers_.clear();
    std::erase_if(timers, [](const auto& timer) { return timer->cancelled; });
    // Timers scheduled while sweeping (from a destructor) are kept.
    timers.insert(timers.end(), timers_.begin(), timers_.end());
    timers_ = std::move(timers);
}

void Scheduler::clear()
{
    for (auto& timer : timers_)
        timer->cancelled = true;
    sweep();
}

} // namespace engine
