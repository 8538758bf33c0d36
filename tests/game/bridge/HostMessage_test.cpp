// Messages from the host layer: the banner answer, and text that must be refused safely.

#include "BridgeFixture.h"

#include "game/bridge/HostBridge.h"
#include "game/bridge/HostText.h"

#include <climits>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using bridge::receiveFromHost;
using bridge::testing::bannerAnswer;
using bridge::testing::BridgeTest;
using bridge::testing::kHideAd;

struct BannerCase {
    const char* bundleId;
    int stored;
    friend void PrintTo(const BannerCase& c, std::ostream* os) { *os << '"' << c.bundleId << '"'; }
};

class BannerAnswerTest : public BridgeTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerAnswerTest, StoresTheHeightSetsScaleYAndAnswersHideAd)
{
    receiveFromHost(bannerAnswer(GetParam().bundleId));

    const auto& settings = engine::SettingsStore::instance();
    ASSERT_TRUE(settings.has("adData"));
    EXPECT_EQ(settings.getInt("adData", -12345), GetParam().stored);
    EXPECT_TRUE(settings.getBool("scaleY", false));
    EXPECT_EQ(host.sent, std::vector<std::string>{kHideAd});
    EXPECT_TRUE(log.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    DecimalText, BannerAnswerTest,
    ::testing::Values(BannerCase{"50", 50}, BannerCase{"abc", 0}, BannerCase{"", 0},
                      BannerCase{"  \\t\\n 42px", 42}, BannerCase{"+7", 7}, BannerCase{"-3", -3},
                      BannerCase{"- 5", 0}, BannerCase{"0x10", 0}, BannerCase{"12.9", 12},
                      BannerCase{"000000000000000000000000042", 42}, BannerCase{"2147483647", INT_MAX},
                      BannerCase{"2147483648", INT_MAX}, BannerCase{"99999999999999999999999", INT_MAX},
                      BannerCase{"-2147483648", INT_MIN}, BannerCase{"-2147483649", INT_MIN},
                      BannerCase{"-99999999999999999999999", INT_MIN},
                      // Only ASCII digits count; escaped and raw non-ASCII text both arrive as UTF-8.
                      BannerCase{"\\u0665\\u0660", 0}, BannerCase{"12\xE2\x82\xAC", 12},
                      BannerCase{"9\\uD83D\\uDE00", 9}));

TEST_F(BridgeTest, BannerAnswerTracesAndLogsInOrder)
{
    engine::View::instance().setFrameSize({1280, 1920}); // vertical factor 2
    const std::string answer = bannerAnswer("96");
    receiveFromHost(answer);

    EXPECT_EQ(log.eventsStartingWith("host-"),
              (std::vector<std::string>{"host-in " + answer, std::string("host-out ") + kHideAd}));
    // Three lines about the banner, then "hideAd" goes out, then the last line.
    EXPECT_EQ(log.debugs, (std::vector<std::string>{"in helper", "banner height: 96", "scene height: 3840",
                                                    "scene scale without banner: 0.975000",
                                                    "banner answer handled"}));
}

TEST_F(BridgeTest, BannerAnswerWithoutASceneHeightDoesNotDivideByZero)
{
    engine::View::instance().setFrameSize({640, 0});
    receiveFromHost(bannerAnswer("50"));
    ASSERT_EQ(log.debugs.size(), 5u);
    EXPECT_EQ(log.debugs[2], "scene height: 0");
    EXPECT_EQ(log.debugs[3], "scene scale without banner: 1.000000");
    EXPECT_EQ(host.sent, std::vector<std::string>{kHideAd});
}

TEST_F(BridgeTest, EveryAnswerIsStoredAndAnsweredOnce)
{
    receiveFromHost(bannerAnswer("50"));
    receiveFromHost(bannerAnswer("80"));
    EXPECT_EQ(engine::SettingsStore::instance().getInt("adData"), 80);
    EXPECT_EQ(host.sent, (std::vector<std::string>{kHideAd, kHideAd}));
}

// --- text that changes nothing ---------------------------------------------------------------

enum class Report { None, ParseError, ErrorLine };

struct RefusedCase {
    const char* what;
    std::string text;
    Report report;
    bool reachesHelper; // "in helper" is logged: it had a string name
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }
};

class RefusedMessageTest : public BridgeTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedMessageTest, ChangesNoSettingAndSendsNothing)
{
    const RefusedCase& c = GetParam();
    ::testing::internal::CaptureStderr();
    receiveFromHost(c.text);
    const std::string stderrText = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(settingsUntouched());
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(log.eventsStartingWith("host-in ").size(), 1u);
    if (c.report == Report::ParseError)
        EXPECT_TRUE(std::regex_match(stderrText, std::regex("error: on line [0-9]+: [^\n]+\n")))
            << stderrText;
    else
        EXPECT_EQ(stderrText, "");
    EXPECT_EQ(log.errors.size(), c.report == Report::ErrorLine ? 1u : 0u);
    EXPECT_EQ(!log.debugs.empty() && log.debugs[0] == "in helper", c.reachesHelper);
}

std::string nested(std::size_t depth)
{
    return R"({"calling_method_name":"returnFromBanner","calling_method_params":)" + std::string(depth, '[') +
           std::string(depth, ']') + "}";
}

// Valid JSON, padded with white space beyond the limit.
std::string huge()
{
    std::string text = bannerAnswer("50");
    text.insert(1, bridge::kMaxHostTextBytes, ' ');
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    HostText, RefusedMessageTest,
    ::testing::Values(
        RefusedCase{"another name",
                    R"({"calling_method_name":"other","calling_method_params":{"bundleid":"5"}})",
                    Report::None, true},
        RefusedCase{"near miss of the name",
                    R"({"calling_method_name":"returnFromBanner ","calling_method_params":{"bundleid":"5"}})",
                    Report::None, true},
        RefusedCase{"non-ASCII name", "{\"calling_method_name\":\"returnFromBanner\xC3\xA9\"}", Report::None,
                    true},
        RefusedCase{"no name", R"({"calling_method_params":{"bundleid":"5"}})", Report::None, false},
        RefusedCase{"name is a number",
                    R"({"calling_method_name":5,"calling_method_params":{"bundleid":"5"}})",
                    Report::ErrorLine, false},
        RefusedCase{"name is null", R"({"calling_method_name":null})", Report::ErrorLine, false},
        RefusedCase{"name is an object", R"({"calling_method_name":{"a":"returnFromBanner"}})",
                    Report::ErrorLine, false},
        RefusedCase{"banner answer without parameters", R"({"calling_method_name":"returnFromBanner"})",
                    Report::None, true},
        RefusedCase{"parameters are a string",
                    R"({"calling_method_name":"returnFromBanner","calling_method_params":"50"})",
                    Report::None, true},
        RefusedCase{"no bundleid",
                    R"({"calling_method_name":"returnFromBanner","calling_method_params":{"height":"50"}})",
                    Report::None, true},
        RefusedCase{"bundleid is a number",
                    R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":50}})",
                    Report::ErrorLine, true},
        RefusedCase{"bundleid is null",
                    R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":null}})",
                    Report::ErrorLine, true},
        RefusedCase{
            "bundleid is an array",
            R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":["50"]}})",
            Report::ErrorLine, true},
        RefusedCase{"envelope is an array", R"(["returnFromBanner",{"bundleid":"50"}])", Report::ErrorLine,
                    false},
        RefusedCase{"unparsable", "{", Report::ParseError, false},
        RefusedCase{"empty text", "", Report::ParseError, false},
        RefusedCase{"bare string", R"("returnFromBanner")", Report::ParseError, false},
        RefusedCase{"trailing text", bannerAnswer("50") + "x", Report::ParseError, false},
        RefusedCase{"invalid UTF-8", "{\"calling_method_name\":\"returnFromBanner\xFF\"}", Report::ParseError,
                    false},
        RefusedCase{"UTF-8 for a surrogate", "{\"calling_method_name\":\"\xED\xA0\x80\"}", Report::ParseError,
                    false},
        RefusedCase{"NUL after the envelope", bannerAnswer("50") + "\0"s, Report::ParseError, false},
        RefusedCase{"NUL inside a string", "{\"calling_method_name\":\"return\0FromBanner\"}"s,
                    Report::ParseError, false},
        RefusedCase{"escaped NUL", R"({"calling_method_name":"returnFromBanner\u0000"})", Report::ParseError,
                    false},
        RefusedCase{"lone surrogate escape", R"({"calling_method_name":"\uD800"})", Report::ParseError,
                    false},
        RefusedCase{"nesting past the parser's depth limit", nested(100000), Report::ParseError, false},
        RefusedCase{"text over the size limit", huge(), Report::ErrorLine, false}),
    bridge::testing::caseName<RefusedCase>);

TEST_F(BridgeTest, ParseErrorNamesTheLine)
{
    ::testing::internal::CaptureStderr();
    receiveFromHost("{\n\"calling_method_name\":\n  x}");
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(stderrText.starts_with("error: on line 3: ")) << stderrText;
}

TEST_F(BridgeTest, TraceKeepsEachHostTextOnOneLine)
{
    const std::string text = "{\n\t\"calling_method_name\":\"other\"\r\n}";
    receiveFromHost(text);
    EXPECT_EQ(log.eventsStartingWith("host-in "),
              std::vector<std::string>{"host-in {  \"calling_method_name\":\"other\"  }"});
}

TEST_F(BridgeTest, NestingWithinTheDepthLimitIsParsedAndIgnored)
{
    receiveFromHost(nested(1000));
    EXPECT_TRUE(settingsUntouched());
    EXPECT_EQ(log.debugs, std::vector<std::string>{"in helper"});
}

} // namespace
