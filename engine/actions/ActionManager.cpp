#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void ActionManager::addAction(Action* action, Node* target)
{
    action->startWithTarget(target);
    pending_.emplace_back(RefPtr<Node>(target), RefPtr<Action>(action));
}

void ActionManager::mergePending()
{
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& [target, action] : pending) {
        if (action->isStopped())
            continue;
        target->actions_.push_back(action);
        if (!target->inActionList_) {
            target->inActionList_ = true;
            targets_.push_back(target);
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    for (auto& action : target->actions_)
        action->stop();
    for (auto& [node, action] : pending_)
        if (node.get() == target)
            action->stop();
    needsSweep_ = true;
    if (!updating_)
        sweep();
}

void ActionManager::removeAction(Action* action)
{
    if (!action)
        return;
    action->stop();
    needsSweep_ = true;
    if (!updating_)
        sweep();
}

std::size_t ActionManager::numberOfRunningActions(const Node* target) const
{
    std::size_t count = 0;
    for (const auto& action : target->actions_)
        count += !action->isStopped() && !action->isDone();
    for (const auto& [node, action] : pending_)
        count += node.get() == target && !action->isStopped();
    return count;
}

std::size_t ActionManager::numberOfRunningActions() const
{
    std::size_t count = 0;
    for (const auto& target : targets_)
        for (const auto& action : target->actions_)
            count += !action->isStopped() && !action->isDone();
    for (const auto& [node, action] : pending_)
        count += !action->isStopped();
    return count;
}

void ActionManager::update(double dt)
{
    mergePending();
    updating_ = true;
    // targets_ only grows through mergePending and a node's list only grows there too, so indexes
    // stay valid while callbacks stop actions (they are marked, not erased, during the walk).
    for (std::size_t i = 0; i < targets_.size(); ++i) {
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
    needsSweep_ = false;
    std::erase_if(pending_, [](const auto& entry) { return entry.second->isStopped(); });
    // Moving the list out first: releasing a node may run destructors that reach back in here.
    auto targets = std::move(targets_);
    targets_.clear();
    std::vector<RefPtr<Node>> released;
    for (auto& target : targets) {
        std::erase_if(target->actions_,
                      [](const RefPtr<Action>& a) { return a->isStopped() || a->isDone(); });
        if (target->actions_.empty()) {
            target->inActionList_ = false;
            released.push_back(std::move(target));
        } else {
            targets_.push_back(std::move(target));
        }
    }
    released.clear();
}

void ActionManager::clear()
{
    for (auto& target : targets_) {
        for (auto& action : target->actions_)
            action->stop();
    }
    for (auto& [node, action] : pending_)
        action->stop();
    sweep();
}

} // namespace engine
