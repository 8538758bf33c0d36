#pragma once
// The command-line options every host that plays the game takes the same way (where the assets
// and the settings live, the random seed, what the built-in host layer answers for a banner), and
// the reader of a host's whole command line: those options plus the host's own.

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace hosts {

struct HostOptions {
    std::filesystem::path assets;
    std::filesystem::path data;
    bool haveData = false; // --data was given
    std::uint64_t seed = 1;
    std::optional<int> bannerHeight;
};

// The usage text of the shared options, for a host's own usage line.
inline constexpr std::string_view kHostOptionsUsage =
    "[--assets DIR] [--data DIR] [--seed N] [--banner-height N|none]";

// A host declares its own options beside the shared ones, then reads argv once. Each value is
// checked as it is taken; a fault comes back as one line for the host's usage message.
class CommandLine {
public:
    // Takes an option's value: "" when taken, else why not ("--size takes WIDTHxHEIGHT").
    using Take = std::function<std::string(const std::string& value)>;

    explicit CommandLine(HostOptions& shared);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // An option with one value ("--seconds S"), checked by `take`.
    CommandLine& option(const std::string& name, Take take);
    // An option whose value is taken as it stands, into a string or a path ("--trace FILE").
    template <class Text> CommandLine& text(const std::string& name, Text& into)
    {
        return option(name, [&into](const std::string& value) {
            into = value;
            return std::string();
        });
    }
    // An option without one ("--strict-assets").
    CommandLine& flag(const std::string& name, bool& set);

    // "" when every word was taken, else the first fault: "--seed takes a whole number",
    // "--trace needs a value", "unknown option --x", "unexpected argument x".
    std::string read(int argc, const char* const* argv);
    // --help or -h was given.
    bool help() const { return help_; }

private:
    std::unique_ptr<CLI::App> app_;
    std::string fault_; // the first value refused
    bool help_ = false;
};

// Whole text as a number of type T, nothing left over.
template <class T> bool parseNumber(std::string_view text, T& out)
{
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

} // namespace hosts
