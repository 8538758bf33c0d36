// The privacy policy: a page shipped in the assets, or an address of the host's own, a setting
// like the store link's, opened only as a plain https address; anything else is reported on one
// line and the shipped page is opened instead.

#include "game/support/GameHarness.h"

#include "engine/platform/Url.h"
#include "engine/storage/SettingsStore.h"
#include "engine/support/LogCapture.h"
#include "game/screens/PrivacyLink.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kShipped = "privacy/policy.html";

struct AddressCase {
    const char* name;
    std::string address;
    bool used; // false: reported, and the shipped page is opened
};
void PrintTo(const AddressCase& c, std::ostream* os)
{
    *os << c.name;
}

class PrivacyAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(PrivacyAddress, IsOpenedOnlyAsAPlainHttpsAddress)
{
    const AddressCase& c = GetParam();
    engine::test::LogCapture log;
    const std::string url = PrivacyLink{c.address}.url();
    EXPECT_EQ(url, c.used ? c.address : kShipped);
    ASSERT_EQ(log.errors.size(), c.used ? 0u : 1u);
    if (!c.used) {
        EXPECT_EQ(log.errors[0].find('\n'), std::string::npos) << "one line, whatever the setting held";
        EXPECT_NE(log.errors[0].find(kShipped), std::string::npos) << log.errors[0];
    }
}

TEST(PrivacyAddressUnset, IsThePageShippedInTheAssets)
{
    engine::test::LogCapture log;
    EXPECT_EQ(PrivacyLink{}.url(), kShipped);
    EXPECT_EQ(PrivacyLink{""}.url(), kShipped);
    EXPECT_TRUE(log.errors.empty());
}

// The page a parent reads: in the assets, a whole HTML page that needs nothing from the network
// (no script, no picture, style or font from elsewhere) and says what the game keeps.
TEST(PrivacyPage, ShipsWholeAndLoadsNothingFromTheNetwork)
{
    std::ifstream in(std::filesystem::path(ASSET_DIR) / kShipped);
    ASSERT_TRUE(in) << kShipped << " is not in the assets";
    std::stringstream text;
    text << in.rdbuf();
    const std::string page = text.str();
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
    EXPECT_NE(page.find("</html>"), std::string::npos);
    for (const char* fetches : {"<script", "src=", "href=", "url(", "@import", "http:", "https:"})
        EXPECT_EQ(page.find(fetches), std::string::npos) << fetches;
    for (const char* says : {"What the game keeps", "What the game does not do", "The banner", "no accounts"})
        EXPECT_NE(page.find(says), std::string::npos) << says;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrivacyAddress,
    ::testing::Values(AddressCase{"OtherHost", "https://help.example.org/kids/privacy.html", true},
                      AddressCase{"CapitalScheme", "HTTPS://Pomovarn.example/Privacy?lang=en#top", true},
                      AddressCase{"Port", "https://pomovarn.example:8443/privacy", true},
                      AddressCase{"Escaped", "https://pomovarn.example/priv%C3%A9e?q=a%20b", true},
                      AddressCase{"HostOnly", "https://pomovarn.example", true},
                      AddressCase{"PlainHttp", "http://pomovarn.example/privacy", false},
                      AddressCase{"StoreScheme", "market://details?id=x", false},
                      AddressCase{"Script", "javascript:alert(1)", false},
                      AddressCase{"PageOfTheAssets", "other/page.html", false},
                      AddressCase{"NoHost", "https:///privacy", false},
                      AddressCase{"UserBeforeHost", "https://pomovarn.example@evil.example/", false},
                      AddressCase{"EmptyPort", "https://pomovarn.example:/privacy", false},
                      AddressCase{"Space", "https://pomovarn.example/our privacy", false},
                      AddressCase{"Quote", "https://pomovarn.example/\"privacy\"", false},
                      AddressCase{"NewLine", "https://pomovarn.example/privacy\nstore-link x", false},
                      AddressCase{"RawUtf8", "https://pomovarn.example/priv\xc3\xa9", false},
                      AddressCase{"BadEscape", "https://pomovarn.example/100%", false}),
    [](const auto& p) { return std::string(p.param.name); });

// The notice's link follows the setting (with the gate switched off, straight to the link, with
// the parents' panel under it).
struct NoticeCase {
    const char* name;
    std::string address;
    std::string opened;
    // The number of errors in the whole trace: 0 when the address is used, 1 when it is refused
    // and reported.
    std::size_t errors;
};
void PrintTo(const NoticeCase& c, std::ostream* os)
{
    *os << c.name;
}

class PrivacyFromTheNotice : public GameHarness, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(PrivacyFromTheNotice, OpensTheAddressOfTheSetting)
{
    // current() gives access to one shared object that outlives the test, so a copy is kept to put
    // back afterwards.
    const PrivacyLink saved = PrivacyLink::current();
    PrivacyLink::current().address = GetParam().address;
    std::vector<std::string> opened;
    engine::setUrlOpener([&](const std::string& url) { opened.push_back(url); });
    engine::SettingsStore::instance().setBool("parentGate", false);
    waitForEntered("MainMenu");
    wait(4);
    tap("privacyBtn");
    wait(1);
    tap("modal/link");
    // The opener refers to the local `opened`, so it is removed before that vector goes out of
    // scope. The shared address is restored before the checks, whatever their outcome.
    engine::setUrlOpener(nullptr);
    PrivacyLink::current() = saved;

    EXPECT_EQ(opened, std::vector<std::string>{GetParam().opened});
    // The trace and the opener must name the same address, so for "NotHttps" the trace shows the
    // default that was really opened and not the refused ftp address.
    EXPECT_EQ(eventsSince(0, "privacy-link"), std::vector<std::string>{"privacy-link " + GetParam().opened});
    EXPECT_EQ(trace().errors().size(), GetParam().errors);
}

INSTANTIATE_TEST_SUITE_P(Settings, PrivacyFromTheNotice,
                         ::testing::Values(NoticeCase{"Unset", "", kShipped, 0},
                                           NoticeCase{"Set", "https://help.example.org/privacy",
                                                      "https://help.example.org/privacy", 0},
                                           NoticeCase{"NotHttps", "ftp://help.example.org/privacy", kShipped,
                                                      1}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
