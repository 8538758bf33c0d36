#include "engine/events/Events.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

RefPtr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create()
{
    return RefPtr<EventListenerTouchOneByOne>(new EventListenerTouchOneByOne());
}

RefPtr<EventListenerKeyboard> EventListenerKeyboard::create()
{
    return RefPtr<EventListenerKeyboard>(new EventListenerKeyboard());
}

RefPtr<EventListenerAcceleration> EventListenerAcceleration::create(
    std::function<void(const Acceleration&)> callback)
{
    RefPtr<EventListenerAcceleration> listener(new EventListenerAcceleration());
    listener->onAcceleration = std::move(callback);
    return listener;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(RefPtr<EventListener> listener, Node* node)
{
    if (!listener || !node || listener->registered_)
        return;
    listener->registered_ = true;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->order_ = nextOrder_++;
    listeners_.push_back(std::move(listener));
}

void EventDispatcher::addEventListenerWithFixedPriority(RefPtr<EventListener> listener, int priority)
{
    if (!listener || listener->registered_ || priority == 0)
        return;
    listener->registered_ = true;
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->order_ = nextOrder_++;
    listeners_.push_back(std::move(listener));
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (!listener)
        return;
    listener->removed_ = true;
    sweep();
}

void EventDispatcher::removeEventListenersForTarget(Node* node)
{
    for (auto& listener : listeners_)
        if (listener->node_ == node) {
            listener->removed_ = true;
            listener->node_ = nullptr; // the node may be going away; never look at it again
        }
    sweep();
}

void EventDispatcher::removeAllEventListeners()
{
    for (auto& listener : listeners_)
        listener->removed_ = true;
    sweep();
}

std::size_t EventDispatcher::listenerCount() const
{
    return std::count_if(listeners_.begin(), listeners_.end(),
                         [](const auto& listener) { return !listener->removed_; });
}

void EventDispatcher::sweep()
{
    if (dispatching_ > 0)
        return;
    std::erase_if(listeners_, [](const RefPtr<EventListener>& listener) {
        if (listener->removed_)
            listener->registered_ = false;
        return listener->removed_;
    });
}

void EventDispatcher::clear()
{
    removeAllEventListeners();
    activeTouch_ = -1;
    enabled_ = true;
}

namespace {
// Draw order of every node below `root`: children with negative z, the node, then the rest.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, unsigned>& order, unsigned& next)
{
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(children[i].get(), order, next);
    order[node] = next++;
    for (; i < children.size(); ++i)
        numberInDrawOrder(children[i].get(), order, next);
}

Node* rootOf(Node* node)
{
    while (node->getParent())
        node = node->getParent();
    return node;
}
} // namespace

std::vector<RefPtr<EventListener>> EventDispatcher::ordered(EventListener::Kind kind) const
{
    std::vector<RefPtr<EventListener>> fixedLow, graph, fixedHigh;
    std::unordered_map<const Node*, unsigned> drawOrder;
    std::vector<Node*> numberedRoots;
    for (const auto& listener : listeners_) {
        if (listener->kind() != kind || listener->removed_)
            continue;
        if (!listener->node_) {
            (listener->fixedPriority_ < 0 ? fixedLow : fixedHigh).push_back(listener);
            continue;
        }
        if (!listener->node_->isRunning())
            continue;
        Node* root = rootOf(listener->node_);
        if (std::find(numberedRoots.begin(), numberedRoots.end(), root) == numberedRoots.end()) {
            unsigned next = 0;
            numberInDrawOrder(root, drawOrder, next);
            numberedRoots.push_back(root);
        }
        graph.push_back(listener);
    }
    auto byPriority = [](const auto& a, const auto& b) {
        return a->fixedPriority_ != b->fixedPriority_ ? a->fixedPriority_ < b->fixedPriority_
                                                      : a->order_ < b->order_;
    };
    std::stable_sort(fixedLow.begin(), fixedLow.end(), byPriority);
    std::stable_sort(fixedHigh.begin(), fixedHigh.end(), byPriority);
    // Front-most first: higher global z, then later in draw order; one node's listeners by age.
    std::stable_sort(graph.begin(), graph.end(), [&](const auto& a, const auto& b) {
        const float za = a->node_->effectiveGlobalZOrder(), zb = b->node_->effectiveGlobalZOrder();
        if (za != zb)
            return za > zb;
        const unsigned oa = drawOrder[a->node_], ob = drawOrder[b->node_];
        if (oa != ob)
            return oa > ob;
        return a->order_ < b->order_;
    });
    std::vector<RefPtr<EventListener>> all;
    all.reserve(fixedLow.size() + graph.size() + fixedHigh.size());
    for (auto* part : {&fixedLow, &graph, &fixedHigh})
        all.insert(all.end(), part->begin(), part->end());
    return all;
}

namespace {
bool deliverable(const EventListener& listener, const Node* node)
{
    return listener.isEnabled() && (!node || node->isRunning());
}
} // namespace

void EventDispatcher::touchBegan(int id, Vec2 location)
{
    if (!enabled_ || activeTouch_ >= 0)
        return;
    activeTouch_ = id;
    touch_.id_ = id;
    touch_.location_ = touch_.previous_ = touch_.start_ = location;
    for (auto& listener : listeners_)
        if (listener->kind() == EventListener::Kind::Touch)
            static_cast<EventListenerTouchOneByOne&>(*listener).claimed_ = false;

    ++dispatching_;
    for (auto& listener : ordered(EventListener::Kind::Touch)) {
        auto& touchListener = static_cast<EventListenerTouchOneByOne&>(*listener);
        if (touchListener.removed_ || !deliverable(touchListener, touchListener.node_))
            continue;
        const bool claimed = touchListener.onTouchBegan && touchListener.onTouchBegan(&touch_);
        if (claimed && !touchListener.removed_) {
            touchListener.claimed_ = true;
            if (touchListener.swallow_)
                break;
        }
        if (!enabled_)
            break; // the callback started a scene change
    }
    --dispatching_;
    sweep();
}

template <class Fn>
void EventDispatcher::deliverTouch(Fn&& fn)
{
    ++dispatching_;
    for (auto& listener : ordered(EventListener::Kind::Touch)) {
        auto& touchListener = static_cast<EventListenerTouchOneByOne&>(*listener);
        if (!touchListener.claimed_ || touchListener.removed_ || !touchListener.isEnabled())
            continue;
        fn(touchListener);
    }
    --dispatching_;
    sweep();
}

void EventDispatcher::touchMoved(int id, Vec2 location)
{
    if (id != activeTouch_ || !enabled_)
        return;
    touch_.previous_ = touch_.location_;
    touch_.location_ = location;
    deliverTouch([this](EventListenerTouchOneByOne& l) {
        if (l.onTouchMoved)
            l.onTouchMoved(&touch_);
    });
}

void EventDispatcher::touchEnded(int id, Vec2 location)
{
    finishTouch(id, location, &EventListenerTouchOneByOne::onTouchEnded);
}

void EventDispatcher::touchCancelled(int id, Vec2 location)
{
    finishTouch(id, location, &EventListenerTouchOneByOne::onTouchCancelled);
}

void EventDispatcher::finishTouch(int id, Vec2 location,
                                  EventListenerTouchOneByOne::TouchHandler EventListenerTouchOneByOne::*handler)
{
    if (id != activeTouch_)
        return;
    activeTouch_ = -1;
    if (!enabled_)
        return;
    touch_.previous_ = touch_.location_;
    touch_.location_ = location;
    deliverTouch([this, handler](EventListenerTouchOneByOne& l) {
        l.claimed_ = false;
        if (l.*handler)
            (l.*handler)(&touch_);
    });
}

void EventDispatcher::forgetTouch() { activeTouch_ = -1; }

template <class Listener, class Fn>
void EventDispatcher::deliverToAll(EventListener::Kind kind, Fn&& fn)
{
    if (!enabled_)
        return;
    ++dispatching_;
    for (auto& listener : ordered(kind)) {
        auto& typed = static_cast<Listener&>(*listener);
        if (!typed.removed_ && deliverable(typed, typed.node_))
            fn(typed);
    }
    --dispatching_;
    sweep();
}

void EventDispatcher::keyPressed(KeyCode key)
{
    deliverToAll<EventListenerKeyboard>(EventListener::Kind::Keyboard, [key](EventListenerKeyboard& l) {
        if (l.onKeyPressed)
            l.onKeyPressed(key);
    });
}

void EventDispatcher::keyReleased(KeyCode key)
{
    deliverToAll<EventListenerKeyboard>(EventListener::Kind::Keyboard, [key](EventListenerKeyboard& l) {
        if (l.onKeyReleased)
            l.onKeyReleased(key);
    });
}

void EventDispatcher::acceleration(const Acceleration& value)
{
    deliverToAll<EventListenerAcceleration>(EventListener::Kind::Acceleration,
                                            [&value](EventListenerAcceleration& l) {
                                                if (l.onAcceleration)
                                                    l.onAcceleration(value);
                                            });
}

} // namespace engine
