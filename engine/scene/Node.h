#pragma once
// The scene graph.
//
// Ownership: a parent owns its children (each child holds one reference from its parent). The
// action manager and the scheduler keep a node alive while it has actions or timers. Screens keep
// plain Node* handles into their own subtree; such a handle is valid while the scene lives.
//
// Walks over children (entering, exiting, clean-up, drawing) iterate over a snapshot, so a
// callback may add or remove children at any time.

#include "engine/base/Geometry.h"
#include "engine/base/Lanes.h"
#include "engine/base/Ref.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Action;
class DrawList;

class Node : public Ref {
public:
    static RefPtr<Node> create();
    Node();
    ~Node() override;
    // Nodes alive now, of every kind: how the monkey sees a screen leak its nodes.
    static std::size_t liveCount();

    // The name the trace shows for the node ("scene NAME"): a screen's stays what the runner's
    // scripts and tests know it by, whatever its C++ class is called.
    virtual const char* className() const { return "Node"; }

    // --- geometry -----------------------------------------------------------------------------
    void setPosition(Vec2 position)
    {
        position_ = position;
        transformDirty_ = true;
    }
    void setPosition(float x, float y) { setPosition({x, y}); }
    Vec2 getPosition() const { return position_; }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }

    void setAnchorPoint(Vec2 anchor)
    {
        anchor_ = anchor;
        transformDirty_ = true;
    }
    Vec2 getAnchorPoint() const { return anchor_; }
    void setContentSize(Size size)
    {
        size_ = size;
        transformDirty_ = true;
    }
    Size getContentSize() const { return size_; }

    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float sx, float sy)
    {
        scale_ = {sx, sy};
        transformDirty_ = true;
    }
    void setScaleX(float sx) { setScale(sx, scale_.y); }
    void setScaleY(float sy) { setScale(scale_.x, sy); }
    float getScaleX() const { return scale_.x; }
    float getScaleY() const { return scale_.y; }
    float getScale() const { return scale_.x; }

    // Degrees, clockwise.
    void setRotation(float degrees)
    {
        rotation_ = degrees;
        transformDirty_ = true;
    }
    float getRotation() const { return rotation_; }

    // Content rectangle through the node-to-parent transform, axis aligned. Hidden nodes keep it.
    Rect getBoundingBox() const;
    const AffineTransform& getNodeToParentTransform() const
    {
        if (transformDirty_)
            updateTransform();
        return transform_;
    }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;

    // --- appearance ---------------------------------------------------------------------------
    void setOpacity(int opacity) { opacity_ = std::clamp(opacity, 0, 255); }
    int getOpacity() const { return opacity_; }
    // Own opacity times every ancestor's, 0..255.
    int getDisplayedOpacity() const;
    void setVisible(bool visible) { setTrait(kVisible, visible); }
    bool isVisible() const { return traits_ & kVisible; }
    void setColor(Color3 color) { color_ = color; }
    Color3 getColor() const { return color_; }

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    void setGlobalZOrder(float z) { globalZ_ = z; }
    float getGlobalZOrder() const { return globalZ_; }
    // Draws the node and its subtree only inside `clip`, a rectangle of the parent's space (a bird
    // seen through a window). Touch and bounding boxes are not clipped.
    void setClipRect(std::optional<Rect> clip)
    {
        setTrait(kClipped, clip.has_value());
        clipRect_ = clip.value_or(Rect{});
    }
    std::optional<Rect> getClipRect() const
    {
        return isClipped() ? std::optional<Rect>(clipRect_) : std::nullopt;
    }
    bool isClipped() const { return traits_ & kClipped; }
    // The global z a node is drawn and touched at: its own, or if that is 0, its parent's.
    float effectiveGlobalZOrder() const;

    // --- tree ---------------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZ);
    void addChild(Node* child, int localZ, const std::string& name);
    void removeChild(Node* child, bool cleanupChild = true);
    void removeFromParent();
    void removeAllChildren();
    Node* getParent() const { return parent_; }
    // Ordered for drawing: by local z, then by order of insertion.
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    // Direct children only. A miss is reported through log::missing.
    Node* getChildByName(const std::string& name) const;
    Node* findChild(const std::string& name) const; // the same without the report, for probing
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& getName() const { return name_; }
    unsigned orderOfArrival() const { return arrival_; }

    // --- life cycle ---------------------------------------------------------------------------
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops every action and timer of this node and its subtree, and removes its listeners.
    virtual void cleanup();

    // --- actions and timers -------------------------------------------------------------------
    Action* runAction(const RefPtr<Action>& action);
    void stopAllActions();
    void stopAction(Action* action);
    std::size_t numberOfRunningActions() const;
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAll();

    // Nested node files mark their root so that timelines do not reach into them.
    void setFileRoot(bool fileRoot) { fileRoot_ = fileRoot; }
    bool isFileRoot() const { return fileRoot_; }

    // Drawing hook: adds what this node itself shows (not its children) to the list, given its
    // node-to-world transform and displayed opacity (0..1). Plain nodes show nothing.
    virtual void draw(DrawList& list, const AffineTransform& toWorld, float opacity) const;
    // A Sprite: the draw walk makes its quad inline rather than through a call of draw().
    bool isSprite() const { return traits_ & kSprite; }
    // A visible sprite with neither children nor a clip of its own: the draw walk's shortcut, told
    // apart from every other node by one test.
    bool isPlainSprite() const
    {
        return (traits_ & (kVisible | kSprite | kClipped | kParent)) == (kVisible | kSprite);
    }

protected:
    void markAsSprite() { setTrait(kSprite, true); }

private:
    friend class ActionManager;
    void insertChild(Node* child);
    void setTrait(std::uint8_t trait, bool on)
    {
        traits_ = static_cast<std::uint8_t>(on ? traits_ | trait : traits_ & ~trait);
    }
    // Inline: a frame takes it for every node that moved, most of them in the draw walk.
    void updateTransform() const
    {
        // position * rotation (clockwise) * scale * -anchor
        // Kept from the last time: most nodes move and scale each frame, few turn.
        if (rotation_ != trigRotation_) [[unlikely]]
            takeTrig();
        // a b c d = (cos, -sin, sin, cos) * (sx, sx, sy, sy); then the anchor's offset through them,
        // (a ax + c ay, b ax + d ay), taken from the position.
        using namespace lanes;
        const F4 trig = load2(&trig_.x);
        const F4 abcd = __builtin_shufflevector(trig, -trig, 0, 5, 1, 0) * spread(load2(&scale_.x));
        const F4 anchor = load2(&anchor_.x) * load2(&size_.width);
        const F4 products = abcd * spread(anchor);
        store4(&transform_.a, abcd);
        store2(&transform_.tx, load2(&position_.x) - (products + upperTwice(products)));
        transformDirty_ = false;
    }
    void takeTrig() const; // trig_ for rotation_

    // What a frame reads or writes of every node (tweens, transform, drawing) fills the node's
    // first two 64-byte lines of memory: a frame walks thousands of nodes, and each line it touches
    // costs. The first line (after the table pointer and the reference count) holds what tweens
    // change and the draw walk reads, the second what the draw walk alone reads. A clip is read
    // only where the traits say there is one. Pairs of floats the transform takes together lie
    // together (scale, cos and sin), so that it can work on them a pair at a time.
    int opacity_ = 255;
    Vec2 position_;
    Vec2 scale_{1, 1};
    float rotation_ = 0;
    // What the draw walk asks of every node, in one byte (kParent: children_ is not empty).
    enum Trait : std::uint8_t { kVisible = 1, kSprite = 2, kClipped = 4, kParent = 8 };
    std::uint8_t traits_ = kVisible;
    bool running_ = false;
    mutable bool transformDirty_ = true;
    Size size_;
    Vec2 anchor_;
    float globalZ_ = 0;
    int localZ_ = 0;

    mutable AffineTransform transform_;
    std::vector<RefPtr<Node>> children_;
    mutable Vec2 trig_{1, 0}; // cos and sin of trigRotation_
    mutable float trigRotation_ = 0;
    Color3 color_;

    Rect clipRect_;
    unsigned arrival_ = 0;
    bool fileRoot_ = false;
    Node* parent_ = nullptr;
    std::string name_;

    // Owned by the action manager's bookkeeping: the node's actions lie side by side in its list.
    static constexpr std::size_t kNoActionSlot = ~std::size_t(0);
    std::size_t actionSlot_ = kNoActionSlot; // where the node's first action lies
    std::size_t actionCount_ = 0;            // how many places from there are the node's
    unsigned pendingActions_ = 0;            // added, joining at the next frame
};

// Layers and scenes fill the design area.
class Layer : public Node {
public:
    static RefPtr<Layer> create();
    Layer();
    const char* className() const override { return "Layer"; }
    // Two-phase construction hook; screens extend it.
    virtual bool init() { return true; }
};

class Scene : public Node {
public:
    static RefPtr<Scene> create();
    Scene();
    // The class of the first child layer: a scene is named after the screen it holds.
    const char* className() const override;
};

} // namespace engine
