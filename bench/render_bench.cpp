// Drawing: the draw-list build for 1,000 sprites, and whole frames of the busiest screen that
// exists, drawn offscreen by each renderer at 640x960 and 1280x1920 (what `shot` and the tests
// use); one screenshot of it as the runner takes it, and the PNG writing alone.

#include "engine/director/Director.h"
#include "engine/files/Files.h"
#include "engine/files/TextureCache.h"
#include "engine/render/PngFile.h"
#include "engine/render/SceneFrame.h"
#include "engine/render/Offscreen.h"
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
// animated children, particles and buttons over a full-screen background, drawn whole (until the
// frame is all in the target) by each renderer: SDL's software renderer, and OpenGL ES 2.0 on
// llvmpipe (the processor standing in for a GPU: a figure of this machine, not of a phone).
void frameOfTheMainMenu(benchmark::State& state, RendererKind kind)
{
    const int scale = int(state.range(0));
    startGame();
    std::unique_ptr<Renderer> renderer = offscreenRenderer(kind, 640 * scale, 960 * scale);
    if (!renderer) {
        state.SkipWithError("no such renderer here");
        dayloop::Runtime::shutdown();
        return;
    }
    DrawList scratch;
    drawSceneFrame(Director::instance(), *renderer, scratch); // uploads every picture once
    renderer->finish();
    for (auto _ : state) {
        drawSceneFrame(Director::instance(), *renderer, scratch);
        renderer->finish();
        benchmark::DoNotOptimize(renderer.get());
    }
    state.counters["quads"] = double(renderer->lastFrame().quads);
    state.counters["draw_calls"] = double(renderer->lastFrame().drawCalls);
    renderer.reset();
    dayloop::Runtime::shutdown();
}

void BM_SoftwareFrameMainMenu(benchmark::State& state)
{
    frameOfTheMainMenu(state, RendererKind::Sdl);
}
BENCHMARK(BM_SoftwareFrameMainMenu)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_GlesFrameMainMenu(benchmark::State& state)
{
    frameOfTheMainMenu(state, RendererKind::Gles);
}
BENCHMARK(BM_GlesFrameMainMenu)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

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
