// The runner as a whole process, measured from outside: launch to the first frame, and a whole
// play of every scripts/shots/*.script with and without its screenshots (wall time, the CPU time
// the process used, its peak resident memory).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Run {
    double wall = 0, cpu = 0; // seconds
    double peakMegabytes = 0;
    int status = -1;
};

// Runs the runner with `args`, its output thrown away.
Run runRunner(const std::vector<std::string>& args)
{
    std::vector<std::string> all{RUNNER};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            run.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
            run.peakMegabytes = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
    }
    posix_spawn_file_actions_destroy(&files);
    return run;
}

void report(benchmark::State& state, double cpu, double peak, int failures)
{
    const double n = double(state.iterations());
    state.counters["cpu_ms"] = cpu / n * 1e3;
    state.counters["peak_MB"] = peak;
    if (failures)
        state.SkipWithError("the runner failed");
}

// No script: the start-up, then one frame of 1/30 s and the exit.
void BM_RunnerLaunchToFirstFrame(benchmark::State& state)
{
    double cpu = 0, peak = 0;
    int failures = 0;
    for (auto _ : state) {
        const Run run = runRunner({"--assets", ASSET_ROOT, "--seconds", "0.034"});
        state.SetIterationTime(run.wall);
        cpu += run.cpu;
        peak = std::max(peak, run.peakMegabytes);
        failures += run.status != 0;
    }
    report(state, cpu, peak, failures);
}
BENCHMARK(BM_RunnerLaunchToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// One script from launch to its end, strict, seed 1, as scripts/shots.sh plays it.
void playScript(benchmark::State& state, const fs::path& script, bool shots)
{
    const fs::path out = fs::temp_directory_path() / ("dayloop-bench-shots-" + std::to_string(::getpid()));
    std::vector<std::string> args{"--assets", ASSET_ROOT, "--seed", "1", "--strict-assets", "--script", script.string()};
    if (shots) {
        args.push_back("--shots");
        args.push_back(out.string());
    }
    double cpu = 0, peak = 0;
    int failures = 0;
    for (auto _ : state) {
        const Run run = runRunner(args);
        state.SetIterationTime(run.wall);
        cpu += run.cpu;
        peak = std::max(peak, run.peakMegabytes);
        failures += run.status != 0;
    }
    std::error_code ignored;
    fs::remove_all(out, ignored);
    report(state, cpu, peak, failures);
}

// One benchmark per script, with and without its shots; new scripts join by themselves.
const bool registered = [] {
    std::vector<fs::path> scripts;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(SCRIPT_DIR, ec))
        if (entry.path().extension() == ".script")
            scripts.push_back(entry.path());
    std::sort(scripts.begin(), scripts.end());
    for (const fs::path& script : scripts)
        for (bool shots : {false, true})
            benchmark::RegisterBenchmark(
                ("BM_RunnerPlay/" + script.stem().string() + (shots ? "/shots" : "/no_shots")).c_str(),
                [script, shots](benchmark::State& state) { playScript(state, script, shots); })
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
