/*
 * Keeps the registered listeners and delivers touches, keys and acceleration to them in priority
 * order. A touch is offered at its start; listeners that claim it are remembered in active_ and
 * alone receive its moves and its end, while keys and acceleration go to every deliverable
 * listener of their kind. Callbacks may add or remove listeners, so removal only sets a flag, and
 * sweep() drops the flagged ones once no dispatch is running.
 */
#include "engine/events/Events.h"

#include "engine/scene/Node.h"

#include <algorithm>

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
    // A listener can be registered once at a time; a repeated add is ignored and keeps its first
    // node and order.
    if (!listener || !node || listener->registered_)
        return;
    listener->registered_ = true;
    // A plain pointer that doesn't keep the node alive, so the listener has to be removed through
    // removeEventListenersForTarget() before the node is destroyed.
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->order_ = nextOrder_++;
    listeners_.push_back(std::move(listener));
}

void EventDispatcher::addEventListenerWithFixedPriority(RefPtr<EventListener> listener, int priority)
{
    // Priority 0 is refused because it marks scene graph listeners, which ordered() places between
    // the negative and the positive priorities.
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
    // Flagged listeners may still be in the list during a dispatch, so they are left out of the
    // count.
    return std::count_if(listeners_.begin(), listeners_.end(),
                         [](const auto& listener) { return !listener->removed_; });
}

void EventDispatcher::sweep()
{
    // Dispatch loops hold plain pointers to listeners. The references in listeners_ must therefore
    // stay until the outermost dispatch is over; nested ones only lower the counter.
    if (dispatching_ > 0)
        return;
    // Claimers go first: this test reads the listener, which the erase below may destroy.
    std::erase_if(active_.claimedBy, [](const EventListenerTouchOneByOne* listener) { return listener->removed_; });
    std::erase_if(listeners_, [](const RefPtr<EventListener>& listener) {
        if (listener->removed_)
            listener->registered_ = false;
        return listener->removed_;
    });
}

void EventDispatcher::clear()
{
    removeAllEventListeners();
    forgetTouch();
    enabled_ = true;
}

namespace {
constexpr unsigned kUnnumbered = ~0u;

// Orders ranks by node address, only to group and find them; delivery order doesn't depend on it.
// The mixed overloads let equal_range search with a bare node.
struct ByNode {
    using Rank = detail::ListenerRank;
    bool operator()(const Rank& a, const Rank& b) const { return a.node < b.node; }
    bool operator()(const Rank& a, const Node* b) const { return a.node < b; }
    bool operator()(const Node* a, const Rank& b) const { return a < b.node; }
};

// Numbers the nodes below `node` in draw order (children with negative z, the node, then the
// rest) and gives each rank on a numbered node its number. `ranks` is sorted by node.
void numberInDrawOrder(const Node* node, unsigned& next, std::vector<detail::ListenerRank>& ranks)
{
    // Relies on the children being sorted by local z, as the first loop stops at the first one
    // that isn't negative. A node with children at z -1, 0 and 2 is numbered 1, and those children
    // 0, 2 and 3.
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(children[i].get(), next, ranks);
    const unsigned mine = next++;
    // One node can have several listeners, which all get its number; for a node without listeners
    // the range is empty.
    const auto [first, last] = std::equal_range(ranks.begin(), ranks.end(), node, ByNode{});
    for (auto rank = first; rank != last; ++rank)
        rank->drawOrder = mine;
    for (; i < children.size(); ++i)
        numberInDrawOrder(children[i].get(), next, ranks);
}

const Node* rootOf(const Node* node)
{
    while (node->getParent())
        node = node->getParent();
    return node;
}
} // namespace

void EventDispatcher::ordered(EventListener::Kind kind, std::vector<EventListener*>& out) const
{
    // Fixed priority listeners are gathered in out and scene graph ones in ranks_; each group is
    // sorted by its own rule before they are merged. Listeners whose node isn't running are left
    // out.
    out.clear();
    ranks_.clear();
    for (const auto& listener : listeners_) {
        if (listener->kind() != kind || listener->removed_)
            continue;
        if (!listener->node_)
            out.push_back(listener.get()); // fixed priority
        else if (listener->node_->isRunning())
            ranks_.push_back({listener.get(), listener->node_, listener->node_->effectiveGlobalZOrder(), kUnnumbered});
    }
    // Lower priorities come first, and equal ones go by age.
    std::sort(out.begin(), out.end(), [](const EventListener* a, const EventListener* b) {
        return a->fixedPriority_ != b->fixedPriority_ ? a->fixedPriority_ < b->fixedPriority_ : a->order_ < b->order_;
    });

    // Each scene is walked once, its draw order counted from 0.
    std::sort(ranks_.begin(), ranks_.end(), ByNode{});
    // One walk numbers every rank under the same root, so later ranks of that scene are skipped
    // here. The walk changes only drawOrder, which leaves the sort by node intact.
    for (const detail::ListenerRank& rank : ranks_)
        if (rank.drawOrder == kUnnumbered) {
            unsigned next = 0;
            numberInDrawOrder(rootOf(rank.node), next, ranks_);
        }
    // Front-most first: higher global z, then later in draw order; one node's listeners by age.
    std::sort(ranks_.begin(), ranks_.end(), [](const detail::ListenerRank& a, const detail::ListenerRank& b) {
        if (a.globalZ != b.globalZ)
            return a.globalZ > b.globalZ;
        if (a.drawOrder != b.drawOrder)
            return a.drawOrder > b.drawOrder;
        return a.listener->order_ < b.listener->order_;
    });

    // Between the fixed priorities below 0 and those above.
    const auto above = std::partition_point(out.begin(), out.end(),
                                            [](const EventListener* l) { return l->fixedPriority_ < 0; });
    // Taken as an index because the insert may move the storage and invalidate the iterator. With
    // priorities -5 and 3 and two scene graph listeners, at is 1 and the result is -5, the two,
    // then 3.
    const auto at = std::size_t(above - out.begin());
    out.insert(above, ranks_.size(), nullptr);
    for (std::size_t i = 0; i < ranks_.size(); ++i)
        out[at + i] = ranks_[i].listener;
}

namespace {
bool deliverable(const EventListener& listener, const Node* node)
{
    // Asked again right before each call, since an earlier callback may have disabled the listener
    // or taken its node out of the running scene.
    return listener.isEnabled() && (!node || node->isRunning());
}
} // namespace

void EventDispatcher::touchBegan(int id, Vec2 location)
{
    // Only one touch is tracked at a time; other fingers are ignored until it ends.
    if (!enabled_ || active_.id >= 0)
        return;
    active_.id = id;
    active_.touch.id_ = id;
    active_.touch.location_ = active_.touch.previous_ = active_.touch.start_ = location;
    active_.claimedBy.clear();

    ++dispatching_;
    ordered(EventListener::Kind::Touch, beganOrder_);
    for (EventListener* listener : beganOrder_) {
        auto& touchListener = static_cast<EventListenerTouchOneByOne&>(*listener);
        if (touchListener.removed_ || !deliverable(touchListener, touchListener.node_))
            continue;
        // A listener without an onTouchBegan handler claims nothing, and so gets no moves or end
        // either.
        const bool claimed = touchListener.onTouchBegan && touchListener.onTouchBegan(&active_.touch);
        if (claimed) {
            if (!touchListener.removed_)
                active_.claimedBy.push_back(&touchListener);
            // A listener that takes the touch and goes away with it (a gate closing on a tap)
            // still swallows it: nothing under it sees the tap.
            if (touchListener.swallow_)
                break;
        }
        if (!enabled_)
            break; // the callback started a scene change
    }
    --dispatching_;
    sweep();
}

void EventDispatcher::deliverToClaimers(const std::vector<EventListenerTouchOneByOne*>& claimers,
                                        EventListenerTouchOneByOne::TouchHandler EventListenerTouchOneByOne::*handler)
{
    ++dispatching_;
    // By index: a callback that drops the touch empties the list.
    for (std::size_t i = 0; i < claimers.size(); ++i) {
        EventListenerTouchOneByOne& listener = *claimers[i];
        if (listener.removed_ || !deliverable(listener, listener.node_))
            continue;
        if (listener.*handler)
            (listener.*handler)(&active_.touch);
    }
    --dispatching_;
    sweep();
}

void EventDispatcher::touchMoved(int id, Vec2 location)
{
    if (id != active_.id || !enabled_)
        return;
    // The previous position advances only with moves that are delivered; start_ keeps the place
    // where the touch began.
    active_.touch.previous_ = active_.touch.location_;
    active_.touch.location_ = location;
    deliverToClaimers(active_.claimedBy, &EventListenerTouchOneByOne::onTouchMoved);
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
    if (id != active_.id)
        return;
    // Released even when the dispatcher is disabled, so a finger lifted then doesn't block the
    // next touch, although no handler runs.
    active_.id = -1;
    // Taken out first: a callback may already begin the next touch.
    std::vector<EventListenerTouchOneByOne*> claimers;
    claimers.swap(active_.claimedBy);
    if (enabled_) {
        active_.touch.previous_ = active_.touch.location_;
        active_.touch.location_ = location;
        deliverToClaimers(claimers, handler);
    }
    // Given back for its capacity, so that the next touch claims without allocating.
    claimers.clear();
    // If a callback has begun a new touch that was claimed, its list must stay, and the old buffer
    // is simply dropped.
    if (active_.claimedBy.empty())
        active_.claimedBy.swap(claimers);
}

void EventDispatcher::forgetTouch()
{
    // No handler is told. Emptying the list also ends a deliverToClaimers() loop that is walking
    // it for a move.
    active_.id = -1;
    active_.claimedBy.clear();
}

template <class Listener, class Fn>
void EventDispatcher::deliverToAll(EventListener::Kind kind, Fn&& fn)
{
    if (!enabled_)
        return;
    ++dispatching_;
    std::vector<EventListener*> order; // its own: a callback may send another key
    ordered(kind, order);
    for (EventListener* listener : order) {
        auto& typed = static_cast<Listener&>(*listener);
        // The order was fixed before the first callback, so a listener removed since then is still
        // in it and has to be skipped.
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
