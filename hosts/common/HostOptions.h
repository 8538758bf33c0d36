#pragma once
// The command-line options every host that plays the game takes the same way: where the assets
// and the settings live, the random seed, and what the built-in host layer answers for a banner.

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace hosts {

struct HostOptions {
    std::filesystem::path assets;
    std::filesystem::path data;
    bool haveData = false; // --data was given
    std::uint64_t seed = 1;
    std::optional<int> bannerHeight;
};

// The usage text of the shared options, for a host's own usage line.
inline constexpr std::string_view kHostOptionsUsage = "[--assets DIR] [--data DIR] [--seed N] [--banner-height N|none]";

// A host's own option: `value` is null for the host's flags, which take none. Returns "" when
// taken, else why not ("--size takes WIDTHxHEIGHT", "unknown option --x").
using OwnOption = std::function<std::string(std::string_view name, const char* value)>;

// Walks the command line: the shared options go into `shared`, every other one to `own`.
// Returns the first error ("--seed takes a whole number", "--trace needs a value"), or "".
std::string readCommandLine(int argc, char** argv, HostOptions& shared,
                            std::initializer_list<std::string_view> flags, const OwnOption& own);

// Whole text as a number of type T, nothing left over.
template <class T>
bool parseNumber(std::string_view text, T& out)
{
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

} // namespace hosts
