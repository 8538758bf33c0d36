// The runner's command line from outside, as other tools use it: exit statuses, messages and the
// trace.

#include "support/ShotScripts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status = -1;
    std::string output; // stdout and stderr together
};

// Arguments are the test's own words, never outside text: quoting each in '' is enough. Runs in
// `cwd` when one is given. In a cross build RUNNER_LAUNCHER is the emulator that runs the runner.
RunResult runner(const std::string& args, const fs::path& cwd = {})
{
    const std::string command = (cwd.empty() ? std::string() : "cd '" + cwd.string() + "' && ") +
                                RUNNER_LAUNCHER + "'" + RUNNER + "' " + args + " 2>&1";
    RunResult run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), n);
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

class Runner : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("dayloop-runner-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string script(const std::string& text)
    {
        const fs::path file = dir / "script.txt";
        std::ofstream(file) << text;
        return "--script '" + file.string() + "'";
    }
    static std::string readFile(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A copy of the game's assets, to damage one thing in.
    fs::path assetCopy()
    {
        const fs::path copy = dir / "assets";
        fs::copy(ASSET_DIR, copy, fs::copy_options::recursive);
        return copy;
    }
    static std::string assets() { return std::string("--assets '") + ASSET_DIR + "'"; }

    fs::path dir;
};

TEST_F(Runner, PlaysTheStartUpAndEndsWithStatusZero)
{
    const RunResult run = runner(assets() + " --strict-assets --seconds 4 --trace -");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("0.000 scene Policy\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("3.400 scene MainMenu\n"), std::string::npos) << run.output;
}

// The seed drives the particles: a tap on the menu's play button bursts, and the frames of the
// burst (and its shot, where the runner draws) are the same for the same seed and differ for
// another; so does the trace, run again.
TEST_F(Runner, TheSeedDecidesTheRandomPartsOfARun)
{
    const std::string burst = script("wait 4.5\ntap play\nwait 0.2\nshot burst\n");
    struct Seen {
        std::string trace, frames, picture;
    };
    auto run = [&](int seed, const std::string& name) {
        const fs::path shots = dir / name;
        fs::create_directories(shots);
        const RunResult result =
            runner(assets() + " --strict-assets --seed " + std::to_string(seed) + " " + burst + " --trace -" +
                   " --frame-digests '" + (shots / "frames.txt").string() + "'" +
                   (RUNNER_SHOTS ? " --shots '" + shots.string() + "'" : std::string()));
        EXPECT_EQ(result.status, 0) << result.output;
        return Seen{result.output, readFile(shots / "frames.txt"),
                    RUNNER_SHOTS ? readFile(shots / "burst.png") : "-"};
    };
    const Seen first = run(7, "first"), again = run(7, "again"), other = run(8, "other");
    ASSERT_FALSE(first.frames.empty());
    ASSERT_FALSE(first.picture.empty());
    EXPECT_EQ(again.trace, first.trace);
    EXPECT_TRUE(again.frames == first.frames) << "the same seed draws the same burst";
    EXPECT_TRUE(again.picture == first.picture) << "the same seed draws the same burst";
    EXPECT_FALSE(other.frames == first.frames) << "another seed scatters the burst differently";
    if (RUNNER_SHOTS) {
        EXPECT_FALSE(other.picture == first.picture) << "another seed scatters the burst differently";
    }
}

TEST_F(Runner, ABadScriptLineEndsWithStatusTwoAndItsLineNumber)
{
    const RunResult run = runner(assets() + " " + script("wait 1\n\nwiat 2\n"));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("line 3: unknown command \"wiat\""), std::string::npos) << run.output;
}

// A script's bytes come back in its error lines as the log writes them: one line of text, no
// terminal escape or NUL from the script reaching the terminal.
TEST_F(Runner, ErrorLinesEscapeTheScriptsControlBytes)
{
    static constexpr char kBad[] = "wait 1\n\x1b[2Jjump\0x\n";
    const std::string bad(kBad, sizeof kBad - 1); // the NUL inside is part of the line
    const RunResult run = runner(assets() + " " + script(bad));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find(R"(line 2: unknown command "\x1b[2Jjump\x00x")"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find('\0'), std::string::npos) << run.output;

    const RunResult path = runner(assets() + " " + script("wait 1\ntap no\x1bSuch\n"));
    EXPECT_EQ(path.status, 2);
    EXPECT_NE(path.output.find(R"(no node matches "no\x1bSuch")"), std::string::npos) << path.output;
}

// The school bag's slots are named 0 to 5: a leading '/' addresses them; without it "3" is half
// a coordinate.
TEST_F(Runner, ANodeWithANumberForItsNameIsAddressedWithASlash)
{
    const std::string toTheBag = "wait 4.5\ntap play\nwait 2.6\ntap home1\nwait 1.5\n";
    const RunResult slash =
        runner(assets() + " --strict-assets " + script(toTheBag + "tap /3\ndrag /0 /5\n"));
    EXPECT_EQ(slash.status, 0) << slash.output;
    const RunResult bare = runner(assets() + " " + script(toTheBag + "tap 3\n"));
    EXPECT_EQ(bare.status, 2) << bare.output;
    EXPECT_NE(bare.output.find("line 6: a coordinate needs both X and Y"), std::string::npos) << bare.output;
}

TEST_F(Runner, APathThatMatchesNothingIsAScriptError)
{
    const RunResult run = runner(assets() + " " + script("wait 1\ntap noSuchButton\n"));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("line 2"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("noSuchButton"), std::string::npos) << run.output;
}

TEST_F(Runner, ABadCommandLineEndsWithStatusTwo)
{
    for (const char* args : {"--seconds soon", "--banner-height tall", "--frobnicate 1", "--script"}) {
        const RunResult run = runner(assets() + " " + args);
        EXPECT_EQ(run.status, 2) << args << "\n" << run.output;
        EXPECT_NE(run.output.find("usage"), std::string::npos) << args << "\n" << run.output;
    }
}

TEST_F(Runner, StrictAssetsFailWithStatusThreeNamingTheMissingFile)
{
    const RunResult run = runner("--assets '" + dir.string() + "' --strict-assets --seconds 2");
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_NE(run.output.find("missing"), std::string::npos) << run.output;

    const RunResult lenient = runner("--assets '" + dir.string() + "' --seconds 2");
    EXPECT_EQ(lenient.status, 0) << "without --strict-assets a missing picture is drawn as nothing";
}

// SDL (and the dozens of libraries it pulls in) is loaded only when a shot is really taken.
TEST_F(Runner, OnlyATakenShotLoadsSdl)
{
    const std::string play = assets() + " " + script("wait 4\nshot menu\nwait 0.1\n");
    // glibc's loader names every library it opens.
    ::setenv("LD_DEBUG", "files", 1);
    const RunResult without = runner(play);
    const RunResult with = runner(play + " --shots '" + (dir / "shots").string() + "'");
    ::unsetenv("LD_DEBUG");
    EXPECT_EQ(without.status, 0) << without.output;
    EXPECT_EQ(without.output.find("libSDL2"), std::string::npos) << "SDL was loaded without a shot";
    if (!RUNNER_SHOTS)
        GTEST_SKIP() << "this runner was built without SDL's renderer: it takes no shots";
    EXPECT_EQ(with.status, 0) << with.output;
    EXPECT_TRUE(fs::exists(dir / "shots" / "menu.png"));
    EXPECT_NE(with.output.find("libSDL2"), std::string::npos) << "the shot did not need SDL?";
}

// One node name the main menu looks up, gone from its file: strict mode stops at the script line
// where the menu is made and names that node; without it the menu still plays.
TEST_F(Runner, StrictModeNamesTheOneMissingNodeAndTheScriptLine)
{
    const fs::path copy = assetCopy();
    const fs::path menu = copy / "scenes" / "mainPage.csb";
    std::string text = readFile(menu);
    const std::string named = R"("name": "title")";
    ASSERT_NE(text.find(named), std::string::npos) << "the menu file no longer names its title";
    text.replace(text.find(named), named.size(), R"("name": "lostTitle")");
    std::ofstream(menu) << text;

    const std::string play = script("wait 1\nwait 4\nwait 1\n");
    const RunResult strict = runner("--assets '" + copy.string() + "' --strict-assets " + play);
    EXPECT_EQ(strict.status, 3) << strict.output;
    EXPECT_NE(strict.output.find(R"(strict assets: missing node "title" under "mainPage" (script line 2))"),
              std::string::npos)
        << strict.output;

    const RunResult lenient = runner("--assets '" + copy.string() + "' --trace - " + play);
    EXPECT_EQ(lenient.status, 0) << lenient.output;
    EXPECT_NE(lenient.output.find(" entered MainMenu\n"), std::string::npos) << lenient.output;
}

// Without --shots a script's `shot` writes nothing, wherever the runner is started.
TEST_F(Runner, AShotWithoutAShotsFolderWritesNothing)
{
    const fs::path cwd = dir / "here";
    fs::create_directories(cwd);
    const RunResult run =
        runner(assets() + " --strict-assets " + script("wait 1\nshot policy\nwait 4\nshot menu\n"), cwd);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::is_empty(cwd)) << fs::directory_iterator(cwd)->path();

    // With a folder: the picture where the runner can draw, else one clear line and status 2.
    const RunResult shot = runner(assets() + " " + script("wait 1\nshot policy\n") + " --shots '" +
                                      (dir / "shots").string() + "'",
                                  cwd);
    if (RUNNER_SHOTS) {
        EXPECT_EQ(shot.status, 0) << shot.output;
        EXPECT_TRUE(fs::is_regular_file(dir / "shots" / "policy.png"));
    } else {
        EXPECT_EQ(shot.status, 2) << shot.output;
        EXPECT_NE(shot.output.find("takes no screenshots"), std::string::npos) << shot.output;
        EXPECT_NE(shot.output.find("line 2"), std::string::npos) << shot.output;
    }
    EXPECT_TRUE(fs::is_empty(cwd));
}

TEST_F(Runner, FrameDigestsGiveOneLineAFrameTheSameForTheSameSeed)
{
    auto digests = [&](const std::string& name) {
        const fs::path file = dir / name;
        const RunResult run =
            runner(assets() + " --seed 7 --seconds 4 --frame-digests '" + file.string() + "'");
        EXPECT_EQ(run.status, 0) << run.output;
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string first = digests("first.txt");
    EXPECT_EQ(first, digests("second.txt"));
    // Four seconds at the game's 30 frames a second; the last frame's line carries its time.
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 120) << first.substr(0, 200);
    EXPECT_NE(first.find("\n4.000 "), std::string::npos)
        << first.substr(first.size() > 200 ? first.size() - 200 : 0);

    const RunResult unwritable =
        runner(assets() + " --seconds 1 --frame-digests '" + (dir / "none" / "x.txt").string() + "'");
    EXPECT_EQ(unwritable.status, 2) << unwritable.output;
    EXPECT_NE(unwritable.output.find("cannot write the frame digests"), std::string::npos)
        << unwritable.output;
}

// Shots at twice the size show the pictures at their full resolution; other scales are refused.
TEST_F(Runner, ShotScaleTwoWritesAShotOfTwiceTheSize)
{
    for (const char* bad : {"3", "0", "1.5", "two"}) {
        const RunResult refused = runner(assets() + " --shot-scale " + bad);
        EXPECT_EQ(refused.status, 2) << bad;
        EXPECT_NE(refused.output.find("--shot-scale takes 1 or 2"), std::string::npos) << refused.output;
    }
    if (!RUNNER_SHOTS)
        GTEST_SKIP() << "this runner was built without SDL's renderer: it takes no shots";
    const RunResult run = runner(assets() + " " + script("wait 1\nshot big\n") + " --shots '" + dir.string() +
                                 "' --shot-scale 2");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string png = readFile(dir / "big.png");
    ASSERT_GE(png.size(), 24u);
    auto be32 = [&](std::size_t at) {
        return (unsigned(std::uint8_t(png[at])) << 24) | (unsigned(std::uint8_t(png[at + 1])) << 16) |
               (unsigned(std::uint8_t(png[at + 2])) << 8) | unsigned(std::uint8_t(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 1280u);
    EXPECT_EQ(be32(20), 1920u);
}

// --renderer picks what draws the shots; --stats draws every frame and tells, on standard error,
// each screen's busiest frame, leaving the trace as it is.
TEST_F(Runner, TheRendererOptionPicksWhatDrawsAndStatsLeaveTheTraceAsItIs)
{
    for (const char* bad : {"vulkan", "SDL", "gles2"}) {
        const RunResult refused = runner(assets() + " --renderer '" + bad + "'");
        EXPECT_EQ(refused.status, 2) << bad;
        EXPECT_NE(refused.output.find("--renderer takes sdl or gles"), std::string::npos) << refused.output;
    }
    if (!RUNNER_SHOTS)
        GTEST_SKIP() << "this runner was built without SDL's renderer: it takes no shots";
    const std::string play = assets() + " --seed 1 " + script("wait 5\nshot menu\nwait 1\n");
    const RunResult plain = runner(play + " --trace '" + (dir / "plain.txt").string() + "'");
    ASSERT_EQ(plain.status, 0) << plain.output;
    for (const char* renderer : {"sdl", "gles"}) {
        const fs::path shots = dir / renderer;
        const RunResult run = runner(play + " --renderer " + renderer + " --stats --shots '" +
                                     shots.string() + "' --trace '" + (dir / "traced.txt").string() + "'");
        ASSERT_EQ(run.status, 0) << renderer << ": " << run.output;
        EXPECT_EQ(readFile(dir / "traced.txt"), readFile(dir / "plain.txt")) << renderer;
        EXPECT_TRUE(fs::is_regular_file(shots / "menu.png")) << renderer;
        // Policy, splash and main menu, each with its busiest frame.
        for (const char* screen :
             {"stats Policy: busiest frame", "stats Splash: busiest frame", "stats MainMenu: busiest frame"})
            EXPECT_NE(run.output.find(screen), std::string::npos) << renderer << ": " << run.output;
    }
}

// The phone's system may kill the game at any moment. Killed over and over in the middle of a
// play that writes its settings all the time, the game always finds a settings file it can load
// (the old one or the new one), with nothing set aside as damaged.
TEST_F(Runner, KilledAtRandomMomentsOfAPlayItsSettingsAlwaysLoad)
{
    const fs::path data = dir / "data";
    constexpr int kKills = 20;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string seed = std::to_string(kill + 1);
            const std::string dataArg = data.string();
            // RUNNER_EXEC: the emulator's words first in a cross build, then the runner.
            std::vector<const char*> argv{RUNNER_EXEC};
            for (const char* arg : {"--assets", ASSET_DIR, "--data", dataArg.c_str(), "--monkey",
                                    seed.c_str(), "--events", "100000000"})
                argv.push_back(arg);
            argv.push_back(nullptr);
            if (std::freopen("/dev/null", "w", stdout) && std::freopen("/dev/null", "w", stderr))
                ::execv(argv[0], const_cast<char* const*>(argv.data()));
            ::_exit(127);
        }
        // Somewhere from start-up to well into the play: 20 ms to 400 ms, spread over the kills.
        ::usleep(static_cast<useconds_t>(20000 + (kill * 7919 % 20) * 19000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the play ended by itself before kill " << kill;
        fs::remove(fs::temp_directory_path() /
                   ("dayloop-monkey-" + std::to_string(kill + 1) + "-" + std::to_string(child) + ".script"));

        const RunResult next =
            runner("--assets '" + std::string(ASSET_DIR) + "' --data '" + data.string() + "' --seconds 0.1");
        EXPECT_EQ(next.status, 0) << next.output;
        EXPECT_EQ(next.output.find("settings:"), std::string::npos)
            << "after kill " << kill << ": " << next.output;
        EXPECT_FALSE(fs::exists(data / "settings.json.damaged")) << "after kill " << kill;
    }
    EXPECT_TRUE(fs::exists(data / "settings.json")) << "the plays wrote their settings";
}

} // namespace

// The README's screenshot scripts play each activity from launch, through the menu and the
// selection, the way a child would; strict, so every asset and node they reach must exist.
struct Playthrough {
    const char* script;
    const char* popup;
};
void PrintTo(const Playthrough& c, std::ostream* os)
{
    *os << c.script;
}

class Playthroughs : public Runner, public ::testing::WithParamInterface<Playthrough> {};

TEST_P(Playthroughs, ReachThePopupFromLaunch)
{
    const std::string script = std::string(SCRIPT_DIR) + "/" + GetParam().script;
    // With the shots too where the runner can draw them: a script's `shot` must not fail it.
    const std::string shots = RUNNER_SHOTS ? " --shots '" + dir.string() + "'" : "";
    const RunResult run =
        runner(assets() + " --strict-assets --seed 1 --trace - --script '" + script + "'" + shots);
    EXPECT_EQ(run.status, 0) << run.output.substr(run.output.size() > 2000 ? run.output.size() - 2000 : 0);
    const std::string popup = std::string(" ") + GetParam().popup + "\n";
    const auto first = run.output.find(popup);
    EXPECT_NE(first, std::string::npos) << GetParam().script << " never reached " << GetParam().popup;
    EXPECT_EQ(run.output.find(popup, first + 1), std::string::npos) << "the popup comes once";
}

INSTANTIATE_TEST_SUITE_P(Activities, Playthroughs,
                         ::testing::Values(Playthrough{"bathroom.script", "popup 1 level"},
                                           Playthrough{"dressing.script", "popup 2 level"},
                                           Playthrough{"breakfast.script", "popup 3 level"},
                                           Playthrough{"outfit.script", "popup 4 level"},
                                           Playthrough{"laundry.script", "popup 5 level"},
                                           Playthrough{"lunch.script", "popup 6 level"},
                                           Playthrough{"bedtime.script", "popup 7 game"}),
                         [](const auto& p) { return std::string(p.param.popup).substr(6, 1); });

// What the screenshot scripts show, frame by frame, at each of their shots: the frame digests
// there must be those of the reference files beside this test (a fault that changes only how a
// picture looks, say a node's opacity no longer reaching its children, shows in them).
// DAYLOOP_WRITE_FRAME_REFERENCES=1 writes the files anew instead, for a change made on purpose.
class FrameReferences : public Runner, public ::testing::WithParamInterface<std::string> {
protected:
    // The number of frames played before each shot of `script`, by the shot's name: only `wait`
    // advances time, in whole frames of 1/30 s.
    static std::vector<std::pair<std::string, long>> shotFrames(const fs::path& script)
    {
        std::vector<std::pair<std::string, long>> shots;
        std::ifstream in(script);
        long frames = 0;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string verb, argument;
            words >> verb >> argument;
            if (verb == "wait")
                frames += std::lround(std::stod(argument) * 30);
            else if (verb == "shot")
                shots.emplace_back(argument, frames);
        }
        return shots;
    }
};

TEST_P(FrameReferences, EveryShotShowsItsReferenceFrame)
{
    const fs::path script = fs::path(SCRIPT_DIR) / (GetParam() + ".script");
    const fs::path frames = dir / "frames.txt";
    const RunResult run = runner(assets() + " --strict-assets --seed 1 --script '" + script.string() +
                                 "' --frame-digests '" + frames.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> lines;
    std::istringstream digests(readFile(frames));
    for (std::string line; std::getline(digests, line);)
        lines.push_back(line);
    std::string seen;
    for (const auto& [shot, frame] : shotFrames(script)) {
        ASSERT_GT(frame, 0) << shot;
        ASSERT_LE(std::size_t(frame), lines.size()) << shot;
        seen += shot + " " + lines[std::size_t(frame) - 1] + "\n";
    }
    ASSERT_FALSE(seen.empty()) << "the script takes no shot";
    const fs::path reference = fs::path(FRAME_REFERENCE_DIR) / (GetParam() + ".txt");
    if (const char* write = std::getenv("DAYLOOP_WRITE_FRAME_REFERENCES");
        write && std::string(write) == "1") {
        std::ofstream(reference) << seen;
        GTEST_SKIP() << "wrote " << reference;
    }
    EXPECT_EQ(seen, readFile(reference))
        << "the frames at the shots of " << script.filename() << " differ from " << reference;
}

INSTANTIATE_TEST_SUITE_P(ShotsScripts, FrameReferences, ::testing::ValuesIn(test::shotScripts(SCRIPT_DIR)),
                         test::shotScriptTestName);

// Either picture set plays the same game and shows it the same, frame by frame: --shot-scale
// picks the set (design size at 1, double at 2) even where no shot is taken, and the traces and
// frame digests (pictures by name, their corners in design points) are the same bytes.
class PictureSets : public FrameReferences {};

TEST_P(PictureSets, ShowAndPlayTheSameFrameByFrame)
{
    const fs::path script = fs::path(SCRIPT_DIR) / (GetParam() + ".script");
    std::string traces[2], frames[2];
    for (int scale : {1, 2}) {
        const fs::path trace = dir / ("trace" + std::to_string(scale));
        const fs::path digests = dir / ("frames" + std::to_string(scale));
        const RunResult run = runner(assets() + " --strict-assets --seed 1 --script '" + script.string() +
                                     "' --shot-scale " + std::to_string(scale) + " --trace '" +
                                     trace.string() + "' --frame-digests '" + digests.string() + "'");
        ASSERT_EQ(run.status, 0) << "at scale " << scale << ": " << run.output;
        traces[scale - 1] = readFile(trace);
        frames[scale - 1] = readFile(digests);
    }
    ASSERT_FALSE(frames[0].empty());
    EXPECT_TRUE(traces[0] == traces[1]) << "the traces differ between the picture sets";
    EXPECT_TRUE(frames[0] == frames[1]) << "the frames differ between the picture sets";
}

INSTANTIATE_TEST_SUITE_P(ShotsScripts, PictureSets, ::testing::ValuesIn(test::shotScripts(SCRIPT_DIR)),
                         test::shotScriptTestName);

// The README's gate script passes the parent gate by the names of its keys, with a known seed:
// first to the parents' panel and its store link, then from the notice to the privacy page. The
// runner says what a host would open: the store's address, and the page shipped in the assets.
TEST_F(Runner, TheGateScriptPassesTheParentGateToBothLinks)
{
    const std::string script = std::string(SCRIPT_DIR) + "/gate.script";
    const std::string shots = RUNNER_SHOTS ? " --shots '" + dir.string() + "'" : "";
    const RunResult run =
        runner(assets() + " --strict-assets --seed 1 --trace - --script '" + script + "'" + shots);
    EXPECT_EQ(run.status, 0) << run.output.substr(run.output.size() > 2000 ? run.output.size() - 2000 : 0);
    std::vector<std::string> gateAndLinks;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        const std::string event = line.substr(line.find(' ') + 1);
        for (const char* kind : {"gate ", "parents ", "store-link ", "privacy-link ", "opened "})
            if (event.starts_with(kind))
                gateAndLinks.push_back(event);
    }
    EXPECT_EQ(gateAndLinks, (std::vector<std::string>{
                                "gate ask three times fifty", "gate answer 150 right", "parents open",
                                "store-link market://search?q=pub%3APomo%20Varn",
                                "opened address market://search?q=pub%3APomo%20Varn", "parents closed done",
                                "gate ask eight times twenty", "gate answer 160 right", "parents open",
                                "privacy-link privacy/policy.html", "opened page privacy/policy.html"}))
        << run.output.substr(run.output.size() > 2000 ? run.output.size() - 2000 : 0);
}
