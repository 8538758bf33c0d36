// The browser build's stand-ins for what its C++ library lacks (cmake/web/LibraryGaps.h) must
// give what the standard library gives here, text for text and value for value: the trace shows
// volumes and settings written with them, and scripts and files are read with them.

#include "cmake/web/LibraryGaps.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// The expected side of the text comparisons. Without a format, to_chars gives the shortest text
// that reads back to the same value, fixed or scientific, whichever is shorter: 100 is "100", but
// 100000 becomes "1e+05". For a double that is at most 24 characters, so the buffer cannot run out
// and the error code needs no check.
template <class F> std::string standardText(F value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

template <class F> std::string gapText(F value)
{
    char buffer[64];
    const auto result = library_gaps::toChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(buffer, result.ptr);
}

template <class F> std::vector<F> notableValues()
{
    std::vector<F> values = {0,
                             F(-0.0),
                             1,
                             -1,
                             F(0.5),
                             F(0.1),
                             F(0.2),
                             F(0.3),
                             F(1e5),
                             F(1e-4),
                             F(1e-5),
                             F(123456),
                             F(1234567),
                             F(1e21),
                             F(1e22),
                             F(9.5),
                             F(100),
                             F(1e16),
                             F(0.001),
                             F(2.5e-3),
                             F(33.333),
                             F(1e-7),
                             F(7e22),
                             std::numeric_limits<F>::max(),
                             std::numeric_limits<F>::min(),
                             std::numeric_limits<F>::denorm_min(),
                             std::numeric_limits<F>::lowest(),
                             std::numeric_limits<F>::infinity(),
                             -std::numeric_limits<F>::infinity()};
    // For float, 1e-39 and 1e-40 lie below the smallest normal value, about 1.18e-38, so the low
    // end of this loop adds subnormals.
    for (int e = -40; e <= 40; ++e)
        values.push_back(F(std::pow(10.0, e)));
    return values;
}

TEST(LibraryGaps, FloatsAreWrittenAsTheStandardLibraryWritesThem)
{
    for (const float value : notableValues<float>())
        EXPECT_EQ(gapText(value), standardText(value)) << value;
    std::mt19937 random(7);
    for (int i = 0; i < 100000; ++i) {
        // Random bit patterns, unlike random magnitudes, spread the values evenly over signs and
        // exponents, so tiny, huge and subnormal numbers all turn up.
        const float value = std::bit_cast<float>(std::uint32_t(random()));
        if (!std::isnan(value)) {
            // ASSERT stops at the first mismatch instead of reporting thousands, and the bits in
            // the message identify the value exactly where a printed decimal would be rounded.
            ASSERT_EQ(gapText(value), standardText(value)) << std::bit_cast<std::uint32_t>(value);
        }
    }
    // What the game writes most: volumes, and steps of a tenth.
    for (int i = -2000; i <= 2000; ++i)
        ASSERT_EQ(gapText(float(i) / 1000), standardText(float(i) / 1000)) << i;
}

TEST(LibraryGaps, DoublesAreWrittenAsTheStandardLibraryWritesThem)
{
    for (const double value : notableValues<double>())
        EXPECT_EQ(gapText(value), standardText(value)) << value;
    std::mt19937_64 random(7);
    for (int i = 0; i < 50000; ++i) {
        const double value = std::bit_cast<double>(std::uint64_t(random()));
        if (!std::isnan(value)) {
            ASSERT_EQ(gapText(value), standardText(value)) << std::bit_cast<std::uint64_t>(value);
        }
    }
}

TEST(LibraryGaps, TooLittleRoomIsSaid)
{
    char buffer[3];
    // The text "0.125" needs five characters and three fit.
    EXPECT_EQ(library_gaps::toChars(buffer, buffer + sizeof buffer, 0.125f).ec, std::errc::value_too_large);
}

// An unsigned integer as wide as F, since bit_cast compiles only between types of equal size.
template <class F> using Bits = std::conditional_t<sizeof(F) == 4, std::uint32_t, std::uint64_t>;

template <class F> void expectReadAsTheStandardLibraryReads(const std::string& text)
{
    // Both start from 42 because from_chars leaves its target alone when it fails. For "" or "-"
    // the two must still hold 42, which catches a fromChars that writes a value along with an
    // error.
    F standard = F(42), gap = F(42);
    const auto s = std::from_chars(text.data(), text.data() + text.size(), standard);
    const auto g = library_gaps::fromChars(text.data(), text.data() + text.size(), gap);
    EXPECT_EQ(g.ec, s.ec) << text;
    // Where the reading stops matters as much as the value: "12abc" ends at offset 2, and "2.5e"
    // at 3, since an exponent without digits is not part of the number.
    EXPECT_EQ(g.ptr - text.data(), s.ptr - text.data()) << text;
    if (std::isnan(standard)) {
        EXPECT_TRUE(std::isnan(gap)) << text;
    } else {
        // Comparing bits tells -0 from 0, which == would call equal.
        EXPECT_EQ(std::bit_cast<Bits<F>>(gap), std::bit_cast<Bits<F>>(standard)) << text;
    }
}

TEST(LibraryGaps, NumbersAreReadAsTheStandardLibraryReadsThem)
{
    // Some of these sit on rounding edges. The 39-digit number is exactly halfway between the
    // largest float and 2^128, so it overflows as a float but not as a double; 1e-45 rounds up to
    // the smallest float subnormal, while 1e-46 is too small for one.
    const std::vector<std::string> texts = {
        "0",
        "-0",
        "1",
        "1.5",
        "-2.25",
        ".5",
        "5.",
        "1e3",
        "1E3",
        "1e+3",
        "1e-3",
        "2.5e",
        "2.5e+",
        "3e-x",
        "12abc",
        "+1",
        " 1",
        "",
        "-",
        ".",
        "e5",
        "0x1p3",
        "0x10",
        "inf",
        "-inf",
        "INF",
        "infinity",
        "Infinity",
        "infin",
        "nan",
        "-nan",
        "NaN",
        "nan(123)",
        "nan(",
        "nan(1",
        "1e400",
        "-1e400",
        "1e-400",
        "1e-320",
        "1e-45",
        "1e-46",
        "3.4028236e38",
        "3.4e38",
        "340282356779733661637539395458142568448",
        "0.1000000000000000055511151231257827",
        "123456789012345678901234567890",
        "1..2",
        "--1",
        "1-",
        "9.5",
        "0.333333333333333333333333333333",
        "4.9406564584124654e-324",
        "2.2250738585072011e-308",
    };
    for (const std::string& text : texts) {
        expectReadAsTheStandardLibraryReads<float>(text);
        expectReadAsTheStandardLibraryReads<double>(text);
    }
    // Every float the game might write reads back to itself.
    std::mt19937 random(11);
    for (int i = 0; i < 20000; ++i) {
        const float value = std::bit_cast<float>(std::uint32_t(random()));
        if (!std::isnan(value)) {
            // The standard's text reads back to the value it was written from, so agreeing with
            // the standard reader here means getting that very float back.
            expectReadAsTheStandardLibraryReads<float>(standardText(value));
        }
    }
}

} // namespace
