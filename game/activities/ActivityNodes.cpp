#include "game/activities/ActivityNodes.h"

#include "engine/nodefile/NodeReader.h"

using namespace engine;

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
