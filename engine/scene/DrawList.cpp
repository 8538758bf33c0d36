#include "engine/scene/DrawList.h"

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

Rect intersection(const Rect& a, const Rect& b)
{
    const float minX = std::max(a.minX(), b.minX()), minY = std::max(a.minY(), b.minY());
    const float maxX = std::min(a.maxX(), b.maxX()), maxY = std::min(a.maxY(), b.maxY());
    return {minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY)};
}

// What a node passes on to its subtree.
struct Inherited {
    AffineTransform toWorld;
    // toWorld is the identity (a scene, a layer at the origin): the children's transforms to the
    // world are their own, with no product to take.
    bool identity = true;
    float opacity = 1; // 0..1
    float globalZ = 0;
    const Rect* clip = nullptr; // world space
};

// A walk over a scene, filling `list` and noting on the way whether the quads came in the order of
// their global z (most frames: no sort, and no second pass to find that out).
struct Walk {
    DrawList& list;
    float lastGlobalZ = -std::numeric_limits<float>::infinity();
    bool inOrder = true;
};

// inherit() and drawOwn() run for every node of every frame, from two places each: kept inline,
// where the compiler would otherwise make them calls.

// What `node` passes on to its subtree, given what its parent passed on; a clip of the node's own
// is kept in `clip`. Whether the result is the identity is left to whoever has children to pass it
// to (most nodes have none).
[[gnu::always_inline]] inline Inherited inherit(const Node& node, const Inherited& parent, Rect& clip)
{
    const AffineTransform& toParent = node.getNodeToParentTransform();
    Inherited own{
        .toWorld = parent.identity ? toParent : parent.toWorld * toParent,
        .identity = false,
        .opacity = parent.opacity * static_cast<float>(node.getOpacity()) / 255.0f,
        .globalZ = node.getGlobalZOrder() != 0 ? node.getGlobalZOrder() : parent.globalZ,
        .clip = parent.clip,
    };
    if (const auto& nodeClip = node.getClipRect()) {
        const Rect world = parent.toWorld.applyToRect(*nodeClip);
        clip = parent.clip ? intersection(*parent.clip, world) : world;
        own.clip = &clip;
    }
    return own;
}

// The node's own content, at the depth and inside the clip it inherits.
[[gnu::always_inline]] inline void drawOwn(const Node& node, const Inherited& own, Walk& walk)
{
    const std::size_t first = walk.list.quads().size();
    node.draw(walk.list, own.toWorld, own.opacity);
    const std::span<DrawQuad> added = walk.list.quads().subspan(first);
    if (added.empty())
        return;
    walk.inOrder &= own.globalZ >= walk.lastGlobalZ;
    walk.lastGlobalZ = own.globalZ;
    for (DrawQuad& quad : added) {
        quad.globalZ = own.globalZ;
        if (own.clip) {
            quad.clipped = true;
            quad.clip = *own.clip;
        }
    }
}

void visitChild(const Node& child, const Inherited& parent, Walk& walk);

void visit(const Node& node, const Inherited& parent, Walk& walk)
{
    if (!node.isVisible())
        return;
    Rect clip;
    Inherited own = inherit(node, parent, clip);
    own.identity = parent.identity && node.getNodeToParentTransform() == AffineTransform::identity();
    // Drawing changes no tree: where the children lie is taken once.
    const std::span<const RefPtr<Node>> children(node.getChildren());
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        visitChild(*children[i], own, walk);
    drawOwn(node, own, walk);
    for (; i < children.size(); ++i)
        visitChild(*children[i], own, walk);
}

// A sprite without children or a clip of its own, the most common node of all: its quad made
// straight from what its parent passes on.
[[gnu::always_inline]] inline void drawSprite(const Sprite& sprite, const Inherited& parent, Walk& walk)
{
    const float opacity = parent.opacity * static_cast<float>(sprite.getOpacity()) / 255.0f;
    if (!sprite.shows(opacity))
        return;
    const AffineTransform& toParent = sprite.getNodeToParentTransform();
    const float globalZ = sprite.getGlobalZOrder() != 0 ? sprite.getGlobalZOrder() : parent.globalZ;
    DrawQuad& quad = walk.list.next();
    sprite.fill(quad, parent.identity ? toParent : parent.toWorld * toParent, opacity);
    quad.globalZ = globalZ;
    if (parent.clip) {
        quad.clipped = true;
        quad.clip = *parent.clip;
    }
    walk.inOrder &= globalZ >= walk.lastGlobalZ;
    walk.lastGlobalZ = globalZ;
}

// Most nodes have no children (a sprite): they are drawn here, without a walk of their own.
inline void visitChild(const Node& child, const Inherited& parent, Walk& walk)
{
    if (!child.getChildren().empty())
        return visit(child, parent, walk);
    if (!child.isVisible())
        return;
    if (child.isSprite() && !child.isClipped()) {
        drawSprite(static_cast<const Sprite&>(child), parent, walk);
        return;
    }
    Rect clip;
    drawOwn(child, inherit(child, parent, clip), walk);
}

} // namespace

void DrawList::grow()
{
    slots_.resize(std::max<std::size_t>(64, slots_.size() * 2));
    room_ = slots_.size();
}

void DrawList::build(const Node* root, float fade, Size area)
{
    clear();
    Walk walk{*this};
    if (root)
        visit(*root, Inherited{}, walk);
    // Stable, so scene-graph order holds within one global z.
    if (!walk.inOrder) {
        const std::span<DrawQuad> drawn = quads();
        std::stable_sort(drawn.begin(), drawn.end(), [](const DrawQuad& a, const DrawQuad& b) { return a.globalZ < b.globalZ; });
    }
    if (fade > 0) {
        DrawQuad black;
        black.corners[0] = {0, 0};
        black.corners[1] = {area.width, 0};
        black.corners[2] = {area.width, area.height};
        black.corners[3] = {0, area.height};
        black.color = {0, 0, 0, std::min(fade, 1.0f)};
        black.globalZ = 1e9f;
        add(black);
    }
}

} // namespace engine
