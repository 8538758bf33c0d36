#pragma once
// Steps every running action once a frame. Actions added while a frame is being processed (or
// between frames) join at the start of the next frame. Stopping actions from inside a callback is
// safe: stopped actions are only marked during the walk and swept after it.

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {

class ActionManager {
public:
    void addAction(Action* action, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    std::size_t numberOfRunningActions(const Node* target) const;
    // Every target's, the pending ones included.
    std::size_t numberOfRunningActions() const;
    void update(double dt);
    void clear();

private:
    void sweep();
    void mergePending();

    std::vector<RefPtr<Node>> targets_;
    std::vector<std::pair<RefPtr<Node>, RefPtr<Action>>> pending_;
    bool updating_ = false;
    bool needsSweep_ = false; // something stopped or finished since the last sweep
};

} // namespace engine
