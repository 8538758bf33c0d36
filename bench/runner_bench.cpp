// How much faster than real time the headless runner plays an idle screen (the main menu after
// start-up, waiting for a touch): virtual seconds simulated per second of wall time.

#include "engine/audio/Audio.h"
#include "game/app/Runtime.h"
#include "hosts/headless/Driver.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void BM_IdleScreenVirtualTime(benchmark::State& state)
{
    dayloop::RuntimeConfig config;
    config.assets = ASSET_ROOT;
    config.audio = std::make_unique<engine::TraceAudio>();
    dayloop::Runtime::start(std::move(config));
    headless::Driver::wait(6); // policy, splash, main menu

    constexpr double kVirtualSeconds = 10;
    double wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        headless::Driver::wait(kVirtualSeconds);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["speedup"] = kVirtualSeconds * static_cast<double>(state.iterations()) / wall;
    dayloop::Runtime::shutdown();
}
BENCHMARK(BM_IdleScreenVirtualTime)->Unit(benchmark::kMillisecond);

} // namespace
