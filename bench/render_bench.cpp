// Drawing: the draw-list build for 1,000 sprites, and whole frames of the busiest screen that
// exists, drawn by the headless software renderer at 640x960 (what `shot` and the tests use); one
// screenshot of it as the runner takes it, and the PNG writing alone.

#include "engine/director/Director.h"
#include "engine/files/Files.h"
#include "engine/files/TextureCache.h"
#include "engine/render/PngFile.h"
#include "engine/render/SceneFrame.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Sprite.h"
#include "game/app/Runtime.h"
#include "hosts/headless/Driver.h"
#include "hosts/headless/Shots.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

using namespace engine;

namespace {

void startGame()
{
    dayloop::RuntimeConfig config;
    config.assets = ASSET_ROOT;
    dayloop::Runtime::start(std::move(config));
    headless::Driver::wait(8.0); // the main menu once its walk-in is over
}

void BM_DrawListBuild1000Sprites(benchmark::State& state)
{
    Files::instance().setRoot(ASSET_ROOT);
    auto root = Node::create();
    for (int i = 0; i < 1000; ++i) {
        auto sprite = Sprite::create("particles/dot.png");
        sprite->setPosition(float(i % 40) * 16, float(i / 40) * 38);
        sprite->setRotation(float(i % 360));
        sprite->setOpacity(128 + i % 128);
        root->addChild(sprite.get(), i % 7 - 3);
    }
    DrawList list;
    for (auto _ : state) {
        list.build(root.get());
        benchmark::DoNotOptimize(list.quads().data());
    }
    state.counters["quads"] = double(list.quads().size());
    root = nullptr;
    TextureCache::instance().removeAllTextures();
}
BENCHMARK(BM_DrawListBuild1000Sprites)->Unit(benchmark::kMicrosecond);

// The main menu once the girl and the kitten have walked in: the busiest screen, with its eleven
// animated children, particles and buttons over a full-screen background.
void BM_SoftwareFrameMainMenu(benchmark::State& state)
{
    startGame();
    std::unique_ptr<Renderer> renderer = SdlRenderer::headless(640, 960);
    DrawList scratch;
    drawSceneFrame(Director::instance(), *renderer, scratch); // uploads every picture once
    for (auto _ : state) {
        drawSceneFrame(Director::instance(), *renderer, scratch);
        benchmark::DoNotOptimize(renderer.get());
    }
    state.counters["quads"] = double(scratch.quads().size());
    renderer.reset();
    dayloop::Runtime::shutdown();
}
BENCHMARK(BM_SoftwareFrameMainMenu)->Unit(benchmark::kMillisecond);

std::filesystem::path scratchFile(const char* name)
{
    return std::filesystem::temp_directory_path() /
           ("dayloop-bench-" + std::to_string(::getpid()) + "-" + name);
}

// The runner's `shot` on the main menu: the frame drawn and written as a PNG file. The
// first shot of a screen also decodes and uploads its pictures ("first"); later ones do not.
void BM_ScreenshotMainMenu(benchmark::State& state)
{
    const bool first = state.range(0) != 0;
    startGame();
    const std::filesystem::path file = scratchFile("shot.png");
    {
        headless::Shots shots;
        shots.write(file);
        for (auto _ : state) {
            if (first) {
                state.PauseTiming();
                startGame();
                state.ResumeTiming();
            }
            if (!shots.write(file))
                state.SkipWithError("the shot was not written");
        }
    }
    state.SetLabel(first ? "first shot of the screen" : "pictures uploaded");
    std::filesystem::remove(file);
    dayloop::Runtime::shutdown();
}
BENCHMARK(BM_ScreenshotMainMenu)->ArgName("first")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Only the PNG writing of a 640x960 frame of the main menu.
void BM_PngWriteMainMenu(benchmark::State& state)
{
    startGame();
    std::unique_ptr<Renderer> renderer = SdlRenderer::headless(640, 960);
    DrawList scratch;
    drawSceneFrame(Director::instance(), *renderer, scratch);
    const RgbaImage frame = renderer->readFrame();
    const std::filesystem::path file = scratchFile("frame.png");
    for (auto _ : state)
        if (!writePngFile(file, frame.rows()))
            state.SkipWithError("the frame was not written");
    state.counters["bytes"] = double(std::filesystem::file_size(file));
    std::filesystem::remove(file);
    renderer.reset();
    dayloop::Runtime::shutdown();
}
BENCHMARK(BM_PngWriteMainMenu)->Unit(benchmark::kMillisecond);

} // namespace
