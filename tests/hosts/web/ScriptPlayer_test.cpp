// The browser plays a script in slices; its trace must be the native runner's, line for line,
// whatever the slices, and it must end, fail and stop for shots where the runner does.

#include "hosts/web/ScriptPlayer.h"

#include "engine/audio/Audio.h"
#include "engine/platform/Url.h"
#include "game/app/Runtime.h"
#include "game/bridge/HostBridge.h"
#include "hosts/headless/Driver.h"
#include "hosts/headless/OpenedLinks.h"

#include "engine/support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/wait.h>

namespace web {
namespace {

namespace fs = std::filesystem;

std::string withoutLogLines(const std::string& trace)
{
    std::istringstream in(trace);
    std::string out, line;
    while (std::getline(in, line))
        if (line.find(" log ") == std::string::npos)
            out += line + '\n';
    return out;
}

struct RunnerResult {
    int status = -1;
    std::string trace, errors;
};

// The native runner on the same script (paths are the test's own, quoted; in a cross build
// RUNNER_LAUNCHER is the emulator that runs it).
RunnerResult runNative(const fs::path& script, int seed, const fs::path& work)
{
    const fs::path trace = work / "native.trace", errors = work / "native.err";
    const std::string command = std::string(RUNNER_LAUNCHER) + "'" + RUNNER + "' --assets '" + ASSET_DIR +
                                "' --strict-assets --seed " + std::to_string(seed) + " --script '" +
                                script.string() + "' --trace '" + trace.string() + "' 2>'" + errors.string() +
                                "'";
    const int raw = std::system(command.c_str());
    RunnerResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream t(trace), e(errors);
    result.trace.assign(std::istreambuf_iterator<char>(t), {});
    result.errors.assign(std::istreambuf_iterator<char>(e), {});
    return result;
}

// The game booted as the runner boots it, with the trace written into a string.
class Session {
public:
    Session(int seed, const fs::path& data) : trace_([] { return headless::Driver::now(); }, &text_)
    {
        trace_.setStrict(true);
        trace_.setEchoErrors(false);
        host_.install();
        headless::Driver::setFrameHook([this] { host_.pump(); });
        engine::setUrlOpener([](const std::string& url) { headless::traceOpenedLink(ASSET_DIR, url); });
        dayloop::RuntimeConfig config;
        config.assets = ASSET_DIR;
        config.data = data;
        config.seed = std::uint64_t(seed);
        config.audio = std::make_unique<engine::TraceAudio>();
        dayloop::Runtime::start(std::move(config));
    }
    ~Session()
    {
        dayloop::Runtime::shutdown();
        headless::Driver::setFrameHook(nullptr);
        engine::setUrlOpener(nullptr);
    }
    headless::Trace& trace() { return trace_; }
    std::string text() const { return text_.str(); }

private:
    std::ostringstream text_;
    headless::Trace trace_;
    bridge::BuiltInHostLayer host_;
};

struct Played {
    ScriptPlayer::State end;
    std::string trace, failure;
    std::vector<std::string> shots;
    std::optional<int> exitStatus;
};

Played playSliced(const std::string& text, int seed, long budget, const fs::path& data)
{
    const headless::ParseResult parsed = headless::parseScript(text);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    Session session(seed, data);
    ScriptPlayer player(parsed.commands, session.trace());
    Played played;
    ScriptPlayer::State state;
    // A script of n lines takes a bounded number of slices: a player that stops making progress
    // fails here instead of hanging.
    for (int slices = 0; (state = player.advance(budget)) == ScriptPlayer::State::Playing ||
                         state == ScriptPlayer::State::Shot;) {
        if (state == ScriptPlayer::State::Shot)
            played.shots.push_back(player.shotName());
        if (++slices > 1000000) {
            ADD_FAILURE() << "the player never ends";
            break;
        }
    }
    played.end = state;
    played.trace = session.text();
    played.failure = player.failure();
    played.exitStatus = player.exitStatus();
    return played;
}

std::string readScript(const std::string& name)
{
    std::ifstream in(fs::path(SCRIPT_DIR) / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Case {
    const char* what;
    std::string script;
    int seed;
    ScriptPlayer::State end;
    int runnerStatus;
    std::vector<std::string> shots;
};

class ScriptPlayerTest : public ::testing::TestWithParam<long> {
protected:
    engine::test::TempDir dir;
};

// Exit dialog: back, back (the first closes the notice only when it is up), then yes.
const char* kToTheExit = "wait 8\nkey back\nwait 1\ntap bg/yes\nwait 1\ntap play\n";

TEST_P(ScriptPlayerTest, TracesAsTheNativeRunnerDoesWhateverTheSlices)
{
    const std::vector<Case> cases = {
        {"the start screens",
         readScript("shots/screens.script"),
         1,
         ScriptPlayer::State::Done,
         0,
         {"splash", "main-menu", "notice", "exit-dialog", "selection"}},
        {"the parent gate and both links",
         readScript("shots/gate.script"),
         1,
         ScriptPlayer::State::Done,
         0,
         {}},
        {"another seed", readScript("shots/screens.script"), 7, ScriptPlayer::State::Done, 0, {}},
        {"a path that matches nothing",
         "wait 4\ntap play\nwait 0.5\ntap noSuchButton\nwait 1\n",
         1,
         ScriptPlayer::State::Failed,
         2,
         {}},
        {"the game ends it", kToTheExit, 1, ScriptPlayer::State::Done, 0, {}},
        {"waits of no frame and none at all",
         "wait 0\nwait 0.01\nshot a\nshot b\n",
         1,
         ScriptPlayer::State::Done,
         0,
         {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path script = dir / "script.txt";
        std::ofstream(script) << c.script;
        const RunnerResult native = runNative(script, c.seed, dir.path());
        // A fresh data folder each time, as the runner makes for itself.
        fs::remove_all(dir / "data");
        const Played played = playSliced(c.script, c.seed, GetParam(), dir / "data");
        EXPECT_EQ(native.status, c.runnerStatus) << native.errors;
        EXPECT_EQ(played.end, c.end) << played.failure;
        EXPECT_EQ(withoutLogLines(played.trace), withoutLogLines(native.trace));
        if (!c.shots.empty()) {
            EXPECT_EQ(played.shots, c.shots);
        }
        if (c.end == ScriptPlayer::State::Failed) {
            // The runner says "dayloop-headless: FILE: line N: reason".
            EXPECT_NE(native.errors.find(": " + played.failure), std::string::npos)
                << native.errors << " / " << played.failure;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Slices, ScriptPlayerTest, ::testing::Values(1L, 7L, 100000000L));

TEST(ScriptPlayer, TheGamesEndIsTracedOnceAndNothingPlaysAfterIt)
{
    engine::test::TempDir dir;
    const Played played = playSliced(kToTheExit, 1, 3, dir / "data");
    ASSERT_TRUE(played.exitStatus.has_value());
    EXPECT_EQ(*played.exitStatus, 0);
    const std::string tail = "exit 0\n";
    ASSERT_GE(played.trace.size(), tail.size());
    EXPECT_EQ(played.trace.substr(played.trace.size() - tail.size()), tail) << "nothing after the end";
    EXPECT_EQ(played.trace.find("exit 0"), played.trace.rfind("exit 0"));
}

} // namespace
} // namespace web
