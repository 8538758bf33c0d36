// The runner's command line from outside, as other tools use it: exit statuses, messages and the
// trace.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status = -1;
    std::string output; // stdout and stderr together
};

// Arguments are the test's own words, never outside text: quoting each in '' is enough. `before`
// goes in front of the runner in the shell command (a folder change, variables).
RunResult runner(const std::string& args, const std::string& before = "")
{
    const std::string command = before + "'" + RUNNER + "' " + args + " 2>&1";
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

// A run without --shots draws nothing and writes nothing, wherever it is started from; SDL (and all
// it pulls in) is loaded only when a shot is really taken.
TEST_F(Runner, ShotsAreTakenOnlyIntoTheShotsFolderAndOnlyThenLoadSdl)
{
    const std::string play = assets() + " " + script("wait 4\nshot menu\nwait 0.1\n");
    // glibc's loader names every library it opens.
    const std::string watch = "cd '" + dir.string() + "' && LD_DEBUG=files ";

    const RunResult without = runner(play, watch);
    EXPECT_EQ(without.status, 0) << without.output;
    EXPECT_FALSE(fs::exists(dir / "menu.png"));
    EXPECT_EQ(without.output.find("libSDL2"), std::string::npos) << "SDL was loaded without a shot";

    const RunResult with = runner(play + " --shots '" + (dir / "shots").string() + "'", watch);
    EXPECT_EQ(with.status, 0) << with.output;
    EXPECT_TRUE(fs::exists(dir / "shots" / "menu.png"));
    EXPECT_NE(with.output.find("libSDL2"), std::string::npos) << "the shot did not need SDL?";
    EXPECT_FALSE(fs::exists(dir / "menu.png"));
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
    const RunResult run = runner(assets() + " --strict-assets --seed 1 --trace - --script '" + script +
                                 "' --shots '" + dir.string() + "'");
    EXPECT_EQ(run.status, 0) << run.output.substr(run.output.size() > 2000 ? run.output.size() - 2000 : 0);
    const std::string popup = std::string(" ") + GetParam().popup + "\n";
    const auto first = run.output.find(popup);
    EXPECT_NE(first, std::string::npos) << GetParam().script << " never reached " << GetParam().popup;
    EXPECT_EQ(run.output.find(popup, first + 1), std::string::npos) << "the popup comes once";
}

INSTANTIATE_TEST_SUITE_P(Activities, Playthroughs,
                         ::testing::Values(Playthrough{"bathroom.script", "popup 1 level"},
                                           Playthrough{"dressing.script", "popup 2 level"},
                                           Playthrough{"breakfast.script", "popup 3 level"}),
                         [](const auto& p) { return std::string(p.param.popup).substr(6, 1); });
