#pragma once
// Input events and their listeners.
//
// Ownership: the dispatcher holds its listeners; a listener keeps only a plain pointer to the node
// it is attached to, and a node removes its listeners when it is cleaned up or destroyed.
//
// Touches: one touch at a time. Touch-down goes to the listeners in priority order; a listener
// that returns true claims the touch and gets its move, up and cancel; a swallowing listener that
// claims it stops it from reaching the listeners after it. Order: fixed priorities below 0, then
// scene-graph listeners front-most first (as drawn), then fixed priorities above 0. Key and
// acceleration events go to every listener of their kind in the same order.
//
// The order is taken once, when a touch begins: its moves and its end go to the listeners that
// claimed it, in the order they were asked, even if nodes change their z meanwhile. A claimer that
// is removed, disabled or whose node has left the scene hears no more of the touch; a listener
// added during a touch hears nothing of it.
//
// Listeners added or removed during a dispatch take effect for the next event; removing every
// listener from inside a callback is safe.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Node;

class Touch {
public:
    int id() const { return id_; }
    // Design points (origin bottom left).
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }

private:
    friend class EventDispatcher;
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

enum class KeyCode { Back, Backspace, Other };

struct Acceleration {
    double x = 0, y = 0, z = 0, timestamp = 0;
};

class EventListener : public Ref {
public:
    enum class Kind { Touch, Keyboard, Acceleration };
    explicit EventListener(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

private:
    friend class EventDispatcher;
    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    bool removed_ = false;
    Node* node_ = nullptr; // scene-graph priority; null for fixed priority
    int fixedPriority_ = 0;
    unsigned order_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static RefPtr<EventListenerTouchOneByOne> create();
    EventListenerTouchOneByOne() : EventListener(Kind::Touch) {}
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*)> onTouchBegan;
    using TouchHandler = std::function<void(Touch*)>;
    TouchHandler onTouchMoved;
    TouchHandler onTouchEnded;
    TouchHandler onTouchCancelled;

private:
    friend class EventDispatcher;
    bool swallow_ = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static RefPtr<EventListenerKeyboard> create();
    EventListenerKeyboard() : EventListener(Kind::Keyboard) {}
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
};

class EventListenerAcceleration : public EventListener {
public:
    static RefPtr<EventListenerAcceleration> create(std::function<void(const Acceleration&)> callback);
    EventListenerAcceleration() : EventListener(Kind::Acceleration) {}
    std::function<void(const Acceleration&)> onAcceleration;
};

namespace detail {
// A scene-graph listener's place when a dispatch begins: its node's global z and draw position.
struct ListenerRank {
    EventListener* listener = nullptr;
    const Node* node = nullptr;
    float globalZ = 0;
    unsigned drawOrder = 0;
};
} // namespace detail

class EventDispatcher {
public:
    void addEventListenerWithSceneGraphPriority(RefPtr<EventListener> listener, Node* node);
    // Priority 0 is reserved for scene-graph listeners.
    void addEventListenerWithFixedPriority(RefPtr<EventListener> listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    std::size_t listenerCount() const;

    // Touch events in design points. Events of another touch id while one is down are ignored.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    bool touchActive() const { return active_.id >= 0; }
    int activeTouchId() const { return active_.id; }
    // Drops the current touch without telling anyone (used while a scene changes).
    void forgetTouch();

    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);
    void acceleration(const Acceleration& value);

    // While disabled (a scene transition runs) no event is delivered.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    void clear();

private:
    // The touch that is down and who claimed it, in the order they were asked when it began.
    // (Raw pointers: a claimer that is swept away leaves this list first.)
    struct ActiveTouch {
        int id = -1;
        Touch touch;
        std::vector<EventListenerTouchOneByOne*> claimedBy;
    };

    // Live listeners of a kind in delivery order, into `out`.
    void ordered(EventListener::Kind kind, std::vector<EventListener*>& out) const;
    void sweep();
    // Move, up and cancel: the claimers of the touch that are still live get `handler`.
    void deliverToClaimers(const std::vector<EventListenerTouchOneByOne*>& claimers,
                           EventListenerTouchOneByOne::TouchHandler EventListenerTouchOneByOne::*handler);
    // Key and acceleration events: every live listener of the kind, in order.
    template <class Listener, class Fn>
    void deliverToAll(EventListener::Kind kind, Fn&& fn);
    // Up and cancel: the touch ends for every listener that claimed it.
    void finishTouch(int id, Vec2 location, EventListenerTouchOneByOne::TouchHandler EventListenerTouchOneByOne::*handler);

    std::vector<RefPtr<EventListener>> listeners_;
    unsigned nextOrder_ = 0;
    int dispatching_ = 0;
    bool enabled_ = true;
    ActiveTouch active_;
    std::vector<EventListener*> beganOrder_; // scratch of touchBegan, kept for its capacity
    mutable std::vector<detail::ListenerRank> ranks_; // scratch of ordered(), kept for its capacity
};

} // namespace engine
