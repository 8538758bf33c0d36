// Messages from the host layer: the banner answer, and text that must be refused safely.

#include "BridgeFixture.h"

#include "game/bridge/HostBridge.h"
#include "game/bridge/HostText.h"

#include <regex>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using bridge::receiveFromHost;
using bridge::testing::bannerAnswer;
using bridge::testing::BridgeTest;
using bridge::testing::kHideAd;

// One height as the host writes it, and the number the settings must hold afterwards. GoogleTest
// finds PrintTo through the argument's type and uses it to show the case in its output.
struct BannerCase {
    const char* bundleId;
    int stored;
    friend void PrintTo(const BannerCase& c, std::ostream* os) { *os << '"' << c.bundleId << '"'; }
};

// Each case gets a new fixture, so no height stored by one case can make the next one pass.
class BannerAnswerTest : public BridgeTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerAnswerTest, StoresTheHeightSetsScaleYAndAnswersHideAd)
{
    receiveFromHost(bannerAnswer(GetParam().bundleId));

    const auto& settings = engine::SettingsStore::instance();
    ASSERT_TRUE(settings.has("adData"));
    // The fallback -12345 is no expected height, so a value that cannot be read as a number fails
    // the test, even in the case that expects 0.
    EXPECT_EQ(settings.getInt("adData", -12345), GetParam().stored);
    EXPECT_TRUE(settings.getBool("scaleY", false));
    // Exactly one hideAd goes out, and nothing else.
    EXPECT_EQ(host.sent, std::vector<std::string>{kHideAd});
    EXPECT_TRUE(log.errors.empty());
}

// 0 and 10000 are the two ends of the accepted range. The long run of zeros before 42 shows that
// the cap is on the value, not on the number of digits.
INSTANTIATE_TEST_SUITE_P(DecimalText, BannerAnswerTest,
                         ::testing::Values(BannerCase{"50", 50}, BannerCase{"0", 0}, BannerCase{"10000", 10000},
                                           BannerCase{"000000000000000000000000042", 42}));

// Anything but plain digits up to the cap is no height: one line, nothing stored, nothing sent
// (it was read as the C library reads a number: "50abc" gave 50, "1e400" gave 1, "-3" was kept).
class BadBannerHeightTest : public BridgeTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadBannerHeightTest, IsRefusedWithOneLine)
{
    receiveFromHost(bannerAnswer(GetParam()));
    // Neither key may be set, so the height has to be checked before the first setting is written.
    EXPECT_TRUE(settingsUntouched());
    EXPECT_TRUE(host.sent.empty());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("is not a banner height (a whole number of pixels, 0 to 10000); ignored"),
              std::string::npos)
        << log.errors[0];
}

// The texts are pasted into JSON, so the double backslashes arrive as JSON escapes and are decoded
// before the height is checked. 10001 is one past the cap and 2147483648 one past a 32-bit int;
// the longest numbers do not fit 64 bits either, so a reader that wraps around on overflow could
// end up with a value in range.
INSTANTIATE_TEST_SUITE_P(NotAHeight, BadBannerHeightTest,
                         ::testing::Values("abc", "", "  \\t\\n 42px", "42 ", "+7", "-3", "-0", "- 5", "0x10",
                                           "12.9", "50abc", "1e400", "1e2", "10001", "2147483648",
                                           "99999999999999999999999", "-99999999999999999999999",
                                           // Only ASCII digits count, escaped or raw.
                                           "\\u0665\\u0660", "12\xE2\x82\xAC", "9\\uD83D\\uDE00"));

TEST_F(BridgeTest, ARefusedHeightIsQuotedInPart)
{
    receiveFromHost(bannerAnswer(std::string(5000, '7')));
    ASSERT_EQ(log.errors.size(), 1u);
    // The refused height has 5000 digits, but the log line must stay under 200 characters: it
    // quotes the start, at least 40 digits here, and ends the quote with three dots.
    EXPECT_LT(log.errors[0].size(), 200u) << log.errors[0];
    EXPECT_NE(log.errors[0].find(std::string(40, '7') + "...\""), std::string::npos) << log.errors[0];
}

TEST_F(BridgeTest, BannerAnswerTracesAndLogsInOrder)
{
    // The expected numbers follow from this size: the frame height 1920 times the factor 2 gives
    // the scene height 3840, and a banner of 96 leaves (3840 - 96) / 3840 = 0.975 of it.
    engine::View::instance().setFrameSize({1280, 1920}); // vertical factor 2
    const std::string answer = bannerAnswer("96");
    receiveFromHost(answer);

    // The incoming text is traced before it is handled, so host-in stands ahead of the hideAd that
    // it causes.
    EXPECT_EQ(log.eventsStartingWith("host-"),
              (std::vector<std::string>{"host-in " + answer, std::string("host-out ") + kHideAd}));
    // Three lines about the banner, then "hideAd" goes out, then the last line.
    EXPECT_EQ(log.debugs, (std::vector<std::string>{"in helper", "banner height: 96", "scene height: 3840",
                                                    "scene scale without banner: 0.975000",
                                                    "banner answer handled"}));
}

TEST_F(BridgeTest, BannerAnswerWithoutASceneHeightDoesNotDivideByZero)
{
    // A frame height of 0 gives a scene height of 0, by which the banner's share cannot be
    // divided. The scale is then 1, and the answer is still handled to its end, hideAd included.
    engine::View::instance().setFrameSize({640, 0});
    receiveFromHost(bannerAnswer("50"));
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(log.debugs.size(), 5u);
    EXPECT_EQ(log.debugs[2], "scene height: 0");
    EXPECT_EQ(log.debugs[3], "scene scale without banner: 1.000000");
    EXPECT_EQ(host.sent, std::vector<std::string>{kHideAd});
}

TEST_F(BridgeTest, EveryAnswerIsStoredAndAnsweredOnce)
{
    receiveFromHost(bannerAnswer("50"));
    receiveFromHost(bannerAnswer("80"));
    // The later height replaces the earlier one, while the two equal hideAd messages both go out.
    EXPECT_EQ(engine::SettingsStore::instance().getInt("adData"), 80);
    EXPECT_EQ(host.sent, (std::vector<std::string>{kHideAd, kHideAd}));
}

// --- text that changes nothing ---------------------------------------------------------------

enum class Report { None, ParseError, ErrorLine };

// A text that must leave the settings and the host channel alone, with the traces it may leave in
// the log. The name in `what` also becomes the test's name.
struct RefusedCase {
    const char* what;
    std::string text;
    // None means no error line at all, ParseError the line for text refused as JSON, and ErrorLine
    // one error line whose wording is not checked here.
    Report report;
    bool reachesHelper; // "in helper" is logged: it had a string name
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }
};

// All the refused texts share one test body, so a new case needs only its row in the list below.
class RefusedMessageTest : public BridgeTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedMessageTest, ChangesNoSettingAndSendsNothing)
{
    const RefusedCase& c = GetParam();
    ::testing::internal::CaptureStderr();
    receiveFromHost(c.text);
    // This also ends the capture, so it comes before the checks, whose own output should not be
    // caught.
    const std::string stderrText = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(settingsUntouched());
    EXPECT_TRUE(host.sent.empty());
    // Refused text is traced too, once, whether it is empty, broken or too long.
    EXPECT_EQ(log.eventsStartingWith("host-in ").size(), 1u);
    // Through the log, which the host routes (the trace, a capture), never straight to stderr.
    EXPECT_EQ(stderrText, "");
    EXPECT_EQ(log.errors.size(), c.report == Report::None ? 0u : 1u);
    // The count above is an EXPECT and does not stop the test, so the list is checked again before
    // its first line is read.
    if (c.report == Report::ParseError && !log.errors.empty()) {
        EXPECT_TRUE(
            std::regex_match(log.errors[0], std::regex("host message is not JSON \\(on line [0-9]+: .+\\); dropped")))
            << log.errors[0];
    }
    // "in helper" must be the first debug line when the message had a string name, and must be
    // missing when it was refused earlier. An empty list counts as not reached.
    EXPECT_EQ(!log.debugs.empty() && log.debugs[0] == "in helper", c.reachesHelper);
}

// Builds a banner answer whose parameters are arrays inside arrays: nested(2) ends in [[]]}. The
// brackets balance, so the text is well formed at any depth and only the depth can get it refused.
std::string nested(std::size_t depth)
{
    return R"({"calling_method_name":"returnFromBanner","calling_method_params":)" + std::string(depth, '[') +
           std::string(depth, ']') + "}";
}

// Valid JSON, padded with white space beyond the limit.
std::string huge()
{
    // Without the padding this is a good answer that would store 50, so only its size can be the
    // reason for refusing it. The spaces alone fill the limit, and the answer's own characters
    // take the text past it.
    std::string text = bannerAnswer("50");
    text.insert(1, bridge::kMaxHostTextBytes, ' ');
    return text;
}

// The expected report shows how far a text gets: ParseError stops at the parser, ErrorLine without
// the helper at the size, envelope or name, and ErrorLine with the helper at a bundleid that is
// not a string. The s suffix on the NUL cases keeps the characters from the NUL on; a plain
// literal would be cut there, and a shorter text tested. caseName turns everything but letters and
// digits into underscores, so two descriptions that differ only in punctuation would give the same
// test name, which GoogleTest does not allow.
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
    receiveFromHost("{\n\"calling_method_name\":\n  x}");
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(log.errors[0].starts_with("host message is not JSON (on line 3: ")) << log.errors[0];
}

TEST_F(BridgeTest, TraceKeepsEachHostTextOnOneLine)
{
    // Each tab, line feed and carriage return becomes one space in the trace, so both pairs here
    // turn into two spaces. A raw line break would split the entry and spoil any reading of the
    // trace by lines.
    const std::string text = "{\n\t\"calling_method_name\":\"other\"\r\n}";
    receiveFromHost(text);
    EXPECT_EQ(log.eventsStartingWith("host-in "),
              std::vector<std::string>{"host-in {  \"calling_method_name\":\"other\"  }"});
}

TEST_F(BridgeTest, NestingWithinTheDepthLimitIsParsedAndIgnored)
{
    // The same shape at depth 100000 is refused by the parser; at 1000 it gets through to the
    // helper. The parameters are then an array with no bundleid to read, so nothing follows "in
    // helper".
    receiveFromHost(nested(1000));
    EXPECT_TRUE(settingsUntouched());
    EXPECT_EQ(log.debugs, std::vector<std::string>{"in helper"});
}

} // namespace
