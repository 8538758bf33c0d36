// UTF-16 from the JVM to UTF-8 and back.

#include "BridgeFixture.h"

#include "game/bridge/HostText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Two tables of exact inputs and outputs drive the converters, one in each direction, and a
// closing loop feeds the output of one into the other. A broken sequence is not an error: it turns
// into U+FFFD and the text around it has to survive. The tables settle how many replacements each
// kind of damage yields.
struct Utf16Case {
    const char* what;
    std::u16string units;
    std::string utf8;
    friend void PrintTo(const Utf16Case& c, std::ostream* os) { *os << c.what; }
};

class Utf16ToUtf8Test : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16ToUtf8Test, Converts)
{
    EXPECT_EQ(bridge::utf16ToUtf8(GetParam().units), GetParam().utf8);
}

const std::string kReplacement = "\xEF\xBF\xBD";

INSTANTIATE_TEST_SUITE_P(
    Jvm, Utf16ToUtf8Test,
    ::testing::Values(
        Utf16Case{"ASCII", u"{\"a\":1}", "{\"a\":1}"}, Utf16Case{"empty", u"", ""},
        Utf16Case{"two bytes", u"\u00E9", "\xC3\xA9"}, Utf16Case{"three bytes", u"\u20AC", "\xE2\x82\xAC"},
        Utf16Case{"last of the BMP", u"\uFFFF", "\xEF\xBF\xBF"},
        Utf16Case{"surrogate pair", {0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
        Utf16Case{"highest code point", {0xDBFF, 0xDFFF}, "\xF4\x8F\xBF\xBF"},
        Utf16Case{"NUL stays a character", std::u16string(1, u'\0') + u"a", std::string(1, '\0') + "a"},
        Utf16Case{"lone high surrogate at the end", {u'a', 0xD800}, "a" + kReplacement},
        Utf16Case{"lone low surrogate", {0xDC00, u'b'}, kReplacement + "b"},
        Utf16Case{"high surrogate before a letter", {0xD800, u'A'}, kReplacement + "A"},
        Utf16Case{"pair in the wrong order", {0xDE00, 0xD83D}, kReplacement + kReplacement},
        Utf16Case{"two highs then a low", {0xD800, 0xD83D, 0xDE00}, kReplacement + "\xF0\x9F\x98\x80"}),
    bridge::testing::caseName<Utf16Case>);

struct Utf8Case {
    const char* what;
    std::string utf8;
    std::u16string units;
    friend void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.what; }
};

class Utf8ToUtf16Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16Test, Converts)
{
    EXPECT_EQ(bridge::utf8ToUtf16(GetParam().utf8), GetParam().units);
}

constexpr char16_t R = 0xFFFD;

// The number of R depends on whether the bytes could still have begun a valid character. E2 82
// could, so both share one R; E0 80, ED A0 and F4 90 could not, so the lead and each byte after it
// get their own. A letter placed right after a \x escape must not be a hex digit, or the escape
// would swallow it.
INSTANTIATE_TEST_SUITE_P(Jvm, Utf8ToUtf16Test,
                         ::testing::Values(Utf8Case{"ASCII", "hideAd", u"hideAd"},
                                           Utf8Case{"two bytes", "\xC3\xA9", u"\u00E9"},
                                           Utf8Case{"four bytes", "\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
                                           Utf8Case{"stray continuation byte", "a\x80z", {u'a', R, u'z'}},
                                           Utf8Case{"overlong slash", "\xC0\xAF", {R, R}},
                                           Utf8Case{"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
                                           Utf8Case{"encoded surrogate", "\xED\xA0\x80", {R, R, R}},
                                           Utf8Case{"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
                                           Utf8Case{"truncated at the end", "a\xE2\x82", {u'a', R}},
                                           Utf8Case{"truncated before ASCII", "\xE2\x82z", {R, u'z'}},
                                           Utf8Case{"invalid lead bytes", "\xF8\xFF", {R, R}}),
                         bridge::testing::caseName<Utf8Case>);

TEST(HostTextTest, EveryUnitSequenceSurvivesTheRoundTripExceptLoneSurrogates)
{
    // All pairs of interesting units: anything that is not a lone surrogate must come back intact.
    const char16_t interesting[] = {0x0000, 0x0041, 0x007F, 0x0080, 0x07FF, 0x0800, 0xD7FF,
                                    0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFFFD, 0xFFFF};
    // The values sit on both sides of the points where UTF-8 needs another byte (7F/80, 7FF/800)
    // and of the surrogate range.
    for (char16_t a : interesting) {
        for (char16_t b : interesting) {
            const std::u16string units{a, b};
            const std::u16string back = bridge::utf8ToUtf16(bridge::utf16ToUtf8(units));
            const bool aHigh = a >= 0xD800 && a <= 0xDBFF, bLow = b >= 0xDC00 && b <= 0xDFFF;
            const bool pair = aHigh && bLow;
            const auto lone = [](char16_t u) { return u >= 0xD800 && u <= 0xDFFF; };
            // Order matters: D800 DC00 is a pair, DC00 D800 gives two R. The lambda is true for
            // any surrogate, so it may be asked only once a pair is ruled out.
            std::u16string expected = pair ? units : std::u16string{lone(a) ? R : a, lone(b) ? R : b};
            EXPECT_EQ(back, expected) << std::hex << int(a) << " " << int(b);
        }
    }
}

} // namespace
