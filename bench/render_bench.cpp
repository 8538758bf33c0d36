// Drawing: the draw-list build for 1,000 sprites, and whole frames of the busiest screen that
// exists, drawn by the headless software renderer at 640x960 (what `shot` and the tests use).

#include "engine/director/Director.h"
#include "engine/files/Files.h"
#include "engine/files/TextureCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneFrame.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Sprite.h"
#include "game/app/Runtime.h"
#include "hosts/headless/Driver.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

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
        list.clear();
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
    dayloop::RuntimeConfig config;
    config.assets = ASSET_ROOT;
    dayloop::Runtime::start(std::move(config));
    headless::Driver::wait(8.0);
    std::unique_ptr<Renderer> renderer = Renderer::headless(640, 960);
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

} // namespace
