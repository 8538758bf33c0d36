#include "engine/scene/DrawList.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {
namespace {

Rect intersection(const Rect& a, const Rect& b)
{
    const float minX = std::max(a.minX(), b.minX()), minY = std::max(a.minY(), b.minY());
    const float maxX = std::min(a.maxX(), b.maxX()), maxY = std::min(a.maxY(), b.maxY());
    return {minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY)};
}

void visit(const Node* node, const AffineTransform& parentToWorld, float parentOpacity, float parentZ,
           const std::optional<Rect>& parentClip, DrawList& list)
{
    if (!node->isVisible())
        return;
    const float globalZ = node->getGlobalZOrder() != 0 ? node->getGlobalZOrder() : parentZ;
    std::optional<Rect> clip = parentClip;
    if (const auto& own = node->getClipRect()) {
        const Rect world = parentToWorld.applyToRect(*own);
        clip = parentClip ? intersection(*parentClip, world) : world;
    }
    const AffineTransform toWorld = parentToWorld * node->getNodeToParentTransform();
    const float opacity = parentOpacity * static_cast<float>(node->getOpacity()) / 255.0f;
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        visit(children[i].get(), toWorld, opacity, globalZ, clip, list);
    const std::size_t first = list.quads().size();
    node->draw(list, toWorld, opacity);
    for (std::size_t q = first; q < list.quads().size(); ++q) {
        DrawQuad& quad = list.quads()[q];
        quad.globalZ = globalZ;
        if (clip) {
            quad.clipped = true;
            quad.clip = *clip;
        }
    }
    for (; i < children.size(); ++i)
        visit(children[i].get(), toWorld, opacity, globalZ, clip, list);
}

} // namespace

void DrawList::build(const Node* root, float fade, Size area)
{
    if (root)
        visit(root, AffineTransform::identity(), 1.0f, 0.0f, std::nullopt, *this);
    // Stable, so scene-graph order holds within one global z; most frames use a single global z
    // and are already in order.
    const auto byGlobalZ = [](const DrawQuad& a, const DrawQuad& b) { return a.globalZ < b.globalZ; };
    if (!std::is_sorted(quads_.begin(), quads_.end(), byGlobalZ))
        std::stable_sort(quads_.begin(), quads_.end(), byGlobalZ);
    if (fade > 0) {
        DrawQuad black;
        black.corners[0] = {0, 0};
        black.corners[1] = {area.width, 0};
        black.corners[2] = {area.width, area.height};
        black.corners[3] = {0, area.height};
        black.color = {0, 0, 0, std::min(fade, 1.0f)};
        black.globalZ = 1e9f;
        quads_.push_back(black);
    }
}

} // namespace engine
