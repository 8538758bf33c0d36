// The activities, each by its number (1 = the bathroom .. 7): a scene built and entered, the same
// scene torn down, and a touch in it (down, moves, up at a spot where no step reacts), with the
// heap allocations each takes. Pick one activity with --benchmark_filter, e.g. 'Touch.*/1$'.

#include "engine/director/Director.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/particles/ParticleFile.h"
#include "engine/platform/Log.h"
#include "game/app/Runtime.h"
#include "game/bridge/HostBridge.h"
#include "game/factory/ScreenFactory.h"
#include "hosts/headless/Driver.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

using namespace engine;
using headless::Driver;

namespace {

// Counts what the game did (sounds, animations, settings): a touch at a quiet spot must do nothing.
class CountingSink final : public log::Sink {
public:
    void debug(std::string_view) override {}
    void error(std::string_view line) override { std::fprintf(stderr, "error: %.*s\n", int(line.size()), line.data()); }
    void event(std::string_view) override { ++events; }
    void missing(std::string_view what) override { std::fprintf(stderr, "missing: %.*s\n", int(what.size()), what.data()); }
    long events = 0;
};

// Started like the runner: trace audio, the built-in host layer pumped every frame.
class Game {
public:
    Game()
    {
        log::setSink(&sink_);
        host_.install();
        Driver::setFrameHook([this] { host_.pump(); });
        dayloop::RuntimeConfig config;
        config.assets = ASSET_ROOT;
        config.audio = std::make_unique<TraceAudio>();
        dayloop::Runtime::start(std::move(config));
        Driver::wait(6); // past the start screens
    }
    ~Game()
    {
        dayloop::Runtime::shutdown();
        Driver::setFrameHook(nullptr);
        log::setSink(nullptr);
    }
    // Replaces the running scene at once, as the end of a fade does.
    static void show(RefPtr<Scene> scene)
    {
        Director::instance().replaceScene(std::move(scene));
        Director::instance().applyPendingChanges();
    }
    long events() const { return sink_.events; }

private:
    bridge::BuiltInHostLayer host_;
    CountingSink sink_;
};

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// From the selection's touch to a scene that has entered: the activity's node files read (parsed
// files come from the cache after the first visit), its nodes made and entered.
void BM_ActivityBuild(benchmark::State& state)
{
    Game game;
    const int level = int(state.range(0));
    const bool cold = state.range(1) != 0;
    for (auto _ : state) {
        Game::show(Scene::create());
        if (cold) {
            NodeReader::clearCache();
            particle_file::clearCache();
        }
        const auto start = std::chrono::steady_clock::now();
        Game::show(activityScene(level));
        state.SetIterationTime(seconds(std::chrono::steady_clock::now() - start));
    }
    state.SetLabel(cold ? "first visit" : "again");
}
BENCHMARK(BM_ActivityBuild)
    ->ArgsProduct({benchmark::CreateDenseRange(kFirstActivity, kLastActivity, 1), {1, 0}})
    ->ArgNames({"activity", "cold"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// An entered activity that has played a while, replaced: it exits and is destroyed with
// everything it holds.
void BM_ActivityTeardown(benchmark::State& state)
{
    Game game;
    const int level = int(state.range(0));
    for (auto _ : state) {
        Game::show(activityScene(level));
        Driver::wait(1);
        const auto start = std::chrono::steady_clock::now();
        Game::show(Scene::create());
        state.SetIterationTime(seconds(std::chrono::steady_clock::now() - start));
    }
}
// A fixed count: each teardown needs a build and a second of play first.
BENCHMARK(BM_ActivityTeardown)
    ->DenseRange(kFirstActivity, kLastActivity)
    ->ArgName("activity")
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Bottom left, clear of the home and sound buttons and of every step's target.
const Vec2 kQuiet{30, 30}, kQuiet2{60, 50};

// The activity entered and its opening animations over, so that touches reach its steps.
void enter(int level)
{
    Game::show(activityScene(level));
    Driver::wait(10);
}

void BM_ActivityTouchMove(benchmark::State& state)
{
    Game game;
    enter(int(state.range(0)));
    Driver::down(kQuiet);
    const long events = game.events();
    std::uint64_t allocations = 0;
    bool second = false;
    for (auto _ : state) {
        alloc_counter::Scope scope;
        Driver::move((second = !second) ? kQuiet2 : kQuiet);
        allocations += scope.allocations();
    }
    Driver::up(kQuiet);
    state.counters["allocs/move"] = double(allocations) / double(state.iterations());
    state.counters["events"] = double(game.events() - events);
}
BENCHMARK(BM_ActivityTouchMove)->DenseRange(kFirstActivity, kLastActivity)->ArgName("activity")->Unit(benchmark::kMicrosecond);

// Touch down and up again at once, without a frame between (the down and the up of a tap).
void BM_ActivityTouchDownUp(benchmark::State& state)
{
    Game game;
    enter(int(state.range(0)));
    const long events = game.events();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        alloc_counter::Scope scope;
        Driver::down(kQuiet);
        Driver::up(kQuiet);
        allocations += scope.allocations();
    }
    state.counters["allocs/tap"] = double(allocations) / double(state.iterations());
    state.counters["events"] = double(game.events() - events);
}
BENCHMARK(BM_ActivityTouchDownUp)->DenseRange(kFirstActivity, kLastActivity)->ArgName("activity")->Unit(benchmark::kMicrosecond);

// One frame of an activity left alone (no touch); what a steady frame costs and allocates, the
// host layer's pump included.
void BM_ActivityIdleFrame(benchmark::State& state)
{
    Game game;
    enter(int(state.range(0)));
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        alloc_counter::Scope scope;
        Driver::wait(1.0 / 30);
        allocations += scope.allocations();
    }
    state.counters["allocs/frame"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_ActivityIdleFrame)->DenseRange(kFirstActivity, kLastActivity)->ArgName("activity")->Unit(benchmark::kMicrosecond);

} // namespace
