#pragma once
// Steps every running action once a frame. Actions added while a frame is being processed (or
// between frames) join at the start of the next frame. Stopping actions from inside a callback is
// safe: stopped actions are only marked during the walk and swept after it.
//
// Nodes step in the order they got their first action (a node whose actions have all gone joins
// at the end again when it gets a new one), each node's actions in the order they were added.
// Stopping one node's actions outside a frame costs only that node's actions, so tearing a scene
// down is linear in its nodes and actions.
//
// The running actions lie in one list, in the order they step: a frame walks it from end to end
// and hands each action's time straight to its working part (see Action::workingPart). Where that
// part is a tween or a spawn of tweens, the list holds a copy of its tracks, and the walk steps
// them in place, with no call through the action: a frame then reads only the list and the nodes.

#include "engine/actions/Tweens.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <span>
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

    struct Running {
        Running(RefPtr<Node> node, RefPtr<Action> running);

        RefPtr<Node> target;
        // Stopped through this manager, or the place of an action that went: it steps no more.
        bool stopped = false;
        // `working` is a tween or a spawn of tweens, stepped from the copy of its tracks below
        // (until they finish: the action's own are left as they were).
        bool tracksHere = false;
        Tweens tracks;
        RefPtr<Action> action;     // null: the place of an action that went
        Action* working = nullptr; // the action's working part, as of its last step
    };
    // Steps one action through its working part; a part that has finished hands its time back up
    // the chain.
    static void step(Running& running, double dt);
    // The tracks held here have all finished, with `left` seconds to spare: their action carries on.
    static void finishTracks(Running& running, double left);
    // After a step through the action: its working part, and the part's tracks if it has any.
    static void takeWorkingPart(Running& running);
    // Marks the place of `action` among `places`; says whether it was there.
    static bool markStopped(std::span<Running> places, const Action* action);
    // The places of `target`'s actions.
    std::span<Running> actionsOf(const Node* target);
    std::span<const Running> actionsOf(const Node* target) const;

    void mergePending();
    // Outside a frame: `target`'s stopped actions leave gaps and, once it has none left, its
    // places go.
    void tidy(Node* target);
    // Every stopped or finished action goes, and every gap is closed.
    void sweep();

    std::vector<Running> running_;
    std::size_t gaps_ = 0; // places of actions that went, not yet closed
    std::vector<Running> scratch_;
    std::vector<std::pair<RefPtr<Node>, RefPtr<Action>>> pending_;
    std::vector<std::pair<RefPtr<Node>, RefPtr<Action>>> merging_;
    // Set while walking or while letting go of actions and nodes, whose destructors may reach back
    // in here: stopping then only marks.
    bool updating_ = false;
    bool needsSweep_ = false; // something stopped or finished since the last sweep
};

} // namespace engine
