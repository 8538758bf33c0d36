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
    bool claimed_ = false;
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
    bool touchActive() const { return activeTouch_ >= 0; }
    int activeTouchId() const { return activeTouch_; }
    // Drops the current touch without telling anyone (used while a scene changes).
    void forgetTouch();

    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);
    void acceleration(const Acceleration& value);

    // While disabled (a scene transition runs) no event is delivered.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    void clear();

private:
    std::vector<RefPtr<EventListener>> ordered(EventListener::Kind kind) const;
    void sweep();
    template <class Fn>
    void deliverTouch(Fn&& fn);
    // Key and acceleration events: every live listener of the kind, in order.
    template <class Listener, class Fn>
    void deliverToAll(EventListener::Kind kind, Fn&& fn);
    // Up and cancel: the touch ends for every listener that claimed it.
    void finishTouch(int id, Vec2 location, EventListenerTouchOneByOne::TouchHandler EventListenerTouchOneByOne::*handler);

    std::vector<RefPtr<EventListener>> listeners_;
    unsigned nextOrder_ = 0;
    int dispatching_ = 0;
    bool enabled_ = true;
    int activeTouch_ = -1;
    Touch touch_;
};

} // namespace engine
