#include "hosts/common/HostOptions.h"

#include "game/bridge/HostText.h"

#include <CLI/CLI.hpp>

namespace hosts {

CommandLine::CommandLine(HostOptions& shared) : app_(std::make_unique<CLI::App>())
{
    // Faults and help are the host's to word; a repeated option takes its last value, as a
    // script that appends "--seed 7" to a line expects.
    app_->set_help_flag();
    app_->allow_extras();
    app_->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    flag("--help,-h", help_);
    text("--assets", shared.assets);
    option("--data", [&shared](const std::string& value) {
        shared.data = value;
        shared.haveData = true;
        return std::string();
    });
    option("--seed", [&shared](const std::string& value) {
        return std::string(parseNumber(value, shared.seed) ? "" : "--seed takes a whole number");
    });
    option("--banner-height", [&shared](const std::string& value) {
        int height = 0;
        if (value == "none")
            shared.bannerHeight.reset();
        else if (parseNumber(value, height) && height >= 0 && height <= bridge::kMaxBannerHeight)
            shared.bannerHeight = height;
        else
            return std::string("--banner-height takes a whole number or none");
        return std::string();
    });
}

CommandLine::~CommandLine() = default;

CommandLine& CommandLine::option(const std::string& name, Take take)
{
    // Zero or one value, so that a missing one comes here, as an empty text, to be worded as
    // ours rather than the library's.
    app_->add_option(name,
                     [this, name, take = std::move(take)](const CLI::results_t& values) {
                         const std::string value = values.empty() ? std::string() : values.back();
                         std::string fault = value.empty() ? name + " needs a value" : take(value);
                         if (fault_.empty())
                             fault_ = std::move(fault);
                         return true;
                     })
        ->expected(0, 1)
        ->allow_extra_args(false);
    return *this;
}

CommandLine& CommandLine::flag(const std::string& name, bool& set)
{
    app_->add_flag(name, set);
    return *this;
}

std::string CommandLine::read(int argc, const char* const* argv)
{
    try {
        app_->parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return e.what();
    }
    if (!fault_.empty())
        return fault_;
    const std::vector<std::string> left = app_->remaining();
    if (left.empty())
        return "";
    return left[0].starts_with("-") ? "unknown option " + left[0] : "unexpected argument " + left[0];
}

} // namespace hosts
