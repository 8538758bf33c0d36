/*
 * Keeps a tree of nodes in drawing order and passes entering, leaving and clean-up down through
 * it. A node's place among its siblings comes from its local z and then an arrival number taken
 * from a shared counter, and each insertion goes through one sorted insert. World transforms and
 * displayed opacity are worked out on request by climbing the parent pointers. Actions, timers and
 * listeners are not held here: those calls go on to the current NodeServices with the node as
 * their key.
 */
#include "engine/scene/Node.h"

#include "engine/platform/Log.h"
#include "engine/scene/NodeServices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
// One rising counter for all parents; only the order of the numbers among siblings matters, not
// the gaps between them.
unsigned nextArrival = 0;
}

RefPtr<Node> Node::create() { return RefPtr<Node>(new Node()); }

namespace {
std::size_t liveNodes = 0; // the main thread's only, like the whole scene graph
} // namespace

Node::Node() { ++liveNodes; }

std::size_t Node::liveCount() { return liveNodes; }

Node::~Node()
{
    --liveNodes;
    // Others may still hold references to a child, so it can outlive this node and must not keep a
    // pointer to it.
    for (auto& child : children_)
        child->parent_ = nullptr;
    if (NodeServices* services = NodeServices::current())
        services->removeListeners(this);
}

void Node::takeTrig() const
{
    const float radians = rotation_ * std::numbers::pi_v<float> / 180.0f;
    trig_ = {std::cos(radians), std::sin(radians)};
    trigRotation_ = rotation_;
}

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor multiplies from the left, so a point passes through the node's own transform
    // first and the root's last.
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->getNodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const
{
    return getNodeToParentTransform().applyToRect({0, 0, size_.width, size_.height});
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

int Node::getDisplayedOpacity() const
{
    // Whole-number division drops the fraction at each level: 128 under a parent of 128 gives
    // 16384 / 255 = 64.
    int displayed = opacity_;
    for (const Node* p = parent_; p; p = p->parent_)
        displayed = displayed * p->opacity_ / 255;
    return displayed;
}

float Node::effectiveGlobalZOrder() const
{
    // The nearest non-zero value wins, so 0 means "inherit": a node at 0 under a parent at 5 is at
    // 5.
    for (const Node* n = this; n; n = n->parent_)
        if (n->globalZ_ != 0)
            return n->globalZ_;
    return 0;
}

void Node::setLocalZOrder(int z)
{
    if (z == localZ_)
        return;
    localZ_ = z;
    if (parent_) {
        // Erasing drops the parent's reference, which may be the last one; this one keeps the node
        // alive until it is inserted again. Its arrival number stays, so a node that returns to
        // its old z also returns to its old place among equals.
        RefPtr<Node> self(this);
        Node* parent = parent_;
        std::erase(parent->children_, self);
        parent->insertChild(this);
    }
}

void Node::insertChild(Node* child)
{
    // Keep children sorted by z, then by arrival: insert after the last child with z <= child's.
    auto at = std::upper_bound(children_.begin(), children_.end(), child,
                               [](const Node* c, const RefPtr<Node>& other) {
                                   if (c->localZ_ != other->localZ_)
                                       return c->localZ_ < other->localZ_;
                                   return c->arrival_ < other->arrival_;
                               });
    children_.insert(at, RefPtr<Node>(child));
    setTrait(kParent, true);
}

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(Node* child, int localZ)
{
    if (!child)
        return;
    assert(child->parent_ == nullptr && "a node can have only one parent");
    assert(child != this);
    // Asserts vanish in release builds; there a child that already has a parent is left where it
    // is.
    if (child->parent_)
        return;
    // Both sort keys must be set before insertChild, which searches by them.
    child->localZ_ = localZ;
    child->arrival_ = nextArrival++;
    child->parent_ = this;
    insertChild(child);
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZ, const std::string& name)
{
    if (child)
        child->setName(name);
    addChild(child, localZ);
}

void Node::removeChild(Node* child, bool cleanupChild)
{
    if (!child || child->parent_ != this)
        return;
    // Keeps the child alive through its callbacks and the erase, and serves as the value to erase.
    // The parent pointer is cleared only after onExit and cleanup, so both can still reach the
    // parent.
    RefPtr<Node> keep(child);
    if (child->running_)
        child->onExit();
    if (cleanupChild)
        child->cleanup();
    child->parent_ = nullptr;
    std::erase(children_, keep);
    setTrait(kParent, !children_.empty());
}

void Node::removeFromParent()
{
    if (parent_)
        parent_->removeChild(this, true);
}

void Node::removeAllChildren()
{
    // A copy, since removeChild changes children_ during the loop.
    auto children = children_;
    for (auto& child : children)
        removeChild(child.get(), true);
}

Node* Node::findChild(const std::string& name) const
{
    for (const auto& child : children_)
        if (child->name_ == name)
            return child.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    Node* child = findChild(name);
    if (!child)
        log::missing("node \"" + name + "\" under \"" + name_ + "\"");
    return child;
}

void Node::onEnter()
{
    // Set before the children enter, so that a child added by a callback enters at once through
    // addChild. The checks below then skip children already running or since moved away.
    running_ = true;
    auto children = children_;
    for (auto& child : children)
        if (child->parent_ == this && !child->running_)
            child->onEnter();
}

void Node::onEnterTransitionDidFinish()
{
    auto children = children_;
    for (auto& child : children)
        if (child->parent_ == this && child->running_)
            child->onEnterTransitionDidFinish();
}

void Node::onExit()
{
    auto children = children_;
    for (auto& child : children)
        if (child->parent_ == this && child->running_)
            child->onExit();
    running_ = false;
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAll();
    NodeServices::current()->removeListeners(this);
    auto children = children_;
    for (auto& child : children)
        child->cleanup();
}

void Node::draw(DrawList&, const AffineTransform&, float) const {}

Action* Node::runAction(const RefPtr<Action>& action)
{
    if (!action)
        return nullptr;
    NodeServices::current()->addAction(action.get(), this);
    return action.get();
}

void Node::stopAllActions() { NodeServices::current()->removeAllActions(this); }
void Node::stopAction(Action* action) { NodeServices::current()->removeAction(action, this); }

std::size_t Node::numberOfRunningActions() const { return NodeServices::current()->runningActions(this); }

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key)
{
    NodeServices::current()->schedule(this, key, interval, std::move(callback));
}

void Node::unschedule(const std::string& key) { NodeServices::current()->unschedule(this, key); }
void Node::unscheduleAll() { NodeServices::current()->unscheduleAll(this); }

RefPtr<Layer> Layer::create() { return createWithInit<Layer>(); }

Layer::Layer() { setContentSize({640, 960}); }

RefPtr<Scene> Scene::create() { return RefPtr<Scene>(new Scene()); }

Scene::Scene() { setContentSize({640, 960}); }

const char* Scene::className() const
{
    // Children are sorted, so the front one has the lowest local z, not necessarily the earliest
    // arrival.
    return getChildren().empty() ? "Scene" : getChildren().front()->className();
}

} // namespace engine
