// The desktop's link opener: what it hands to xdg-open (an address as it is, a shipped page as the
// file: URL of its copy in the assets), always as the one argument after the program's name, and
// what it refuses to hand over at all.

#include "hosts/desktop/LinkOpener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class Links : public ::testing::Test {
protected:
    Links()
        : opener(ASSET_DIR, [this](const std::vector<std::string>& argv) {
              started.push_back(argv);
              return true;
          })
    {
    }
    std::vector<std::vector<std::string>> started;
    desktop::LinkOpener opener;
};

TEST_F(Links, AShippedPageOpensAsTheFileOfItsCopyInTheAssets)
{
    ASSERT_TRUE(opener.open("privacy/policy.html"));
    ASSERT_EQ(started.size(), 1u);
    const fs::path file = fs::weakly_canonical(fs::path(ASSET_DIR) / "privacy/policy.html");
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", "file://" + file.generic_string()}));
    EXPECT_TRUE(fs::is_regular_file(file));
}

TEST_F(Links, AnAddressOpensAsItIsInOneArgument)
{
    for (const std::string address :
         {"https://help.example.org/privacy?a=1&b=2;c", "market://search?q=pub%3APomo%20Varn",
          "https://x.example/$(touch /tmp/x)'`"}) {
        started.clear();
        ASSERT_TRUE(opener.open(address)) << address;
        EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{"xdg-open", address}}));
    }
}

TEST_F(Links, RefusesWhatIsNeitherAnAddressNorAPageInTheAssets)
{
    for (const std::string link : {"", "-h", "--manual", "privacy/missing.html", "../README.md",
                                   "/etc/passwd", "https://x.example/\nsecond line", "privacy"}) {
        EXPECT_FALSE(opener.open(link)) << link;
        EXPECT_EQ(opener.resolve(link), "") << link;
    }
    EXPECT_TRUE(started.empty());
}

TEST(LinkStart, StartsTheProgramWithoutAShell)
{
    // A link holding shell syntax reaches the program as one plain argument: touch makes a file of
    // that very name, nothing expanded.
    const fs::path folder = fs::temp_directory_path() / ("dayloop-links-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path literal = folder / "first $(echo second) `echo third`; x";
    ASSERT_TRUE(desktop::spawnDetached({"touch", literal.string()}));
    // A real process: wait for it a little, on the real clock.
    for (int i = 0; i < 200 && !fs::exists(literal); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(literal));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    EXPECT_FALSE(desktop::spawnDetached({"dayloop-no-such-program"}));
    EXPECT_FALSE(desktop::spawnDetached({}));
    fs::remove_all(folder);
}

} // namespace
