// dayloop-headless: runs the game in virtual time from a script, writes a trace and screenshots.
// Exit status: 0 success, 2 bad command line or script, 3 strict-asset failure, otherwise the
// game's own status when it ends the process.

#include "engine/audio/Audio.h"
#include "engine/files/Files.h"
#include "game/app/Runtime.h"
#include "game/bridge/HostBridge.h"
#include "hosts/common/HostOptions.h"
#include "hosts/headless/Driver.h"
#include "hosts/headless/FrameDigest.h"
#include "hosts/headless/Monkey.h"
#include "hosts/headless/PlayCommand.h"
#include "hosts/headless/Script.h"
#include "hosts/headless/Shots.h"
#include "hosts/headless/Trace.h"

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace fs = std::filesystem;
using headless::Command;
using headless::Driver;

namespace {

constexpr int kBadUsage = 2;
constexpr int kStrictFailure = 3;

struct Options {
    hosts::HostOptions host;
    std::string script;
    double seconds = 0;
    std::string trace;
    std::string frames; // --frame-digests FILE
    fs::path shots; // no folder: a `shot` writes nothing
    int shotScale = 1;
    bool strict = false;
    std::optional<std::uint64_t> monkey; // its seed
    long events = 0;
};

const char* kUsage =
    "usage: dayloop-headless [--assets DIR] [--data DIR] [--seed N] [--script FILE|-] [--seconds S]\n"
    "                        [--trace FILE|-] [--shots DIR] [--shot-scale 1|2] [--banner-height N|none]\n"
    "                        [--strict-assets] [--monkey SEED --events N] [--frame-digests FILE]\n";

int usage(const std::string& why)
{
    std::cerr << "dayloop-headless: " << why << '\n' << kUsage;
    return kBadUsage;
}

// A script of a million lines is already absurd.
constexpr std::size_t kMaxScriptSize = 16u << 20;

std::optional<std::string> readScript(const std::string& path, std::string& why)
{
    if (path == "-") {
        std::ostringstream in;
        in << std::cin.rdbuf();
        return in.str();
    }
    return engine::readWholeFile(path, kMaxScriptSize, why);
}

// Runs one command; returns an error text for a script error.
std::string run(const Command& c, const Options& options, headless::Shots& shots)
{
    return headless::playCommand(c, [&](const std::string& name) -> std::string {
        // Without --shots nothing is drawn or written (and SDL is never loaded).
        if (options.shots.empty())
            return "";
        if (!shots.write(options.shots / (name.ends_with(".png") ? name : name + ".png")))
            return "could not write the screenshot " + name;
        return "";
    });
}

} // namespace

int main(int argc, char** argv)
{
#ifdef __GLIBC__
    // Pictures (megabytes each at twice the design resolution) always in mappings of their own, so
    // that a freed one goes back to the system: by default the C library raises this threshold
    // after the first such free and keeps later ones in its heap, where they stay resident.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    Options options;
    options.host.assets = DAYLOOP_DEFAULT_ASSETS;
    bool help = false;
    const std::string badOption = hosts::readCommandLine(
        argc, argv, options.host, {"--strict-assets", "--help", "-h"},
        [&](std::string_view arg, const char* value) -> std::string {
            if (arg == "--strict-assets") {
                options.strict = true;
            } else if (!value) { // --help
                help = true;
            } else if (arg == "--script") {
                options.script = value;
            } else if (arg == "--seconds") {
                if (!hosts::parseNumber(value, options.seconds) || options.seconds < 0 || options.seconds > 1e6)
                    return "--seconds takes a number of seconds";
            } else if (arg == "--trace") {
                options.trace = value;
            } else if (arg == "--shots") {
                options.shots = value;
                if (options.shots.empty())
                    return "--shots takes a folder";
            } else if (arg == "--shot-scale") {
                if (std::string_view(value) != "1" && std::string_view(value) != "2")
                    return "--shot-scale takes 1 or 2";
                options.shotScale = value[0] - '0';
            } else if (arg == "--frame-digests") {
                options.frames = value;
            } else if (arg == "--monkey") {
                double seed = 0;
                if (!hosts::parseNumber(value, seed) || seed < 0 || seed > 1e15 || seed != double(std::uint64_t(seed)))
                    return "--monkey takes a whole number as its seed";
                options.monkey = std::uint64_t(seed);
            } else if (arg == "--events") {
                double events = 0;
                if (!hosts::parseNumber(value, events) || events < 1 || events > 1e9 || events != double(long(events)))
                    return "--events takes a whole number of events from 1";
                options.events = long(events);
            } else {
                return "unknown option " + std::string(arg);
            }
            return "";
        });
    if (!badOption.empty())
        return usage(badOption);
    if (options.monkey.has_value() != (options.events > 0))
        return usage("--monkey and --events go together");
    if (options.monkey && !options.script.empty())
        return usage("--monkey plays instead of a script");
    if (help) {
        std::cout << kUsage;
        return 0;
    }
    if (!fs::is_directory(options.host.assets))
        return usage("no asset folder at " + options.host.assets.string());

    headless::ParseResult script;
    if (!options.script.empty()) {
        std::string why;
        auto text = readScript(options.script, why);
        if (!text)
            return usage("cannot read the script " + options.script + ": " + why);
        script = headless::parseScript(*text);
        if (!script.ok()) {
            std::cerr << "dayloop-headless: " << options.script << ": " << script.error << '\n';
            return kBadUsage;
        }
    }

    std::error_code ec;
    fs::path tempData;
    if (!options.host.haveData) {
        tempData = fs::temp_directory_path() / ("dayloop-" + std::to_string(::getpid()));
        fs::remove_all(tempData, ec);
        options.host.data = tempData;
    }

    std::ofstream traceFile;
    std::ostream* traceOut = nullptr;
    if (options.trace == "-") {
        traceOut = &std::cout;
    } else if (!options.trace.empty()) {
        traceFile.open(options.trace);
        if (!traceFile)
            return usage("cannot write the trace " + options.trace);
        traceOut = &traceFile;
    }

    std::ofstream framesFile;
    std::optional<headless::FrameDigests> frameDigests;
    if (!options.frames.empty()) {
        framesFile.open(options.frames);
        if (!framesFile)
            return usage("cannot write the frame digests " + options.frames);
        frameDigests.emplace(framesFile);
    }

    headless::Trace trace([] { return Driver::now(); }, traceOut);
    trace.setStrict(options.strict);
    bridge::BuiltInHostLayer host(options.host.bannerHeight);
    host.install();
    std::optional<headless::Monkey> monkey;
    if (options.monkey)
        monkey.emplace(*options.monkey);
    Driver::setFrameHook([&host, &monkey, &trace, &frameDigests] {
        host.pump();
        if (monkey)
            monkey->onFrame(trace);
        if (frameDigests)
            frameDigests->frame(Driver::now());
    });
    headless::Shots shots(options.shotScale);

    dayloop::RuntimeConfig config;
    config.assets = options.host.assets;
    config.data = options.host.data;
    config.seed = options.host.seed;
    config.audio = std::make_unique<engine::TraceAudio>();
    dayloop::Runtime::start(std::move(config));

    int status = 0;
    auto finish = [&](int code) {
        dayloop::Runtime::shutdown();
        if (traceOut)
            traceOut->flush();
        if (!tempData.empty())
            fs::remove_all(tempData, ec);
        return code;
    };
    auto checkStrict = [&](int line) -> bool {
        if (!options.strict || !trace.failed())
            return false;
        std::cerr << "dayloop-headless: strict assets: missing " << trace.firstMissing();
        if (line > 0)
            std::cerr << " (script line " << line << ")";
        std::cerr << '\n';
        return true;
    };
    auto checkExit = [&]() -> std::optional<int> {
        if (auto code = dayloop::Runtime::exitStatus()) {
            trace.event("exit " + std::to_string(*code));
            return code;
        }
        return std::nullopt;
    };

    if (checkStrict(0))
        return finish(kStrictFailure);
    for (const Command& command : script.commands) {
        const std::string error = run(command, options, shots);
        if (!error.empty()) {
            std::cerr << "dayloop-headless: " << options.script << ": line " << command.line << ": " << error
                      << '\n';
            return finish(kBadUsage);
        }
        if (checkStrict(command.line))
            return finish(kStrictFailure);
        if (auto code = checkExit())
            return finish(*code);
    }
    if (monkey) {
        // The events go into a script as they are played, so that a crash leaves its replay.
        const fs::path replay =
            fs::temp_directory_path() / ("dayloop-monkey-" + std::to_string(*options.monkey) + "-" +
                                         std::to_string(::getpid()) + ".script");
        std::ofstream replayOut(replay);
        std::cerr << "monkey seed " << *options.monkey << ": replay script " << replay.string() << '\n';
        const fs::path settingsFile = options.host.data / "settings.json";
        auto fail = [&](long event, const std::string& why) {
            replayOut.flush();
            std::cerr << "monkey seed " << *options.monkey << ": event " << event << ": " << why
                      << "\n  replay: dayloop-headless --seed " << options.host.seed
                      << " --strict-assets --script " << replay.string() << '\n';
            return finish(1);
        };
        for (long event = 1; event <= options.events; ++event) {
            for (const Command& command : monkey->nextEvent()) {
                replayOut << headless::toScriptLine(command) << '\n';
                const std::string error = run(command, options, shots);
                if (!error.empty())
                    return fail(event, error);
                if (checkStrict(0))
                    return fail(event, "missing " + trace.firstMissing());
                if (checkExit())
                    return fail(event, "the game ended");
            }
            replayOut.flush();
            if (const std::string broken = monkey->check(settingsFile); !broken.empty())
                return fail(event, broken);
        }
        std::cout << "monkey seed " << *options.monkey << ": " << options.events << " events survived; "
                  << monkey->reached() << std::endl;
        replayOut.close();
        fs::remove(replay, ec);
        return finish(0);
    }
    Driver::wait(options.seconds);
    if (checkStrict(0))
        return finish(kStrictFailure);
    if (auto code = checkExit())
        return finish(*code);
    return finish(status);
}
