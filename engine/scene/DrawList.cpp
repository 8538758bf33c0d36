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
    const Rect* clip = nullptr;                 // world space
    std::uint32_t clipEntry = DrawQuad::kPlain; // the clip's among the list's extras
};

} // namespace

// A walk over a scene, filling `list` and noting on the way whether the quads came in the order of
// their global z (most frames: no sort, and no second pass to find that out).
struct DrawList::Walk {
    DrawList& list;
    float lastGlobalZ = -std::numeric_limits<float>::infinity();
    bool inOrder = true;

    // What runs for every node of every frame is kept inline, where the compiler would otherwise
    // make calls of it.

    // What `node` passes on to its subtree, given what its parent passed on; a clip of the node's
    // own is kept in `clip`. Whether the result is the identity is left to whoever has children to
    // pass it to (most nodes have none).
    [[gnu::always_inline]] Inherited inherit(const Node& node, const Inherited& parent, Rect& clip)
    {
        const AffineTransform& toParent = node.getNodeToParentTransform();
        Inherited own{
            .toWorld = parent.identity ? toParent : parent.toWorld * toParent,
            .identity = false,
            .opacity = parent.opacity * static_cast<float>(node.getOpacity()) / 255.0f,
            .globalZ = node.getGlobalZOrder() != 0 ? node.getGlobalZOrder() : parent.globalZ,
            .clip = parent.clip,
            .clipEntry = parent.clipEntry,
        };
        if (const auto& nodeClip = node.getClipRect()) {
            const Rect world = parent.toWorld.applyToRect(*nodeClip);
            clip = parent.clip ? intersection(*parent.clip, world) : world;
            own.clip = &clip;
            // One entry for all the quads of the subtree (particles that add their light get
            // one of their own beside it).
            own.clipEntry = list.keep(QuadExtras{.clipped = true, .clip = clip});
        }
        return own;
    }

    void noteDepth(float globalZ)
    {
        inOrder &= globalZ >= lastGlobalZ;
        lastGlobalZ = globalZ;
    }

    // The node's own content, at the depth and inside the clip it inherits.
    [[gnu::always_inline]] void drawOwn(const Node& node, const Inherited& own)
    {
        const std::size_t before = list.size();
        list.drawing_.globalZ = own.globalZ;
        list.drawing_.extras = own.clipEntry;
        node.draw(list, own.toWorld, own.opacity);
        if (list.size() != before)
            noteDepth(own.globalZ);
    }

    // Plain sprites (no children, no clip of their own), the most common nodes of all, drawn from
    // `i` on among `children` until `end` or the first other node; returns where it stopped. A
    // parent's sprites mostly come one after another: their quads are made straight from what the
    // parent passes on and written in a row, the list's end and the depth order kept at hand.
    std::size_t drawSprites(std::span<const RefPtr<Node>> children, std::size_t i, std::size_t end,
                            const Inherited& parent)
    {
        DrawQuad* quad = list.room(end - i);
        float lastZ = lastGlobalZ;
        bool ordered = inOrder;
        for (; i < end && children[i]->isPlainSprite(); ++i) {
            const Sprite& sprite = static_cast<const Sprite&>(*children[i]);
            const float opacity = parent.opacity * static_cast<float>(sprite.getOpacity()) / 255.0f;
            if (!sprite.shows(opacity))
                continue;
            const AffineTransform& toParent = sprite.getNodeToParentTransform();
            const float globalZ = sprite.getGlobalZOrder() != 0 ? sprite.getGlobalZOrder() : parent.globalZ;
            quad->globalZ = globalZ;
            quad->extras = parent.clipEntry;
            if (parent.identity)
                sprite.fill(*quad, toParent, opacity);
            else
                sprite.fill(*quad, parent.toWorld * toParent, opacity);
            ++quad;
            ordered &= globalZ >= lastZ;
            lastZ = globalZ;
        }
        list.endAt(quad);
        lastGlobalZ = lastZ;
        inOrder = ordered;
        return i;
    }

    void visit(const Node& node, const Inherited& parent)
    {
        if (!node.isVisible())
            return;
        Rect clip;
        Inherited own = inherit(node, parent, clip);
        own.identity = parent.identity && node.getNodeToParentTransform() == AffineTransform::identity();
        // Drawing changes no tree: where the children lie is taken once.
        const std::span<const RefPtr<Node>> children(node.getChildren());
        std::size_t behind = 0;
        while (behind < children.size() && children[behind]->getLocalZOrder() < 0)
            ++behind;
        visitChildren(children, 0, behind, own);
        drawOwn(node, own);
        visitChildren(children, behind, children.size(), own);
    }

    // `children` from `i` to `end`, in order.
    void visitChildren(std::span<const RefPtr<Node>> children, std::size_t i, std::size_t end,
                       const Inherited& own)
    {
        while (i < end) {
            if (children[i]->isPlainSprite())
                i = drawSprites(children, i, end, own);
            else
                visitChild(*children[i++], own);
        }
    }

    // Any other node: one with children, or one whose content its own draw() adds.
    void visitChild(const Node& child, const Inherited& parent)
    {
        if (!child.getChildren().empty())
            return visit(child, parent);
        if (!child.isVisible())
            return;
        Rect clip;
        drawOwn(child, inherit(child, parent, clip));
    }
};

void DrawList::clear()
{
    count_ = 0;
    extras_.clear();
    drawing_ = {};
}

void DrawList::grow(std::size_t atLeast)
{
    slots_.resize(std::max({std::size_t(64), slots_.size() * 2, atLeast}));
    room_ = slots_.size();
}

std::uint32_t DrawList::keep(const QuadExtras& extras)
{
    extras_.push_back(extras);
    return static_cast<std::uint32_t>(extras_.size() - 1);
}

std::uint32_t DrawList::additiveExtras()
{
    // Made once for the clip of the node being drawn (or for none), the first time a quad there
    // asks for it.
    if (drawing_.additive == DrawQuad::kPlain || drawing_.additiveWith != drawing_.extras) {
        QuadExtras extras = drawing_.extras == DrawQuad::kPlain ? QuadExtras{} : extras_[drawing_.extras];
        extras.additive = true;
        drawing_.additiveWith = drawing_.extras;
        drawing_.additive = keep(extras);
    }
    return drawing_.additive;
}

void DrawList::add(const DrawQuad& quad, const QuadExtras& extras)
{
    DrawQuad& added = place(quad.globalZ, extras == QuadExtras{} ? DrawQuad::kPlain : keep(extras));
    added.texture = quad.texture;
    std::copy(std::begin(quad.corners), std::end(quad.corners), added.corners);
    added.color = quad.color;
}

void DrawList::build(const Node* root, float fade, Size area)
{
    clear();
    Walk walk{*this};
    if (root)
        walk.visit(*root, Inherited{});
    // Stable, so scene-graph order holds within one global z.
    if (!walk.inOrder)
        std::stable_sort(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(count_),
                         [](const DrawQuad& a, const DrawQuad& b) { return a.globalZ < b.globalZ; });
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
