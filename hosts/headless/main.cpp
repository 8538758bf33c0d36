// dayloop-headless: runs the game in virtual time from a script, writes a trace and screenshots.
// Exit status: 0 success, 2 bad command line or script, 3 strict-asset failure, otherwise the
// game's own status when it ends the process.

#include "engine/audio/Audio.h"
#include "engine/files/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Url.h"
#include "game/app/Runtime.h"
#include "game/bridge/HostBridge.h"
#include "hosts/common/HostOptions.h"
#include "hosts/headless/BusiestFrames.h"
#include "hosts/headless/Driver.h"
#include "hosts/headless/FrameDigest.h"
#include "hosts/headless/Monkey.h"
#include "hosts/headless/OpenedLinks.h"
#include "hosts/headless/Play.h"
#include "hosts/headless/Script.h"
#include "hosts/headless/Shots.h"
#include "hosts/headless/Trace.h"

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

// Reads the command line into Options, parses the whole script before the game starts, then plays
// either the script's commands or generated monkey events through the same run(). Trace, host
// layer and frame hook are set up before Runtime::start, so they already serve what the game does
// while starting. After each command main asks the trace for missing assets and the runtime for an
// exit status. From Runtime::start on, each return goes through the finish lambda, which shuts the
// game down and removes the temporary data folder.
constexpr int kBadUsage = 2;
constexpr int kStrictFailure = 3;

struct Options {
    hosts::HostOptions host;
    std::string script;
    double seconds = 0;
    std::string trace;
    std::string frames; // --frame-digests FILE
    fs::path shots;     // no folder: a `shot` writes nothing
    int shotScale = 1;
    engine::RendererKind renderer = engine::RendererKind::Sdl;
    bool stats = false; // every frame drawn, the busiest of each screen reported
    bool strict = false;
    // Optional rather than a plain number, because 0 is a valid seed.
    std::optional<std::uint64_t> monkey; // its seed
    // 0 means that --events was not given, since the option itself accepts only 1 and up.
    long events = 0;
};

const char* kUsage =
    "usage: dayloop-headless [--assets DIR] [--data DIR] [--seed N] [--script FILE|-] [--seconds S]\n"
    "                        [--trace FILE|-] [--shots DIR] [--shot-scale 1|2] [--banner-height N|none]\n"
    "                        [--strict-assets] [--monkey SEED --events N] [--frame-digests FILE]\n"
    "                        [--renderer sdl|gles] [--stats]\n";

// Every message of the runner's own is one line, whatever bytes a script or a path holds.
void say(const std::string& message)
{
    std::cerr << "dayloop-headless: " << engine::log::oneLine(message) << '\n';
}

int usage(const std::string& why)
{
    say(why);
    std::cerr << kUsage;
    return kBadUsage;
}

// A whole number within [low, high], written as a plain or a floating-point number ("1e6").
bool wholeNumber(const std::string& text, double low, double high, double& out)
{
    return hosts::parseNumber(text, out) && out >= low && out <= high && out == double(std::int64_t(out));
}

// The command line into `options`; an exit status when the run ends there (a fault, --help).
std::optional<int> readOptions(int argc, char** argv, Options& options)
{
    using Fault = std::string;
    hosts::CommandLine line(options.host);
    line.flag("--strict-assets", options.strict)
        .text("--script", options.script)
        .option("--seconds",
                [&](const std::string& value) -> Fault {
                    const bool good = hosts::parseNumber(value, options.seconds) && options.seconds >= 0 &&
                                      options.seconds <= 1e6;
                    return good ? "" : "--seconds takes a number of seconds";
                })
        .text("--trace", options.trace)
        .text("--shots", options.shots)
        .option("--shot-scale",
                [&](const std::string& value) -> Fault {
                    if (value != "1" && value != "2")
                        return "--shot-scale takes 1 or 2";
                    options.shotScale = value[0] - '0';
                    return "";
                })
        .option("--renderer",
                [&](const std::string& value) -> Fault {
                    const auto kind = engine::rendererKindNamed(value);
                    if (!kind)
                        return "--renderer takes sdl or gles";
                    options.renderer = *kind;
                    return "";
                })
        .flag("--stats", options.stats)
        .text("--frame-digests", options.frames)
        .option("--monkey",
                [&](const std::string& value) -> Fault {
                    double seed = 0;
                    if (!wholeNumber(value, 0, 1e15, seed))
                        return "--monkey takes a whole number as its seed";
                    options.monkey = std::uint64_t(seed);
                    return "";
                })
        .option("--events", [&](const std::string& value) -> Fault {
            double events = 0;
            if (!wholeNumber(value, 1, 1e9, events))
                return "--events takes a whole number of events from 1";
            options.events = long(events);
            return "";
        });
    if (const Fault fault = line.read(argc, argv); !fault.empty())
        return usage(fault);
    if (options.monkey.has_value() != (options.events > 0))
        return usage("--monkey and --events go together");
    if (options.monkey && !options.script.empty())
        return usage("--monkey plays instead of a script");
    if (line.help()) {
        std::cout << kUsage;
        return 0;
    }
    return std::nullopt;
}

// A script of a million lines is already absurd.
constexpr std::size_t kMaxScriptSize = 16u << 20;

// An empty optional means failure, with the reason in `why`; an empty string is a valid, empty
// script.
std::optional<std::string> readScript(const std::string& path, std::string& why)
{
    if (path == "-") {
        std::ostringstream in;
        in << std::cin.rdbuf();
        // Inserting an empty input sets the fail state of `in`, but str() still gives "", so empty
        // standard input counts as a script without commands.
        return in.str();
    }
    return engine::readWholeFile(path, kMaxScriptSize, why);
}

// What the options name, checked before the game starts: the asset folder, and the script read
// and parsed whole, so that a typo on its last line fails before its first runs.
std::optional<int> checkOptions(const Options& options, headless::ParseResult& script)
{
    if (!fs::is_directory(options.host.assets))
        return usage("no asset folder at " + options.host.assets.string());
    if (options.script.empty())
        return std::nullopt;
    std::string why;
    const auto text = readScript(options.script, why);
    if (!text)
        return usage("cannot read the script " + options.script + ": " + why);
    script = headless::parseScript(*text);
    if (!script.ok()) {
        say(options.script + ": " + script.error);
        return kBadUsage;
    }
    return std::nullopt;
}

// One run of the game: its outputs, the game started on the virtual clock, and the play of a
// script, of the monkey or of plain time.
class Run {
public:
    explicit Run(Options& options) : options_(options), shots_(options.shotScale, options.renderer) {}

    // The trace and the frame digests; an exit status when one cannot be written.
    std::optional<int> openOutputs();
    void start();
    int playScript(const std::vector<Command>& commands);
    int playMonkey();
    int playSeconds();

private:
    std::string runCommand(const Command& command);
    bool strictFailed(int line);
    std::optional<int> gameEnded();
    int finish(int code);
    // The frame drawn offscreen, for --stats.
    void drawForStats();

    Options& options_;
    fs::path tempData_;
    std::ofstream traceFile_, framesFile_;
    std::ostream* traceOut_ = nullptr;
    std::optional<headless::FrameDigests> frameDigests_;
    std::optional<headless::Trace> trace_;
    std::optional<bridge::BuiltInHostLayer> host_;
    std::optional<headless::Monkey> monkey_;
    std::optional<headless::BusiestFrames> busiest_;
    headless::Shots shots_;
};

std::optional<int> Run::openOutputs()
{
    if (options_.trace == "-") {
        traceOut_ = &std::cout;
    } else if (!options_.trace.empty()) {
        traceFile_.open(options_.trace);
        if (!traceFile_)
            return usage("cannot write the trace " + options_.trace);
        traceOut_ = &traceFile_;
    }
    if (!options_.frames.empty()) {
        framesFile_.open(options_.frames);
        if (!framesFile_)
            return usage("cannot write the frame digests " + options_.frames);
        frameDigests_.emplace(framesFile_);
    }
    return std::nullopt;
}

void Run::start()
{
    if (!options_.host.haveData) {
        std::error_code ec;
        tempData_ = fs::temp_directory_path() / ("dayloop-" + std::to_string(::getpid()));
        fs::remove_all(tempData_, ec);
        options_.host.data = tempData_;
    }
    // The trace is written as it happens and kept nowhere: a long run takes no more memory.
    trace_.emplace([] { return Driver::now(); }, traceOut_, headless::Trace::Keep::Nothing);
    trace_->setStrict(options_.strict);
    host_.emplace(options_.host.bannerHeight);
    host_->install();
    if (options_.monkey)
        monkey_.emplace(*options_.monkey);
    if (options_.stats)
        busiest_.emplace();
    if (monkey_ || busiest_)
        trace_->setListener([this](std::string_view event) {
            if (monkey_)
                monkey_->noteEvent(event);
            if (busiest_)
                busiest_->noteEvent(event);
        });
    Driver::setFrameHook([this] {
        host_->pump();
        if (monkey_)
            monkey_->onFrame();
        if (frameDigests_)
            frameDigests_->frame(Driver::now());
        if (busiest_)
            drawForStats();
    });

    // Opens nothing, but says what a host would open.
    engine::setUrlOpener(
        [this](const std::string& url) { headless::traceOpenedLink(options_.host.assets, url); });

    dayloop::RuntimeConfig config;
    config.assets = options_.host.assets;
    config.data = options_.host.data;
    config.seed = options_.host.seed;
    // The pictures of the set the shots' screen needs: design size at --shot-scale 1, double at 2.
    config.screenWidth = 640 * options_.shotScale;
    config.audio = std::make_unique<engine::TraceAudio>();
    dayloop::Runtime::start(std::move(config));
}

void Run::drawForStats()
{
    engine::FrameStats stats;
    if (!shots_.draw(stats)) {
        say("--stats: the frames cannot be drawn; no figures"); // the reason is reported above
        busiest_.reset();
        return;
    }
    busiest_->frame(Driver::now(), stats);
}

int Run::finish(int code)
{
    // On standard error, so that the trace stays as it is.
    if (busiest_)
        busiest_->write(std::cerr);
    dayloop::Runtime::shutdown();
    engine::setUrlOpener(nullptr);
    if (traceOut_)
        traceOut_->flush();
    if (!tempData_.empty()) {
        std::error_code ec;
        fs::remove_all(tempData_, ec);
    }
    return code;
}

bool Run::strictFailed(int line)
{
    if (!options_.strict || !trace_->failed())
        return false;
    say("strict assets: missing " + trace_->firstMissing() +
        (line > 0 ? " (script line " + std::to_string(line) + ")" : ""));
    return true;
}

std::optional<int> Run::gameEnded()
{
    if (auto code = dayloop::Runtime::exitStatus()) {
        trace_->event("exit " + std::to_string(*code));
        return code;
    }
    return std::nullopt;
}

// Runs one command; returns an error text for a script error.
std::string Run::runCommand(const Command& c)
{
    return headless::playCommand(c, [this](const std::string& name) -> std::string {
        // Without --shots nothing is drawn or written (and SDL is never loaded).
        if (options_.shots.empty())
            return "";
        if (!shots_.write(options_.shots / (name.ends_with(".png") ? name : name + ".png")))
            return "could not write the screenshot " + name;
        return "";
    });
}

int Run::playScript(const std::vector<Command>& commands)
{
    if (strictFailed(0))
        return finish(kStrictFailure);
    for (const Command& command : commands) {
        if (const std::string error = runCommand(command); !error.empty()) {
            say(options_.script + ": line " + std::to_string(command.line) + ": " + error);
            return finish(kBadUsage);
        }
        if (strictFailed(command.line))
            return finish(kStrictFailure);
        if (auto code = gameEnded())
            return finish(*code);
    }
    return playSeconds();
}

int Run::playSeconds()
{
    Driver::wait(options_.seconds);
    if (strictFailed(0))
        return finish(kStrictFailure);
    if (auto code = gameEnded())
        return finish(*code);
    return finish(0);
}

int Run::playMonkey()
{
    const std::uint64_t seed = *options_.monkey;
    // The events go into a script as they are played, so that a crash leaves its replay.
    const fs::path replay = fs::temp_directory_path() / ("dayloop-monkey-" + std::to_string(seed) + "-" +
                                                         std::to_string(::getpid()) + ".script");
    std::ofstream replayOut(replay);
    std::cerr << "monkey seed " << seed << ": replay script " << replay.string() << '\n';
    const fs::path settingsFile = options_.host.data / "settings.json";
    auto fail = [&](long event, const std::string& why) {
        replayOut.flush();
        std::cerr << "monkey seed " << seed << ": event " << event << ": " << engine::log::oneLine(why)
                  << "\n  replay: dayloop-headless --seed " << options_.host.seed
                  << " --strict-assets --script " << replay.string() << '\n';
        return finish(1);
    };
    if (strictFailed(0))
        return finish(kStrictFailure);
    for (long event = 1; event <= options_.events; ++event) {
        for (const Command& command : monkey_->nextEvent()) {
            replayOut << headless::toScriptLine(command) << '\n';
            if (const std::string error = runCommand(command); !error.empty())
                return fail(event, error);
            if (strictFailed(0))
                return fail(event, "missing " + trace_->firstMissing());
            if (gameEnded())
                return fail(event, "the game ended");
        }
        replayOut.flush();
        if (const std::string broken = monkey_->check(settingsFile); !broken.empty())
            return fail(event, broken);
    }
    std::cout << "monkey seed " << seed << ": " << options_.events << " events survived; "
              << monkey_->reached() << std::endl;
    replayOut.close();
    std::error_code ec;
    fs::remove(replay, ec);
    return finish(0);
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
    if (auto status = readOptions(argc, argv, options))
        return *status;
    headless::ParseResult script;
    if (auto status = checkOptions(options, script))
        return *status;

    Run run(options);
    if (auto status = run.openOutputs())
        return *status;
    run.start();
    return options.monkey ? run.playMonkey() : run.playScript(script.commands);
}
