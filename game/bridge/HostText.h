#pragma once
// Text helpers for what crosses the host boundary: the JVM hands strings over as UTF-16, the
// bridge works in UTF-8, and the banner height arrives as decimal text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace bridge {

// The longest host text the bridge takes (UTF-8 bytes); real messages are well under 1 KiB.
inline constexpr std::size_t kMaxHostTextBytes = std::size_t{1} << 20;

// UTF-16 code units to UTF-8. Surrogate pairs become one code point; a lone surrogate becomes
// U+FFFD. Never fails.
std::string utf16ToUtf8(std::u16string_view units);

// UTF-8 to UTF-16. Each maximal ill-formed subsequence (overlong forms, encoded surrogates, values
// past U+10FFFF, truncated sequences, stray bytes) becomes one U+FFFD. Never fails.
std::u16string utf8ToUtf16(std::string_view bytes);

// The tallest banner taken, in pixels: taller than any phone's screen.
inline constexpr int kMaxBannerHeight = 10000;

// A banner height as the host writes it: decimal digits only, 0 to kMaxBannerHeight. Anything else
// (a sign, white space, a unit, a fraction, an exponent, more than that) is no height at all.
std::optional<int> bannerHeightOf(std::string_view text);

} // namespace bridge
