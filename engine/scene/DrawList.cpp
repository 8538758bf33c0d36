#include "engine/scene/DrawList.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {
namespace {

void visit(const Node* node, const AffineTransform& parentToWorld, float parentOpacity, float parentZ,
           DrawList& list)
{
    if (!node->isVisible())
        return;
    const float globalZ = node->getGlobalZOrder() != 0 ? node->getGlobalZOrder() : parentZ;
    const AffineTransform toWorld = parentToWorld * node->getNodeToParentTransform();
    const float opacity = parentOpacity * static_cast<float>(node->getOpacity()) / 255.0f;
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        visit(children[i].get(), toWorld, opacity, globalZ, list);
    const std::size_t first = list.quads().size();
    node->draw(list, toWorld, opacity);
    for (std::size_t q = first; q < list.quads().size(); ++q)
        list.quads()[q].globalZ = globalZ;
    for (; i < children.size(); ++i)
        visit(children[i].get(), toWorld, opacity, globalZ, list);
}

} // namespace

void DrawList::build(const Node* root, float fade, Size area)
{
    if (root)
        visit(root, AffineTransform::identity(), 1.0f, 0.0f, *this);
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
