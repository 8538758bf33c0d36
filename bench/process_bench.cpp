// The runner as a whole process, measured from outside: launch to the first frame, a whole play
// of every scripts/shots/*.script and of all seven activities in one run, each with and without
// its screenshots, a long idle wait (wall time, the CPU time the process used, its peak resident
// memory).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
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

// Runs the runner with `args` once an iteration and reports its figures.
void measure(benchmark::State& state, const std::vector<std::string>& args)
{
    double cpu = 0, peak = 0;
    int failures = 0;
    for (auto _ : state) {
        const Run run = runRunner(args);
        state.SetIterationTime(run.wall);
        cpu += run.cpu;
        peak = std::max(peak, run.peakMegabytes);
        failures += run.status != 0;
    }
    report(state, cpu, peak, failures);
}

// No script: the start-up, then one frame of 1/30 s and the exit.
void BM_RunnerLaunchToFirstFrame(benchmark::State& state)
{
    measure(state, {"--assets", ASSET_ROOT, "--seconds", "0.034"});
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
    measure(state, args);
    std::error_code ignored;
    fs::remove_all(out, ignored);
}

// All seven activities in one run: the activity scripts (those that pick one with "tap homeN" on
// the selection; the longest for each N, the one that plays it through) played one after another
// in the order of N, each from its pick, the popup's home button leading back to the selection
// between them.
constexpr const char* kPopupHome = "tap black/bg/home";

fs::path wholeDayScript(int& activities)
{
    std::map<int, std::vector<std::string>> plays; // by N: the lines from the pick on
    std::map<int, std::vector<std::string>> starts; // and those before it
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(SCRIPT_DIR, ec)) {
        if (entry.path().extension() != ".script")
            continue;
        std::ifstream in(entry.path());
        std::vector<std::string> lines;
        int picked = -1;
        std::size_t at = 0;
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#')
                continue;
            if (picked < 0 && line.rfind("tap home", 0) == 0 && line.size() == 9 && std::isdigit(line[8])) {
                picked = line[8] - '0';
                at = lines.size();
            }
            if (picked >= 0 && line == kPopupHome)
                break; // a script that shows the selection afterwards: the day goes home its own way
            lines.push_back(line);
        }
        if (picked < 0 || plays[picked].size() >= lines.size() - at)
            continue;
        starts[picked].assign(lines.begin(), lines.begin() + std::ptrdiff_t(at));
        plays[picked].assign(lines.begin() + std::ptrdiff_t(at), lines.end());
    }
    activities = int(plays.size());
    const fs::path file = fs::temp_directory_path() / ("dayloop-bench-day-" + std::to_string(::getpid()) + ".script");
    std::ofstream out(file);
    for (const auto& [n, lines] : plays) {
        if (n == plays.begin()->first)
            for (const std::string& line : starts[n])
                out << line << '\n';
        else
            out << "wait 2\n" << kPopupHome << "\nwait 4\n"; // the popup's home, the selection's entry
        for (const std::string& line : lines)
            out << line << '\n';
    }
    return file;
}

void BM_RunnerPlayAllActivities(benchmark::State& state)
{
    int activities = 0;
    const fs::path script = wholeDayScript(activities);
    playScript(state, script, state.range(0) != 0);
    state.counters["activities"] = activities;
    std::error_code ignored;
    fs::remove(script, ignored);
}
BENCHMARK(BM_RunnerPlayAllActivities)
    ->ArgName("shots")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The idle main menu for a long time, its trace written (and thrown away): the trace streams
// out, so a week of virtual time peaks at the memory of a minute.
void BM_RunnerLongWait(benchmark::State& state)
{
    const fs::path script =
        fs::temp_directory_path() / ("dayloop-bench-wait-" + std::to_string(::getpid()) + ".script");
    std::ofstream(script) << "wait 4\nwait " << state.range(0) << "\n";
    measure(state, {"--assets", ASSET_ROOT, "--script", script.string(), "--trace", "/dev/null"});
    std::error_code ignored;
    fs::remove(script, ignored);
}
BENCHMARK(BM_RunnerLongWait)
    ->ArgName("seconds")
    ->Arg(60)
    ->Arg(1000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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
