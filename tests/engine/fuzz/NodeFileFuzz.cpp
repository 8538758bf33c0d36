// libFuzzer target for node files. Each input is written as fuzz.csb at the asset root (the shipped
// assets behind it, so that it can include their node files, pictures and particle files), loaded
// as a screen would load it, its timeline played on it in a running scene and the result drawn
// into a draw list. Besides not crashing, the loader must keep its promises on any input:
//  - a refused file gives exactly one error line, naming the file; an accepted one a tree of at
//    most the node limit, as many nodes as its document says;
//  - the asset parser refuses a text exactly when its fault finder finds a fault in it (or the
//    text is good JSON that is not an object), and names the fault's line and column.

#include "FuzzSupport.h"

#include "engine/director/Director.h"
#include "engine/files/Files.h"
#include "engine/json/JsonReader.h"
#include "engine/nodefile/NodeDocument.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/storage/SettingsStore.h"

#include <cstdint>
#include <string>

namespace {

fuzz::CheckingSink sink;
engine::Layer* layer = nullptr;

std::size_t treeSize(const engine::Node* node)
{
    std::size_t count = 1;
    for (const auto& child : node->getChildren())
        count += treeSize(child.get());
    return count;
}

void checkParserAgreement(const std::string& text)
{
    const auto fault = engine::json::findFirstFault(text);
    std::string refusal;
    try {
        engine::json::parseJsonAsset(text, "fuzz.csb");
    } catch (const engine::json::DataError& error) {
        refusal = error.what();
    }
    if (refusal.empty()) {
        if (fault)
            fuzz::broken("a text the parser takes has no fault", fault->reason);
        return;
    }
    if (refusal.starts_with("fuzz.csb: document: expected an object, got ")) {
        if (fault)
            fuzz::broken("good JSON that is not an object is refused as such", refusal);
        return;
    }
    if (!fault)
        fuzz::broken("the fault finder finds the fault of every refused text", refusal);
    if (!refusal.starts_with("fuzz.csb: line ") || !refusal.ends_with(": " + fault->reason))
        fuzz::broken("a refused text is refused with its line, column and first fault", refusal);
}

void playEveryAnimation(engine::Node* root, const engine::NodeDocument& document)
{
    engine::RefPtr<engine::Timeline> timeline = engine::NodeReader::createTimeline("fuzz.csb");
    root->runAction(timeline);
    int played = 0;
    for (const auto& animation : document.timeline.animations) {
        if (++played > 4)
            break;
        timeline->play(animation.name, played % 2 == 0);
        for (int frame = 0; frame < 3; ++frame)
            engine::Director::instance().mainLoop(1.0 / 30);
    }
    timeline->gotoFrameAndPause(document.timeline.lastFrame);
    engine::Director::instance().mainLoop(1.0 / 30);
    engine::DrawList list;
    list.build(engine::Director::instance().getRunningScene());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    layer = fuzz::startEngine(sink, ASSET_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkParserAgreement(text);

    fuzz::writeFile(fuzz::scratch() / "fuzz.csb", data, size);
    engine::NodeReader::clearCache();
    sink.clear();
    engine::RefPtr<engine::Node> root = engine::NodeReader::createNode("fuzz.csb");
    if (!root) {
        if (sink.errors != 1 || sink.lastError.find("fuzz.csb") == std::string::npos)
            fuzz::broken("a refused node file gives one error line naming it", sink.lastError);
        return 0;
    }
    const auto document = engine::NodeReader::document("fuzz.csb");
    const std::size_t made = treeSize(root.get());
    if (!document || made != document->nodeCount || made > engine::kMaxNodesPerFile)
        fuzz::broken("an accepted node file makes the nodes its document counts, within the limit");

    layer->addChild(root.get());
    playEveryAnimation(root.get(), *document);
    layer->removeAllChildren();
    return 0;
}
