#pragma once
// What the browser build's C++ library lacks of what the game uses: emscripten 3.1.6 comes with
// LLVM 14's libc++, which has no std::to_chars or std::from_chars for float and double (C++17)
// and no std::make_unique_for_overwrite or std::bit_cast (C++20). This header is included into every file of
// that build only (CMakeLists.txt); elsewhere the standard library's own are used. The functions are made on
// the C library's printf and strtod and give the same text and the same values as the standard library's:
// shortest round-trip text, in fixed or scientific form, whichever is shorter (fixed on a tie);
// tests/hosts/web/LibraryGaps_test.cpp compares them natively, value by value.

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <system_error>
#include <type_traits>

namespace library_gaps {

template <class F> F readBack(const char* text)
{
    if constexpr (std::is_same_v<F, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

// The shortest text that reads back as `value`.
template <class F> std::to_chars_result toChars(char* first, char* last, F value)
{
    std::string text;
    if (std::isnan(value)) {
        text = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-inf" : "inf";
    } else if (value == 0) {
        text = std::signbit(value) ? "-0" : "0";
    } else {
        // The fewest significant digits that read back the same: printf rounds correctly, so the
        // first precision that reads back gives the digits closest to the value.
        constexpr int kMaxDigits = std::is_same_v<F, float> ? 9 : 17;
        char scientific[64];
        for (int digits = 1; digits <= kMaxDigits; ++digits) {
            std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, double(value));
            if (readBack<F>(scientific) == value)
                break;
        }
        // "-d.ddde+XX": its digits and exponent.
        std::string digits;
        const char* p = scientific;
        const bool negative = *p == '-';
        if (negative)
            ++p;
        for (; *p != 'e'; ++p)
            if (*p != '.')
                digits += *p;
        const int exponent = std::atoi(p + 1);
        const int count = int(digits.size());

        std::string fixed;
        if (exponent >= 0) {
            // Its digits end before the point: a whole number, written with all its own digits
            // (as many as padding with zeros gives, and closer to it).
            if (count <= exponent + 1) {
                char whole[400];
                std::snprintf(whole, sizeof whole, "%.0f", std::fabs(double(value)));
                fixed = whole;
            } else
                fixed = digits.substr(0, std::size_t(exponent + 1)) + "." +
                        digits.substr(std::size_t(exponent + 1));
        } else {
            fixed = "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
        }
        std::string shortScientific = digits.substr(0, 1);
        if (count > 1)
            shortScientific += "." + digits.substr(1);
        char power[16];
        std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+',
                      exponent < 0 ? -exponent : exponent);
        shortScientific += power;
        text = (negative ? "-" : "") + (fixed.size() <= shortScientific.size() ? fixed : shortScientific);
    }
    if (std::ptrdiff_t(text.size()) > last - first)
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool startsWithWord(const char* p, const char* last, const char* word)
{
    const std::size_t n = std::strlen(word);
    if (std::size_t(last - p) < n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if ((p[i] | 0x20) != word[i])
            return false;
    return true;
}

// The longest number at `first` in the general format (no '+', no spaces, no hexadecimal).
template <class F> std::from_chars_result fromChars(const char* first, const char* last, F& value)
{
    const char* p = first;
    const bool negative = p < last && *p == '-';
    if (negative)
        ++p;
    if (startsWithWord(p, last, "inf")) {
        p += startsWithWord(p, last, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
        return {p, std::errc()};
    }
    if (startsWithWord(p, last, "nan")) {
        p += 3;
        if (p < last && *p == '(') {
            const char* q = p + 1;
            while (q < last && (isDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_'))
                ++q;
            if (q < last && *q == ')')
                p = q + 1;
        }
        value = negative ? -std::numeric_limits<F>::quiet_NaN() : std::numeric_limits<F>::quiet_NaN();
        return {p, std::errc()};
    }
    const char* digitsStart = p;
    while (p < last && isDigit(*p))
        ++p;
    bool any = p > digitsStart;
    if (p < last && *p == '.') {
        const char* fraction = ++p;
        while (p < last && isDigit(*p))
            ++p;
        any = any || p > fraction;
    }
    if (!any)
        return {first, std::errc::invalid_argument};
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < last && (*q == '+' || *q == '-'))
            ++q;
        if (q < last && isDigit(*q)) {
            while (q < last && isDigit(*q))
                ++q;
            p = q;
        }
    }
    const std::string text(first, p);
    errno = 0;
    const F parsed = readBack<F>(text.c_str());
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0))
        return {p, std::errc::result_out_of_range};
    value = parsed;
    return {p, std::errc()};
}

} // namespace library_gaps

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 16000
namespace std {
inline to_chars_result to_chars(char* first, char* last, float value)
{
    return library_gaps::toChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value)
{
    return library_gaps::toChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value)
{
    return library_gaps::fromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value)
{
    return library_gaps::fromChars(first, last, value);
}
template <class T>
requires is_unbounded_array_v<T> unique_ptr<T> make_unique_for_overwrite(size_t n)
{
    return unique_ptr<T>(new remove_extent_t<T>[n]);
}
template <class T>
requires(!is_array_v<T>) unique_ptr<T> make_unique_for_overwrite()
{
    return unique_ptr<T>(new T);
}
#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept
{
    return __builtin_bit_cast(To, from);
}
#endif
} // namespace std
#endif
