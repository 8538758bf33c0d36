// Links out of the app: which of them name a page shipped in the assets (and only pages that stay
// inside the asset folder), and the file: URL a desktop opens such a page by.

#include "engine/platform/Url.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LinkCase {
    const char* name;
    std::string link;
    bool page; // a shipped page (else an address, or refused)
};
void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShippedPage : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ShippedPage, IsARelativePathThatStaysInTheAssets)
{
    const auto page = engine::shippedPage(GetParam().link);
    EXPECT_EQ(page.has_value(), GetParam().page);
    if (page) {
        EXPECT_EQ(*page, GetParam().link);
    }
}

INSTANTIATE_TEST_SUITE_P(Links, ShippedPage,
                         ::testing::Values(LinkCase{"Page", "privacy/policy.html", true},
                                           LinkCase{"TopLevel", "policy.html", true},
                                           LinkCase{"Https", "https://pomovarn.example/privacy", false},
                                           LinkCase{"Store", "market://search?q=pub%3APomo%20Varn", false},
                                           LinkCase{"FileScheme", "file:///etc/passwd", false},
                                           LinkCase{"Empty", "", false},
                                           LinkCase{"Absolute", "/etc/passwd", false},
                                           LinkCase{"Up", "../secret.html", false},
                                           LinkCase{"UpInside", "privacy/../../x.html", false},
                                           LinkCase{"Dot", "./privacy/policy.html", false},
                                           LinkCase{"DoubleSlash", "privacy//policy.html", false},
                                           LinkCase{"Folder", "privacy/", false},
                                           LinkCase{"Backslash", "privacy\\policy.html", false},
                                           LinkCase{"Query", "privacy/policy.html?x=1", false},
                                           LinkCase{"Escape", "privacy/%2e%2e/x.html", false},
                                           LinkCase{"Control", std::string("privacy/policy\n.html"), false},
                                           LinkCase{"Option", "-h", true}, // a page named so; openers get file: URLs
                                           LinkCase{"NonAscii", "priv\xc3\xa9/policy.html", false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(FileUrl, EncodesEveryByteButPlainOnesAndSlashes)
{
    EXPECT_EQ(engine::fileUrl("/home/ann/Day Loop/assets/privacy/policy.html"),
              "file:///home/ann/Day%20Loop/assets/privacy/policy.html");
    EXPECT_EQ(engine::fileUrl("/a/b'c;d$(e)#f?g%h\xc3\xa9"), "file:///a/b%27c%3Bd%24%28e%29%23f%3Fg%25h%C3%A9");
}

} // namespace
