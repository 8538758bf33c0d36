/*
 * Checks how Files turns an asset name into a path, using real files in a temporary folder. The
 * fixture writes a small tree in which some names exist in several places, so the path that comes
 * back shows which folder won. Files is one shared instance, so its root and search paths are set
 * before each test and the root is moved away afterwards. Log lines are captured and compared with
 * what the calls returned.
 */
#include "engine/files/Files.h"

#include "../support/LogCapture.h"
#include "../support/TempDir.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"root/a.png", "root/sub/e.png", "root/hd/a.png", "root/hd/b.png",
                                 "root/sd/b.png", "root/sd/c.png", "root/hd/sub/d.png", "secret.png"})
            test::writeFile(dir / name, name);
        // The root goes first, because setRoot drops the search paths added before it.
        files.setRoot(dir / "root");
        files.addSearchPath("hd");
        files.addSearchPath("sd");
    }
    void TearDown() override { files.setRoot("."); }

    fs::path root() const { return dir / "root"; }

    test::TempDir dir;
    test::LogCapture log;
    Files& files = Files::instance();
};

TEST_F(FilesTest, TheRootComesFirstThenEachSearchPathInOrder)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a.png", "a.png"},            // in the root and in hd
        {"b.png", "hd/b.png"},         // in hd and in sd
        {"c.png", "sd/c.png"},         // only in the second search path
        {"sub/e.png", "sub/e.png"},    // a folder under the root
        {"sub/d.png", "hd/sub/d.png"}, // a folder under a search path
    };
    for (const auto& [name, expected] : cases) {
        auto found = files.fullPath(name);
        ASSERT_TRUE(found) << name;
        EXPECT_EQ(*found, root() / expected) << name;
    }
    EXPECT_TRUE(log.missings.empty());
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(FilesTest, AMissReportsTheName)
{
    EXPECT_FALSE(files.fullPath("nope.png"));
    EXPECT_FALSE(files.fullPath("hd")); // a folder is not a file
    EXPECT_EQ(log.missings, (std::vector<std::string>{"asset nope.png", "asset hd"}));

    log.clear();
    EXPECT_FALSE(files.find("nope.png"));
    EXPECT_TRUE(log.missings.empty()); // probing stays quiet
}

TEST_F(FilesTest, NamesThatLeaveTheAssetFoldersAreRejected)
{
    // Each of these names a file that exists.
    const std::string cases[] = {"../secret.png", "hd/../a.png", "sub/../../secret.png",
                                 (root() / "a.png").string()};
    // "hd/../a.png" would end up inside the root and is refused all the same: the rule is about
    // the name, not where it leads.
    for (const auto& name : cases) {
        log.clear();
        EXPECT_FALSE(files.fullPath(name)) << name;
        EXPECT_EQ(log.errors.size(), 1u) << name;
        EXPECT_EQ(log.missings, std::vector<std::string>{"asset " + name});
        // Comes after the counts, so nothing it logs is mixed with the lines from fullPath.
        EXPECT_FALSE(files.find(name)) << name;
    }
}

TEST_F(FilesTest, SetRootForgetsTheSearchPaths)
{
    files.setRoot(root());
    EXPECT_TRUE(files.searchPaths().empty());
    // c.png exists only in sd, so it is out of reach once that path is gone.
    EXPECT_FALSE(files.find("c.png"));
}

TEST_F(FilesTest, ReadTextGivesTheWholeFile)
{
    // The s suffix keeps the literal's full length; without it the text would end at the zero byte
    // and the tail would go untested.
    test::writeFile(root() / "hd/text.json", "{\"a\": 1}\n\0tail"s);
    EXPECT_EQ(files.readText("text.json"), "{\"a\": 1}\n\0tail"s);
    test::writeFile(root() / "empty.txt", "");
    // An empty file gives a value with no characters, while none.json gives no value.
    EXPECT_EQ(files.readText("empty.txt"), "");
    EXPECT_FALSE(files.readText("none.json"));
    EXPECT_EQ(log.missings, std::vector<std::string>{"asset none.json"});
}

} // namespace
} // namespace engine
