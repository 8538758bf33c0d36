#pragma once
// The command-line options every host that plays the game takes the same way: where the assets
// and the settings live, the random seed, and what the built-in host layer answers for a banner.

#include <charconv>
#include <cstdint>
#include <filesystem>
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

enum class OptionResult { NotShared, Taken, Bad };

// Takes the shared option at argv[i] with its value, advancing i past the value. On Bad, `error`
// says why ("--seed takes a whole number").
OptionResult takeHostOption(HostOptions& options, int argc, char** argv, int& i, std::string& error);

// Whole text as a number of type T, nothing left over.
template <class T>
bool parseNumber(std::string_view text, T& out)
{
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

} // namespace hosts
