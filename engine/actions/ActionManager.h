#pragma once
// Steps every running action once a frame. Actions added while a frame is being processed (or
// between frames) join at the start of the next frame. Stopping actions from inside a callback is
// safe: stopped actions are only marked during the walk and swept after it.
//
// Nodes step in the order they got their first action (a node whose actions have all gone joins
// at the end again when it gets a new one). Stopping one node's actions outside a frame costs only
// that node's actions, so tearing a scene down is linear in its nodes and actions.

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {

class ActionManager {
public:
    void addAction(Action* action, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action, Node* target);
    std::size_t numberOfRunningActions(const Node* target) const;
    // Every target's, the pending ones included.
    std::size_t numberOfRunningActions() const;
    void update(double dt);
    void clear();

private:
    static constexpr std::size_t kNoSlot = Node::kNoActionSlot;

    void mergePending();
    // Every stopped or finished action goes, and every node left without actions.
    void sweep();
    // Outside a frame: `target`'s stopped actions go and, once it has none, its place.
    void tidy(Node* target);
    // Closes the places of nodes that left.
    void compact();

    std::vector<RefPtr<Node>> targets_; // null: the place of a node that left
    std::size_t holes_ = 0;
    std::vector<RefPtr<Node>> sweepScratch_;
    std::vector<std::pair<RefPtr<Node>, RefPtr<Action>>> pending_;
    std::vector<std::pair<RefPtr<Node>, RefPtr<Action>>> merging_;
    // Set while walking or while letting go of actions and nodes, whose destructors may reach back
    // in here: stopping then only marks.
    bool updating_ = false;
    bool needsSweep_ = false; // something stopped or finished since the last sweep
};

} // namespace engine
