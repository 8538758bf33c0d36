// The runner's command line from outside, as other tools use it: exit statuses, messages and the
// trace.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status = -1;
    std::string output; // stdout and stderr together
};

// Arguments are the test's own words, never outside text: quoting each in '' is enough. In a
// cross build RUNNER_LAUNCHER is the emulator that runs the runner.
RunResult runner(const std::string& args, const std::string& workingFolder = "")
{
    const std::string command = (workingFolder.empty() ? "" : "cd '" + workingFolder + "' && ") +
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

TEST_F(Runner, TheSameSeedGivesTheSameTrace)
{
    const std::string args = assets() + " --seed 7 --seconds 5 --trace -";
    EXPECT_EQ(runner(args).output, runner(args).output);
}

TEST_F(Runner, ABadScriptLineEndsWithStatusTwoAndItsLineNumber)
{
    const RunResult run = runner(assets() + " " + script("wait 1\n\nwiat 2\n"));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("line 3: unknown command \"wiat\""), std::string::npos) << run.output;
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

TEST_F(Runner, FrameDigestsGiveOneLineAFrameTheSameForTheSameSeed)
{
    auto digests = [&](const std::string& name) {
        const fs::path file = dir / name;
        const RunResult run = runner(assets() + " --seed 7 --seconds 4 --frame-digests '" + file.string() + "'");
        EXPECT_EQ(run.status, 0) << run.output;
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string first = digests("first.txt");
    EXPECT_EQ(first, digests("second.txt"));
    // Four seconds at the game's 30 frames a second; the last frame's line carries its time.
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 120) << first.substr(0, 200);
    EXPECT_NE(first.find("\n4.000 "), std::string::npos) << first.substr(first.size() > 200 ? first.size() - 200 : 0);

    const RunResult unwritable = runner(assets() + " --seconds 1 --frame-digests '" + (dir / "none" / "x.txt").string() + "'");
    EXPECT_EQ(unwritable.status, 2) << unwritable.output;
    EXPECT_NE(unwritable.output.find("cannot write the frame digests"), std::string::npos) << unwritable.output;
}

TEST_F(Runner, AShotWithoutAShotsFolderWritesNothing)
{
    const fs::path here = dir / "here";
    fs::create_directories(here);
    const RunResult run = runner(assets() + " " + script("wait 4\nshot menu\nshot menu.png\n"), here.string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::is_empty(here)) << "a shot went into the working folder";

    // With a folder: the picture where the runner can draw, else one clear line and status 2.
    const RunResult shot = runner(assets() + " --shots '" + (dir / "shots").string() + "' " + script("wait 4\nshot menu\n"));
    if (RUNNER_SHOTS) {
        EXPECT_EQ(shot.status, 0) << shot.output;
        EXPECT_TRUE(fs::is_regular_file(dir / "shots" / "menu.png")) << shot.output;
    } else {
        EXPECT_EQ(shot.status, 2) << shot.output;
        EXPECT_NE(shot.output.find("takes no screenshots"), std::string::npos) << shot.output;
        EXPECT_NE(shot.output.find("line 2"), std::string::npos) << shot.output;
    }
}

} // namespace

// The README's screenshot scripts play each activity from launch, through the menu and the
// selection, the way a child would; strict, so every asset and node they reach must exist.
struct Playthrough {
    const char* script;
    const char* popup;
};

class Playthroughs : public Runner, public ::testing::WithParamInterface<Playthrough> {};

TEST_P(Playthroughs, ReachThePopupFromLaunch)
{
    const std::string script = std::string(SCRIPT_DIR) + "/" + GetParam().script;
    // With the shots too where the runner can draw them: a script's `shot` must not fail it.
    const std::string shots = RUNNER_SHOTS ? " --shots '" + dir.string() + "'" : "";
    const RunResult run = runner(assets() + " --strict-assets --seed 1 --trace - --script '" + script + "'" + shots);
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
