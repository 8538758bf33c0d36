#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {
namespace {
bool gone(const Action* action) { return !action || action->isStopped() || action->isDone(); }
} // namespace

ActionManager::Running::Running(RefPtr<Node> node, RefPtr<Action> running)
    : target(std::move(node)), action(std::move(running))
{
}

void ActionManager::addAction(Action* action, Node* target)
{
    action->startWithTarget(target);
    pending_.emplace_back(RefPtr<Node>(target), RefPtr<Action>(action));
    ++target->pendingActions_;
}

std::span<ActionManager::Running> ActionManager::actionsOf(const Node* target)
{
    if (target->actionSlot_ == kNoSlot)
        return {};
    return {running_.data() + target->actionSlot_, target->actionCount_};
}

std::span<const ActionManager::Running> ActionManager::actionsOf(const Node* target) const
{
    if (target->actionSlot_ == kNoSlot)
        return {};
    return {running_.data() + target->actionSlot_, target->actionCount_};
}

void ActionManager::mergePending()
{
    if (pending_.empty())
        return;
    merging_.swap(pending_);
    // Most actions join a node without actions, or the node whose actions lie last: they go at
    // the end. One for a node further up goes after that node's others, which moves every place
    // below it: those are put in together, with one pass over the list.
    std::vector<Running> joiningEarlier;
    for (auto& [target, action] : merging_) {
        --target->pendingActions_;
        if (action->isStopped())
            continue;
        Node* node = target.get();
        if (node->actionSlot_ == kNoSlot) {
            node->actionSlot_ = running_.size();
            node->actionCount_ = 0;
        } else if (node->actionSlot_ + node->actionCount_ != running_.size()) {
            joiningEarlier.emplace_back(std::move(target), std::move(action));
            continue;
        }
        running_.emplace_back(std::move(target), std::move(action));
        ++node->actionCount_;
    }
    merging_.clear(); // kept for its capacity
    if (joiningEarlier.empty())
        return;

    std::stable_sort(joiningEarlier.begin(), joiningEarlier.end(), [](const Running& a, const Running& b) {
        return a.target->actionSlot_ < b.target->actionSlot_;
    });
    scratch_.clear();
    scratch_.reserve(running_.size() + joiningEarlier.size());
    auto joining = joiningEarlier.begin();
    for (std::size_t i = 0; i < running_.size();) {
        Node* node = running_[i].target.get();
        if (!node || node->actionSlot_ != i) { // the place of a node's actions that went
            scratch_.push_back(std::move(running_[i++]));
            continue;
        }
        const std::size_t end = i + node->actionCount_;
        node->actionSlot_ = scratch_.size();
        while (i < end)
            scratch_.push_back(std::move(running_[i++]));
        for (; joining != joiningEarlier.end() && joining->target.get() == node; ++joining) {
            scratch_.push_back(std::move(*joining));
            ++node->actionCount_;
        }
    }
    running_.swap(scratch_);
    scratch_.clear();
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    for (Running& running : actionsOf(target))
        if (running.action) {
            running.action->stop();
            running.stopped = true;
        }
    if (target->pendingActions_ > 0)
        for (auto& [node, action] : pending_)
            if (node.get() == target)
                action->stop();
    if (updating_)
        needsSweep_ = true;
    else
        tidy(target);
}

bool ActionManager::markStopped(std::span<Running> places, const Action* action)
{
    for (Running& running : places)
        if (running.action.get() == action) {
            running.stopped = true;
            return true;
        }
    return false;
}

void ActionManager::removeAction(Action* action, Node* target)
{
    if (!action)
        return;
    action->stop();
    // Its place is marked, so that the walk needs no look at the action: among its target's, or
    // (given the wrong target) wherever it lies.
    if (!target || !markStopped(actionsOf(target), action))
        markStopped(running_, action);
    if (updating_ || !target)
        needsSweep_ = true;
    else
        tidy(target);
}

void ActionManager::tidy(Node* target)
{
    updating_ = true;
    RefPtr<Node> keep(target); // its pending entries may hold the last references
    bool anyLeft = false;
    for (Running& running : actionsOf(target)) {
        if (running.action && gone(running.action.get())) {
            running.action = nullptr;
            running.working = nullptr;
            running.stopped = true;
            running.tracksHere = false;
            ++gaps_;
        }
        anyLeft = anyLeft || running.action;
    }
    if (target->pendingActions_ > 0)
        std::erase_if(pending_, [target](const auto& entry) {
            if (entry.first.get() != target || !entry.second->isStopped())
                return false;
            --target->pendingActions_;
            return true;
        });
    if (!anyLeft && target->actionSlot_ != kNoSlot) {
        for (Running& running : actionsOf(target))
            running.target = nullptr;
        target->actionSlot_ = kNoSlot;
        target->actionCount_ = 0;
    }
    keep = nullptr;
    updating_ = false;
    // Closing the gaps only once they are half the list keeps a whole teardown linear.
    if (gaps_ > running_.size() / 2)
        sweep();
}

std::size_t ActionManager::numberOfRunningActions(const Node* target) const
{
    std::size_t count = 0;
    for (const Running& running : actionsOf(target))
        count += !gone(running.action.get());
    if (target->pendingActions_ > 0)
        for (const auto& [node, action] : pending_)
            count += node.get() == target && !action->isStopped();
    return count;
}

std::size_t ActionManager::numberOfRunningActions() const
{
    std::size_t count = 0;
    for (const Running& running : running_)
        count += !gone(running.action.get());
    for (const auto& [node, action] : pending_)
        count += !action->isStopped();
    return count;
}

void ActionManager::takeWorkingPart(Running& running)
{
    Action* action = running.action.get();
    running.working = gone(action) ? nullptr : action->workingPart();
    const Tweens* tracks = running.working ? running.working->tweens() : nullptr;
    running.tracksHere = tracks != nullptr;
    if (tracks)
        running.tracks = *tracks;
}

void ActionManager::finishTracks(Running& running, double left)
{
    // The working part finishes as its own advance() would have: done, and the actions above it
    // carry on with the time left.
    Action* working = running.working;
    working->done_ = true;
    running.action->carryOn(working, left);
    takeWorkingPart(running);
}

// Made inside the walk of update(), its only caller: it runs for every action of every frame.
[[gnu::always_inline]] inline void ActionManager::step(Running& running, double dt)
{
    Action* action = running.action.get();
    if (Action* working = running.working) {
        const double left = working->advance(dt);
        if (working->isDone())
            action->carryOn(working, left);
        // Most frames the working part runs on and stays the one to step. Unless it has just begun
        // to pass time on itself (a repeat's body restarted at the end of a frame takes its first
        // step in the next): the working part then lies further down.
        else if (!working->passesTimeOn())
            return;
    } else {
        action->advance(dt);
    }
    takeWorkingPart(running);
}

void ActionManager::update(double dt)
{
    if (gaps_ > 0)
        sweep();
    updating_ = true;
    mergePending();
    // running_ only changes in mergePending and sweep, neither of which runs during the walk, so
    // the places stay where they are while callbacks stop actions (they are only marked): where
    // they lie and how many they are is taken once.
    const std::span<Running> places(running_);
    bool anyGone = false;
    // (Fetching later places' nodes ahead of time does not pay: the places lie in a row, and most
    // nodes were made in the order of their actions.)
    for (Running& running : places) {
        if (running.stopped || !running.target->isRunning())
            continue;
        if (running.tracksHere) {
            double left;
            if (!tweens::advance(running.tracks, *running.target, dt, left)) [[likely]]
                continue;
            finishTracks(running, left);
        } else {
            step(running, dt);
        }
        anyGone |= gone(running.action.get());
    }
    needsSweep_ |= anyGone;
    updating_ = false;
    // Most frames finish nothing: the list stays as it is.
    if (needsSweep_)
        sweep();
}

void ActionManager::sweep()
{
    updating_ = true;
    needsSweep_ = false;
    std::erase_if(pending_, [](const auto& entry) {
        if (!entry.second->isStopped())
            return false;
        --entry.first->pendingActions_;
        return true;
    });
    scratch_.swap(running_);
    // Every node loses its places; those with actions left get new ones below, in the same order.
    for (const Running& running : scratch_)
        if (running.target) {
            running.target->actionSlot_ = kNoSlot;
            running.target->actionCount_ = 0;
        }
    for (Running& running : scratch_) {
        if (gone(running.action.get()))
            continue; // let go below
        Node* node = running.target.get();
        if (node->actionSlot_ == kNoSlot)
            node->actionSlot_ = running_.size();
        ++node->actionCount_;
        running_.push_back(std::move(running));
    }
    gaps_ = 0;
    scratch_.clear();
    updating_ = false;
}

void ActionManager::clear()
{
    for (Running& running : running_)
        if (running.action) {
            running.action->stop();
            running.stopped = true;
        }
    for (auto& [node, action] : pending_)
        action->stop();
    if (updating_)
        needsSweep_ = true;
    else
        sweep();
}

} // namespace engine
