/*
 * Looks up nodes, starts timelines and tests bounding boxes for the activities. setShown() and the
 * hit tests accept a null node, while childOrStandIn() and runTimeline() need a real one to work
 * on.
 */
#include "game/activities/ActivityNodes.h"

#include "engine/nodefile/NodeReader.h"

using namespace engine;

namespace {
bool hasArea(const Rect& box)
{
    return box.size.width > 0 && box.size.height > 0;
}
} // namespace

Node* childOrStandIn(Node* parent, const std::string& name)
{
    if (Node* child = parent->getChildByName(name))
        return child;
    auto standIn = Node::create();
    parent->addChild(standIn.get(), 0, name);
    return standIn.get();
}

Timeline* runTimeline(Node* node, const std::string& file)
{
    auto timeline = NodeReader::createTimeline(file);
    node->runAction(timeline);
    return timeline.get();
}

Node* descendant(Node* from, const std::string& path)
{
    Node* node = from;
    std::size_t start = 0;
    // For "a/b" the first pass looks up "a" and moves start to 2; the second finds no slash, looks
    // up "b" and sets start to 4, past the length of 3, which ends the loop.
    while (node && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        node = node->getChildByName(path.substr(start, end - start));
        start = end + 1;
    }
    return node;
}

void setShown(Node* node, bool shown)
{
    if (node)
        node->setVisible(shown);
}

bool touches(const Node* node, Vec2 point)
{
    if (!node)
        return false;
    const Rect box = node->getBoundingBox();
    return hasArea(box) && box.containsPoint(point);
}

bool overlaps(const Node* a, const Node* b)
{
    if (!a || !b)
        return false;
    return overlaps(a->getBoundingBox(), b);
}

bool overlaps(const Rect& box, const Node* node)
{
    if (!node)
        return false;
    const Rect other = node->getBoundingBox();
    return hasArea(box) && hasArea(other) && box.intersectsRect(other);
}
