// The pictures each screen holds, in the memory a renderer gives them (4 bytes a pixel, each
// picture once), with the design-size set (what a screen up to 800 pixels wide gets) and with the
// double set (wider ones): every screenshot script played from launch, as the runner plays it,
// and for each screen the most it holds at once. One counter a screen, in bytes:
//   scripts/bench.sh picture_bench

#include "engine/files/Files.h"
#include "engine/files/TextureCache.h"
#include "engine/platform/Log.h"
#include "game/app/Runtime.h"
#include "game/bridge/HostBridge.h"
#include "hosts/headless/Driver.h"
#include "hosts/headless/Play.h"
#include "hosts/headless/Script.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

using namespace engine;
using headless::Driver;

namespace {

namespace fs = std::filesystem;

// Knows which screen is entering from the game's "scene CLASS" events; the rest goes nowhere.
class ScreenSink final : public log::Sink {
public:
    void debug(std::string_view) override {}
    void error(std::string_view line) override
    {
        std::fprintf(stderr, "error: %.*s\n", int(line.size()), line.data());
    }
    void event(std::string_view record) override
    {
        if (record.starts_with("scene "))
            screen = std::string(record.substr(6));
    }
    void missing(std::string_view what) override
    {
        std::fprintf(stderr, "missing: %.*s\n", int(what.size()), what.data());
    }
    std::string screen;
};

std::size_t pictureBytes()
{
    std::size_t bytes = 0;
    TextureCache::instance().forEachTexture([&](const Texture& texture) {
        bytes += std::size_t(texture.width()) * std::size_t(texture.height()) * 4;
    });
    return bytes;
}

// Plays one script from launch on a screen `screenWidth` pixels wide, keeping each screen's most.
void play(const fs::path& script, int screenWidth, std::map<std::string, std::size_t>& most)
{
    std::string why;
    const auto source = readWholeFile(script, 1 << 20, why);
    if (!source) {
        std::fprintf(stderr, "cannot read %s: %s\n", script.c_str(), why.c_str());
        return;
    }
    const headless::ParseResult parsed = headless::parseScript(*source);
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s: %s\n", script.c_str(), parsed.error.c_str());
        return;
    }
    ScreenSink sink;
    log::setSink(&sink);
    bridge::BuiltInHostLayer host;
    host.install();
    Driver::setFrameHook([&] {
        host.pump();
        std::size_t& held = most[sink.screen];
        held = std::max(held, pictureBytes());
    });
    const fs::path data = fs::temp_directory_path() / "dayloop-picture-bench";
    fs::remove_all(data);
    dayloop::RuntimeConfig config;
    config.assets = ASSET_ROOT;
    config.data = data;
    config.screenWidth = screenWidth;
    config.audio = std::make_unique<TraceAudio>();
    dayloop::Runtime::start(std::move(config));
    for (const headless::Command& command : parsed.commands)
        headless::playCommand(command, [](const std::string&) { return std::string(); });
    dayloop::Runtime::shutdown();
    Driver::setFrameHook(nullptr);
    log::setSink(nullptr);
    fs::remove_all(data);
}

void BM_PictureMemory(benchmark::State& state)
{
    const int screenWidth = int(state.range(0));
    std::map<std::string, std::size_t> most;
    for (auto _ : state) {
        most.clear();
        for (const auto& entry : fs::directory_iterator(SCRIPT_DIR))
            if (entry.path().extension() == ".script")
                play(entry.path(), screenWidth, most);
    }
    std::size_t busiest = 0;
    for (const auto& [screen, bytes] : most) {
        if (screen.empty())
            continue;                           // before the first screen
        state.counters[screen] = double(bytes); // printed in MB (M: a million bytes)
        busiest = std::max(busiest, bytes);
    }
    state.counters["busiest"] = double(busiest);
    state.SetLabel(screenWidth <= 800 ? "design-size set" : "double set");
}

} // namespace

// A screen 640 pixels wide (the design's own, up to 800: the design-size set) and 1280 (the double).
BENCHMARK(BM_PictureMemory)->Arg(640)->Arg(1280)->Iterations(1)->Unit(benchmark::kMillisecond);
