/*
 * Converts strings between UTF-16 and UTF-8 and reads a banner height from decimal text. Both
 * converters walk their input once, decode one code point at a time and append it in the other
 * encoding, putting U+FFFD where the input is malformed. Nothing is shared between calls.
 */
#include "game/bridge/HostText.h"

#include <climits>
#include <cstdint>

namespace bridge {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char32_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char32_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Past the BMP a pair is needed: U+1F600 less 0x10000 is 0xF600, whose top ten bits 0x3D give
// 0xD83D and low ten bits 0x200 give 0xDE00.
void appendUtf16(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

} // namespace

std::string utf16ToUtf8(std::u16string_view units)
{
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t u = units[i];
        // The bounds test comes before the look at the next unit, so a high surrogate at the very
        // end falls to the next branch as a lone one.
        if (isHighSurrogate(u) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (isHighSurrogate(u) || isLowSurrogate(u)) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view bytes)
{
    std::u16string out;
    // Enough for any input: no sequence yields more units than it has bytes.
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<std::uint8_t>(bytes[i]);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        // Length and the allowed range of the second byte (this is what rules out overlong forms,
        // surrogates and values past U+10FFFF).
        int length = 0;
        std::uint8_t low = 0x80, high = 0xBF;
        char32_t cp = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, cp = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;
            if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, cp = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F;
        } else {
            out += static_cast<char16_t>(kReplacement);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool complete = true;
        for (int k = 1; k < length; ++k, ++j) {
            const auto b = j < bytes.size() ? static_cast<std::uint8_t>(bytes[j]) : 0;
            if (j >= bytes.size() || b < low || b > high) {
                complete = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
            // The narrowed range applies to the second byte only; later ones may be any
            // continuation byte.
            low = 0x80, high = 0xBF;
        }
        if (complete)
            appendUtf16(out, cp);
        else
            out += static_cast<char16_t>(kReplacement);
        // j stops on the byte that failed, which is then read as a possible lead, so valid text
        // after a broken sequence survives: E2 82 41 gives U+FFFD and then A.
        i = j;
    }
    return out;
}

std::optional<int> bannerHeightOf(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit, so value never passes 100009 before the test and cannot
        // overflow, however long the text. Leading zeros pass: 0050 gives 50.
        if (value > kMaxBannerHeight)
            return std::nullopt;
    }
    return value;
}

} // namespace bridge
