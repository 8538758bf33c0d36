#pragma once
// What a node asks of the frame loop it runs in: its actions, its timers and its listeners. The
// scene graph knows only this narrow interface; the director provides it. So the scene sits below
// actions, the scheduler and events, which all work on nodes, instead of in a circle with them.

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

class Action;
class EventListener;
class Node;

class NodeServices {
public:
    virtual ~NodeServices() = default;

    // The one in use: the director's, from the start of the program.
    static NodeServices* current() { return current_; }
    static void install(NodeServices* services) { current_ = services; }

    virtual void addAction(Action* action, Node* target) = 0;
    virtual void removeAllActions(Node* target) = 0;
    virtual void removeAction(Action* action, Node* target) = 0;
    virtual std::size_t runningActions(const Node* target) const = 0;

    virtual void schedule(Node* target, const std::string& key, float interval,
                          std::function<void(float)> callback) = 0;
    virtual void unschedule(Node* target, const std::string& key) = 0;
    virtual void unscheduleAll(Node* target) = 0;

    // A listener that takes events in the order the node is drawn.
    virtual void addListener(EventListener* listener, Node* target) = 0;
    virtual void removeListeners(Node* target) = 0;

private:
    static inline NodeServices* current_ = nullptr;
};

} // namespace engine
