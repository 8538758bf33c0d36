// The plain sprite scene that any 2D engine can be set to, so that a frame can be set beside a peer
// engine's: N sprites, each with one repeating tween of three tracks (move by (30, 20) over 2 s with
// cubic ease in-out, scale 1 to 1.5 over 3 s, fade 1 to 0 over 4 s; all start again from where they
// began when the longest ends), advanced and turned into a draw list. And its teardown: the scene
// replaced and destroyed with every node and action it holds.

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/files/Files.h"
#include "engine/files/TextureCache.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

// The tween: the three tracks side by side, put back to their start when the longest has ended.
RefPtr<Action> tween(Node* sprite)
{
    const Vec2 start = sprite->getPosition();
    auto restart = act::call([sprite, start] {
        sprite->setPosition(start);
        sprite->setScale(1);
        sprite->setOpacity(255);
    });
    return act::repeatForever(act::sequence(
        {restart, act::spawn({act::easeInOut(act::moveBy(2, {30, 20})), act::scaleTo(3, 1.5f), act::fadeTo(4, 0)})}));
}

RefPtr<Scene> spriteScene(int sprites)
{
    auto scene = Scene::create();
    for (int i = 0; i < sprites; ++i) {
        auto sprite = Sprite::create("particles/dot.png");
        sprite->setPosition(float(i % 50) * 12.5f, float(i / 50 % 80) * 12);
        scene->addChild(sprite.get());
        sprite->runAction(tween(sprite.get()));
    }
    return scene;
}

void boot()
{
    Director& director = Director::instance();
    director.reset();
    director.setAnimationInterval(kFrame);
    SettingsStore::instance().open({});
    Files::instance().setRoot(ASSET_ROOT);
}

// One measured frame, out of line so that callgrind can count these alone:
//   valgrind --tool=callgrind --toggle-collect='*steadyFrame*' build/bench/bench/sprite_bench ...
[[gnu::noinline]] void steadyFrame(Director& director, DrawList& list, const Scene* scene)
{
    director.mainLoop(kFrame);
    list.build(scene);
}

void BM_SpriteSceneFrame(benchmark::State& state)
{
    boot();
    Director& director = Director::instance();
    auto scene = spriteScene(int(state.range(0)));
    director.runWithScene(scene);
    // Past the first restart of every tween, so that the frames measured are the steady ones.
    for (int i = 0; i < 300; ++i)
        director.mainLoop(kFrame);

    DrawList list;
    list.build(scene.get()); // the list grows to its size once
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        alloc_counter::Scope scope;
        steadyFrame(director, list, scene.get());
        allocations += scope.allocations();
        benchmark::DoNotOptimize(list.quads().data());
    }
    state.counters["quads"] = double(list.quads().size());
    state.counters["allocs/frame"] = double(allocations) / double(state.iterations());
    scene = nullptr;
    director.reset();
    TextureCache::instance().removeAllTextures();
}
BENCHMARK(BM_SpriteSceneFrame)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
// The same, a fixed number of frames: whole runs of two builds then take the same work, and can be
// timed in turn from outside (farm-bench --vs).
BENCHMARK(BM_SpriteSceneFrame)
    ->Name("SpriteSceneFixedFrames")
    ->Arg(1000)
    ->Arg(4000)
    ->Iterations(6000)
    ->Unit(benchmark::kMicrosecond);

// The scene replaced at once by an empty one: the old one exits, is cleaned up (every action and
// listener stopped) and destroyed.
void BM_SpriteSceneTeardown(benchmark::State& state)
{
    boot();
    Director& director = Director::instance();
    director.runWithScene(Scene::create());
    for (auto _ : state) {
        director.replaceScene(spriteScene(int(state.range(0))));
        director.applyPendingChanges();
        director.mainLoop(kFrame); // the tweens join and take a step

        const auto start = std::chrono::steady_clock::now();
        director.replaceScene(Scene::create());
        director.applyPendingChanges();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    director.reset();
    TextureCache::instance().removeAllTextures();
}
// A fixed count: each teardown needs a whole scene built first.
BENCHMARK(BM_SpriteSceneTeardown)->Arg(250)->Arg(1000)->Arg(4000)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
