#include "engine/nodefile/NodeReader.h"

#include "engine/files/Files.h"
#include "engine/json/JsonReader.h"
#include "engine/nodefile/NodeDocument.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Log.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

using DocumentCache = std::unordered_map<std::string, std::shared_ptr<const NodeDocument>>;

DocumentCache& cache()
{
    static DocumentCache documents;
    return documents;
}

// A nested file's fault already names the nested file and its includer; the files further out
// pass it on unchanged.
class NestedFileError : public json::DataError {
public:
    using DataError::DataError;
};

// Reads `file` and the files it includes. `chain` holds the files being read, outermost first,
// so that a file that includes itself (directly or not) is caught instead of recursing forever;
// its root lies `levelsAbove` levels down the tree of those files (which bounds the chain).
std::shared_ptr<const NodeDocument> load(const std::string& file, std::vector<std::string>& chain,
                                         std::size_t levelsAbove)
{
    // Keyed by where the file is: the same name under another asset root is another file.
    const auto path = Files::instance().fullPath(file); // a miss is reported there
    if (!path)
        return nullptr;
    const std::string key = path->string();
    if (auto found = cache().find(key); found != cache().end())
        return found->second;
    auto text = Files::instance().readText(file);
    if (!text)
        return nullptr;

    auto loadNested = [&](const std::string& nested, const std::string& place, std::size_t above) {
        if (std::find(chain.begin(), chain.end(), nested) != chain.end()) {
            std::string cycle;
            for (const std::string& name : chain)
                cycle += name + " -> ";
            throw json::DataError(file, place, "\"" + nested + "\" includes itself (" + cycle + nested + ")");
        }
        // One line for the file that names it (Files would add its own).
        if (Files::escapesRoot(nested))
            throw json::DataError(file, place,
                                  "nested file \"" + nested + "\": absolute names and \"..\" are not allowed");
        std::shared_ptr<const NodeDocument> document;
        try {
            document = load(nested, chain, above);
        } catch (const NestedFileError&) {
            throw;
        } catch (const json::DataError& error) {
            throw NestedFileError(std::string(error.what()) + " (included from " + file + ": " + place + ")");
        }
        if (!document)
            throw json::DataError(file, place, "nested file \"" + nested + "\" is missing");
        return document;
    };

    chain.push_back(file);
    struct PopOnExit {
        std::vector<std::string>& chain;
        ~PopOnExit() { chain.pop_back(); }
    } popOnExit{chain};
    auto document = parseNodeDocument(*text, file, loadNested, levelsAbove);
    cache().emplace(key, document);
    return document;
}

void applyMembers(Node& node, const NodeDef& def, bool onlyGiven)
{
    auto wanted = [&](NodeDef::Given member) { return !onlyGiven || (def.given & member) != 0; };
    if (wanted(NodeDef::kName))
        node.setName(def.name);
    if (wanted(NodeDef::kPosition))
        node.setPosition(def.position);
    if (wanted(NodeDef::kAnchor))
        node.setAnchorPoint(def.anchor);
    // A sprite takes its picture's size unless the file sets one.
    if ((def.given & NodeDef::kSize) != 0 || (!onlyGiven && def.type != NodeDef::Type::Sprite))
        node.setContentSize(def.size);
    if (wanted(NodeDef::kScale))
        node.setScale(def.scale.x, def.scale.y);
    if (wanted(NodeDef::kRotation))
        node.setRotation(def.rotation);
    if (wanted(NodeDef::kOpacity))
        node.setOpacity(def.opacity);
    if (wanted(NodeDef::kVisible))
        node.setVisible(def.visible);
    if (wanted(NodeDef::kZ))
        node.setLocalZOrder(def.z);
    if (wanted(NodeDef::kGlobalZ))
        node.setGlobalZOrder(def.globalZ);
    if (wanted(NodeDef::kColor))
        node.setColor(def.color);
    if ((def.given & NodeDef::kClip) != 0)
        node.setClipRect(def.clip);
}

RefPtr<Node> makeNode(const NodeDef& def)
{
    RefPtr<Node> node;
    bool onlyGiven = false;
    switch (def.type) {
    case NodeDef::Type::Node:
    case NodeDef::Type::Bone:
        node = Node::create();
        break;
    case NodeDef::Type::Sprite:
        node = Sprite::create(def.resource);
        break;
    case NodeDef::Type::Particle:
        node = ParticleSystem::create(def.resource);
        break;
    case NodeDef::Type::File:
        // The nested root keeps its own values for whatever this entry leaves out.
        node = makeNode(def.nested->root);
        node->setFileRoot(true);
        onlyGiven = true;
        break;
    }
    applyMembers(*node, def, onlyGiven);
    for (const NodeDef& child : def.children)
        node->addChild(makeNode(child).get());
    return node;
}

} // namespace

std::shared_ptr<const NodeDocument> NodeReader::document(const std::string& file)
{
    std::vector<std::string> chain;
    try {
        return load(file, chain, 0);
    } catch (const json::DataError& error) {
        log::error(error.what());
        return nullptr;
    }
}

RefPtr<Node> NodeReader::createNode(const std::string& file)
{
    auto loaded = document(file);
    if (!loaded)
        return nullptr;
    RefPtr<Node> root = makeNode(loaded->root);
    root->setFileRoot(true);
    return root;
}

RefPtr<Timeline> NodeReader::createTimeline(const std::string& file)
{
    auto loaded = document(file);
    if (!loaded)
        return Timeline::create(nullptr, file);
    // Shares the document's ownership: the timeline data lives as long as any timeline uses it.
    return Timeline::create(std::shared_ptr<const timeline::TimelineData>(loaded, &loaded->timeline), file);
}

void NodeReader::clearCache()
{
    cache().clear();
}

std::size_t NodeReader::cachedDocuments()
{
    return cache().size();
}

} // namespace engine
