// The runner's command line from outside, as other tools use it: exit statuses, messages and the
// trace.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status = -1;
    std::string output; // stdout and stderr together
};

// Arguments are the test's own words, never outside text: quoting each in '' is enough.
RunResult runner(const std::string& args)
{
    const std::string command = std::string("'") + RUNNER + "' " + args + " 2>&1";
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
                                           Playthrough{"breakfast.script", "popup 3 level"},
                                           Playthrough{"outfit.script", "popup 4 level"},
                                           Playthrough{"laundry.script", "popup 5 level"},
                                           Playthrough{"lunch.script", "popup 6 level"},
                                           Playthrough{"bedtime.script", "popup 7 game"}),
                         [](const auto& p) { return std::string(p.param.popup).substr(6, 1); });

// The README's gate script passes the parent gate by the names of its buttons, with a known seed:
// first to the store link, then from the notice to the privacy page.
TEST_F(Runner, TheGateScriptPassesTheParentGateToBothLinks)
{
    const std::string script = std::string(SCRIPT_DIR) + "/gate.script";
    const RunResult run = runner(assets() + " --strict-assets --seed 1 --trace - --script '" + script +
                                 "' --shots '" + dir.string() + "'");
    EXPECT_EQ(run.status, 0) << run.output.substr(run.output.size() > 2000 ? run.output.size() - 2000 : 0);
    std::vector<std::string> gateAndLinks;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        const std::string event = line.substr(line.find(' ') + 1);
        if (event.starts_with("gate ") || event.starts_with("store-link ") || event.starts_with("privacy-link "))
            gateAndLinks.push_back(event);
    }
    EXPECT_EQ(gateAndLinks, (std::vector<std::string>{"gate ask nine plus five", "gate answer 14 right",
                                                      "store-link market://search?q=pub%3APomo%20Varn",
                                                      "gate ask eight plus six", "gate answer 14 right",
                                                      "privacy-link https://pomovarn.example/privacy"}))
        << run.output.substr(run.output.size() > 2000 ? run.output.size() - 2000 : 0);
}
