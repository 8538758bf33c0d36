// Every asset the game code names exists under that exact name, and every node file loads clean.
// Names the code builds at run time (numbered praise voices, ...) are covered by the scenario
// tests, which run with strict asset checks.

#include "game/support/GameHarness.h"

#include "engine/files/Files.h"
#include "engine/nodefile/NodeReader.h"

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::set<std::string> namesInGameCode()
{
    static const std::regex literal(R"re("([^"\\\n]+\.(png|mp3|wav|plist|csb))")re");
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TEST_SOURCE_DIR) / ".." / "game")) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it)
            names.insert((*it)[1]);
    }
    return names;
}

class AssetNames : public GameHarness {};

TEST_F(AssetNames, EveryNameInTheGameCodeIsFound)
{
    const auto names = namesInGameCode();
    ASSERT_GT(names.size(), 20u) << "the scan should see the game's sounds and pictures";
    for (const auto& name : names)
        EXPECT_TRUE(engine::Files::instance().find(name)) << name;
}

TEST_F(AssetNames, EveryNodeFileLoadsWithoutAnError)
{
    const fs::path root = ASSET_DIR;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".csb")
            continue;
        const std::string name = fs::relative(entry.path(), root).string();
        EXPECT_TRUE(engine::NodeReader::createNode(name)) << name;
        ++files;
    }
    EXPECT_GT(files, 0);
    EXPECT_EQ(trace().firstMissing(), "") << "a node file names a picture, particle or file that is not there";
    EXPECT_TRUE(trace().errors().empty()) << trace().errors().front();
}

} // namespace
