// libFuzzer target for node files. Each input is one to four files, parted by a line "@@"
// (fuzz0.csb to fuzz3.csb at the asset root, the shipped assets behind it, so that they can
// include each other and the shipped node files, pictures and particle files); a file holding
// "@next" is written as a chain of 200 files as well (chain0.csb to chain199.csb, each with "@next"
// naming the one after it, the last naming fuzz0.csb). fuzz0.csb is loaded as a screen would load
// it, its timeline played on it in a running scene and the result drawn into a draw list.
// Besides not crashing, the loader must keep its promises on any input:
//  - a refused file gives exactly one error line, naming a file of the input; an accepted one a
//    tree of at most the node limit and the depth limit, as many nodes as its document says;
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

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

fuzz::CheckingSink sink;
engine::Layer* layer = nullptr;

constexpr std::string_view kPart = "\n@@\n";
constexpr std::size_t kMaxFiles = 4;
constexpr std::string_view kNext = "@next";
constexpr int kChainLength = 200; // past the depth limit

std::size_t treeSize(const engine::Node* node)
{
    std::size_t count = 1;
    for (const auto& child : node->getChildren())
        count += treeSize(child.get());
    return count;
}

std::size_t treeDepth(const engine::Node* node)
{
    std::size_t depth = 0;
    for (const auto& child : node->getChildren())
        depth = std::max(depth, treeDepth(child.get()));
    return depth + 1;
}

std::string replaced(std::string text, std::string_view what, const std::string& with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// The input's files, written; their names.
std::vector<std::string> writeFiles(std::string_view input)
{
    std::vector<std::string> names;
    for (std::size_t n = 0; n < kMaxFiles; ++n) {
        const std::size_t end = n + 1 < kMaxFiles ? std::min(input.find(kPart), input.size()) : input.size();
        const std::string text(input.substr(0, end));
        input.remove_prefix(std::min(end + kPart.size(), input.size()));
        names.push_back("fuzz" + std::to_string(n) + ".csb");
        fuzz::writeFile(fuzz::scratch() / names.back(), text.data(), text.size());
        if (text.find(kNext) != std::string::npos) {
            for (int link = 0; link < kChainLength; ++link) {
                const std::string next = link + 1 < kChainLength ? "chain" + std::to_string(link + 1) + ".csb" : "fuzz0.csb";
                const std::string linkText = replaced(text, kNext, next);
                fuzz::writeFile(fuzz::scratch() / ("chain" + std::to_string(link) + ".csb"), linkText.data(),
                                linkText.size());
            }
        }
        if (input.empty())
            break;
    }
    return names;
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
    engine::RefPtr<engine::Timeline> timeline = engine::NodeReader::createTimeline("fuzz0.csb");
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
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    checkParserAgreement(std::string(input.substr(0, std::min(input.find(kPart), input.size()))));

    const std::vector<std::string> files = writeFiles(input);
    engine::NodeReader::clearCache();
    sink.clear();
    engine::RefPtr<engine::Node> root = engine::NodeReader::createNode("fuzz0.csb");
    if (!root) {
        if (sink.errors != 1 || (sink.lastError.find("fuzz") == std::string::npos &&
                                 sink.lastError.find("chain") == std::string::npos))
            fuzz::broken("a refused node file gives one error line naming a file of the input", sink.lastError);
        return 0;
    }
    const auto document = engine::NodeReader::document("fuzz0.csb");
    const std::size_t made = treeSize(root.get());
    if (!document || made != document->nodeCount || made > engine::kMaxNodesPerFile)
        fuzz::broken("an accepted node file makes the nodes its document counts, within the limit");
    if (treeDepth(root.get()) != document->depth || document->depth > engine::kMaxTreeDepth)
        fuzz::broken("an accepted node file makes a tree as deep as its document says, within the limit");
    // Each file of the input loads on its own too: no fault of one is charged to another.
    for (const std::string& file : files) {
        sink.clear();
        if (!engine::NodeReader::createNode(file) && sink.errors != 1)
            fuzz::broken("a refused node file gives one error line", sink.lastError);
    }

    layer->addChild(root.get());
    playEveryAnimation(root.get(), *document);
    layer->removeAllChildren();
    return 0;
}
