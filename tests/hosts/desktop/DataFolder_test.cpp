/*
 * Checks that the data folder comes from an absolute XDG_DATA_HOME if there is one, else from
 * .local/share under an absolute home, with the two values passed in as arguments so that the real
 * environment plays no part.
 */
#include "hosts/desktop/DataFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace desktop {
namespace {

struct FolderCase {
    const char* name;
    // Null stands for an unset variable and "" for one set to nothing; both fall back to home.
    const char* xdgDataHome;
    const char* home;
    // Empty when neither value gives an absolute path.
    const char* expected;
};
void PrintTo(const FolderCase& c, std::ostream* os)
{
    *os << c.name;
}

class DataFolderRules : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DataFolderRules, FollowsTheXdgRules)
{
    const FolderCase& c = GetParam();
    EXPECT_EQ(dataFolderFrom(c.xdgDataHome, c.home).string(), c.expected);
}

std::string caseName(const ::testing::TestParamInfo<FolderCase>& tested) { return tested.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Environments, DataFolderRules,
    ::testing::Values(FolderCase{"XdgDataHomeWins", "/data/me", "/home/me", "/data/me/dayloop"},
                      FolderCase{"UnsetXdgUsesHome", nullptr, "/home/me", "/home/me/.local/share/dayloop"},
                      FolderCase{"EmptyXdgUsesHome", "", "/home/me", "/home/me/.local/share/dayloop"},
                      FolderCase{"RelativeXdgIsIgnored", "data", "/home/me", "/home/me/.local/share/dayloop"},
                      FolderCase{"RelativeHomeIsIgnored", nullptr, "me", ""},
                      FolderCase{"NothingGivesNoFolder", nullptr, nullptr, ""}),
    caseName);

} // namespace
} // namespace desktop
