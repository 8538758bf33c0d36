// Loading a big node file and running its timeline: a 500-node tree with a 2,000-key timeline,
// parsed afresh each time (the document cache is cleared), as a screen's first load would.

#include "engine/files/Files.h"
#include "engine/files/TextureCache.h"
#include "engine/json/JsonReader.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/platform/Log.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kGroups = 50;  // each a bone holding 9 children: 1 + 50 * 10 = 501 nodes
constexpr int kTracks = 100; // 100 tracks of 20 keys: 2,000 keys
constexpr int kKeysPerTrack = 20;
constexpr const char* kFile = "big.csb";

class QuietSink final : public engine::log::Sink {
public:
    void debug(std::string_view) override {}
    void error(std::string_view line) override { errors += std::string(line) + "\n"; }
    void event(std::string_view) override {}
    void missing(std::string_view what) override { errors += std::string(what) + "\n"; }
    std::string errors;
};

std::string bigNodeFile()
{
    std::string text =
        R"({"format": "dayloop-node/1", "fps": 60, "root": {"name": "root", "size": [640, 960], "children": [)";
    for (int g = 0; g < kGroups; ++g) {
        text += (g ? "," : "");
        text += R"({"type": "bone", "name": "g)" + std::to_string(g) + R"(", "position": [)" +
                std::to_string(g * 10) + R"(, 100], "children": [)";
        for (int c = 0; c < 9; ++c) {
            text += (c ? "," : "");
            const std::string name = "n" + std::to_string(g) + "_" + std::to_string(c);
            if (c < 2)
                text += R"({"type": "sprite", "name": ")" + name + R"(", "picture": "p.png", "scale": 0.5})";
            else
                text += R"({"name": ")" + name +
                        R"(", "position": [1, 2], "rotation": 10, "opacity": 200, "z": )" +
                        std::to_string(c % 3) + "}";
        }
        text += "]}";
    }
    text +=
        R"(]}, "animations": [{"name": "all", "start": 0, "end": 190}, {"name": "half", "start": 0, "end": 95}],)";
    text += R"("tracks": [)";
    const char* properties[] = {"position", "scale", "rotation", "opacity"};
    for (int t = 0; t < kTracks; ++t) {
        const char* property = properties[t % 4];
        text += (t ? "," : "");
        text += R"({"node": "n)" + std::to_string(t % kGroups) + "_" + std::to_string(2 + t % 7) +
                R"(", "property": ")" + property + R"(", "keys": [)";
        for (int k = 0; k < kKeysPerTrack; ++k) {
            text += (k ? "," : "");
            const std::string value = (t % 4 < 2)
                                          ? "[" + std::to_string(k) + ", " + std::to_string(k * 2) + "]"
                                          : std::to_string(k * 10);
            text += R"({"frame": )" + std::to_string(k * 10) + R"(, "value": )" + value +
                    (k % 3 == 0 ? R"(, "ease": "inOut"})" : "}");
        }
        text += "]}";
    }
    text += "]}";
    return text;
}

// A 2 by 2 PNG, enough for the texture cache to read a size.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72,
    0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

// The generated assets live in a temporary folder for the life of the program.
struct Assets {
    Assets()
    {
        std::string pattern = (fs::temp_directory_path() / "dayloop-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        dir = pattern;
        std::ofstream(dir / kFile, std::ios::binary) << bigNodeFile();
        std::ofstream(dir / "p.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(kPng), sizeof kPng);
        engine::Files::instance().setRoot(dir);
        engine::log::setSink(&sink);
    }
    ~Assets()
    {
        engine::log::setSink(nullptr);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    QuietSink sink;
};

Assets& assets()
{
    static Assets instance;
    return instance;
}

void failOnLogLines(benchmark::State& state)
{
    if (!assets().sink.errors.empty())
        state.SkipWithError(assets().sink.errors.c_str());
}

void BM_LoadNodeFileWithTimeline(benchmark::State& state)
{
    assets();
    for (auto _ : state) {
        engine::NodeReader::clearCache();
        engine::RefPtr<engine::Node> root = engine::NodeReader::createNode(kFile);
        engine::RefPtr<engine::Timeline> timeline = engine::NodeReader::createTimeline(kFile);
        benchmark::DoNotOptimize(root.get());
        benchmark::DoNotOptimize(timeline.get());
    }
    failOnLogLines(state);
}
BENCHMARK(BM_LoadNodeFileWithTimeline)->Unit(benchmark::kMicrosecond);

// The floor under the load above: the asset parser (simdjson, then our checks while its values
// are copied into the document's arena) reading the same text into a document, nothing else.
void BM_JsonParseOnly(benchmark::State& state)
{
    const std::string text = bigNodeFile();
    for (auto _ : state) {
        const engine::json::JsonPtr document = engine::json::parseJsonAsset(text, kFile);
        benchmark::DoNotOptimize(document->root());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonParseOnly)->Unit(benchmark::kMicrosecond);

// One frame of the timeline over the whole tree (bound once, outside the measurement).
void BM_TimelineFrame(benchmark::State& state)
{
    assets();
    engine::NodeReader::clearCache();
    engine::RefPtr<engine::Node> root = engine::NodeReader::createNode(kFile);
    engine::RefPtr<engine::Timeline> timeline = engine::NodeReader::createTimeline(kFile);
    timeline->startWithTarget(root.get());
    if (timeline->boundTracks() != static_cast<std::size_t>(kTracks))
        state.SkipWithError("not every track found its node");
    timeline->play("all", true);
    for (auto _ : state)
        timeline->advance(1.0 / 60);
    failOnLogLines(state);
}
BENCHMARK(BM_TimelineFrame)->Unit(benchmark::kNanosecond);

} // namespace
