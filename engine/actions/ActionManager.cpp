#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {
namespace {
bool gone(const RefPtr<Action>& action) { return action->isStopped() || action->isDone(); }
} // namespace

void ActionManager::addAction(Action* action, Node* target)
{
    action->startWithTarget(target);
    pending_.emplace_back(RefPtr<Node>(target), RefPtr<Action>(action));
    ++target->pendingActions_;
}

void ActionManager::mergePending()
{
    if (pending_.empty())
        return;
    merging_.swap(pending_);
    for (auto& [target, action] : merging_) {
        --target->pendingActions_;
        if (action->isStopped())
            continue;
        target->actions_.push_back(action);
        if (target->actionSlot_ == kNoSlot) {
            target->actionSlot_ = targets_.size();
            targets_.push_back(target);
        }
    }
    merging_.clear(); // kept for its capacity
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    for (auto& action : target->actions_)
        action->stop();
    if (target->pendingActions_ > 0)
        for (auto& [node, action] : pending_)
            if (node.get() == target)
                action->stop();
    if (updating_)
        needsSweep_ = true;
    else
        tidy(target);
}

void ActionManager::removeAction(Action* action, Node* target)
{
    if (!action)
        return;
    action->stop();
    if (updating_ || !target)
        needsSweep_ = true;
    else
        tidy(target);
}

void ActionManager::tidy(Node* target)
{
    updating_ = true;
    RefPtr<Node> keep(target); // its pending entries may hold the last references
    std::erase_if(target->actions_, gone);
    if (target->pendingActions_ > 0)
        std::erase_if(pending_, [target](const auto& entry) {
            if (entry.first.get() != target || !entry.second->isStopped())
                return false;
            --target->pendingActions_;
            return true;
        });
    RefPtr<Node> place;
    if (target->actions_.empty() && target->actionSlot_ != kNoSlot) {
        place = std::move(targets_[target->actionSlot_]);
        target->actionSlot_ = kNoSlot;
        // Closing the gaps only once they are half the list keeps a whole teardown linear.
        if (++holes_ > targets_.size() / 2)
            compact();
    }
    place = nullptr;
    keep = nullptr;
    updating_ = false;
}

void ActionManager::compact()
{
    std::erase_if(targets_, [](const RefPtr<Node>& target) { return !target; });
    for (std::size_t i = 0; i < targets_.size(); ++i)
        targets_[i]->actionSlot_ = i;
    holes_ = 0;
}

std::size_t ActionManager::numberOfRunningActions(const Node* target) const
{
    std::size_t count = 0;
    for (const auto& action : target->actions_)
        count += !action->isStopped() && !action->isDone();
    if (target->pendingActions_ > 0)
        for (const auto& [node, action] : pending_)
            count += node.get() == target && !action->isStopped();
    return count;
}

std::size_t ActionManager::numberOfRunningActions() const
{
    std::size_t count = 0;
    for (const auto& target : targets_)
        if (target) // not the place of a node that left
            for (const auto& action : target->actions_)
                count += !action->isStopped() && !action->isDone();
    for (const auto& [node, action] : pending_)
        count += !action->isStopped();
    return count;
}

void ActionManager::update(double dt)
{
    if (holes_ > 0)
        compact();
    updating_ = true;
    mergePending();
    // targets_ only grows through mergePending and a node's list only grows there too, so indexes
    // stay valid while callbacks stop actions (they are marked, not erased, during the walk).
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        // Each node's actions are a chain of small objects: fetching a later node and its first
        // action while this one steps keeps the walk from waiting on memory.
        if (i + 2 < targets_.size()) {
            const Node* ahead = targets_[i + 2].get();
            __builtin_prefetch(ahead);
            if (!ahead->actions_.empty())
                __builtin_prefetch(ahead->actions_[0].get());
        }
        Node* target = targets_[i].get();
        if (!target->isRunning())
            continue;
        for (std::size_t j = 0; j < target->actions_.size(); ++j) {
            RefPtr<Action> action = target->actions_[j];
            if (action->isStopped() || action->isDone()) {
                needsSweep_ = true;
                continue;
            }
            action->advance(dt);
            needsSweep_ |= action->isStopped() || action->isDone();
        }
    }
    updating_ = false;
    // Most frames finish nothing: the lists stay as they are.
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
    sweepScratch_.swap(targets_);
    for (RefPtr<Node>& target : sweepScratch_) {
        if (!target)
            continue;
        std::erase_if(target->actions_, gone);
        if (target->actions_.empty()) {
            target->actionSlot_ = kNoSlot;
            continue; // let go below
        }
        target->actionSlot_ = targets_.size();
        targets_.push_back(std::move(target));
    }
    holes_ = 0;
    sweepScratch_.clear();
    updating_ = false;
}

void ActionManager::clear()
{
    for (auto& target : targets_)
        if (target)
            for (auto& action : target->actions_)
                action->stop();
    for (auto& [node, action] : pending_)
        action->stop();
    sweep();
}

} // namespace engine
