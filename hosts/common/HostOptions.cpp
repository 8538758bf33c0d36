/*
 * Splits a command line between the options every host shares and the host's own. The loop offers
 * each argument to the shared parser first and hands the host's callback only what that parser
 * does not recognise. Either way the index moves past a value that is consumed, and the first
 * error ends the walk, leaving the options stored before it in place.
 */
#include "hosts/common/HostOptions.h"

#include <algorithm>

namespace hosts {
namespace {

enum class OptionResult { NotShared, Taken, Bad };

// Takes the shared option at argv[i] with its value, advancing i past the value.
OptionResult takeHostOption(HostOptions& options, int argc, char** argv, int& i, std::string& error)
{
    const std::string_view arg = argv[i];
    if (arg != "--assets" && arg != "--data" && arg != "--seed" && arg != "--banner-height")
        return OptionResult::NotShared;
    if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return OptionResult::Bad;
    }
    // The value is taken as it stands, dashes and all: "--data --seed" makes "--seed" the folder.
    const std::string_view value = argv[++i];
    if (arg == "--assets") {
        options.assets = value;
    } else if (arg == "--data") {
        options.data = value;
        options.haveData = true;
    } else if (arg == "--seed") {
        if (!parseNumber(value, options.seed)) {
            error = "--seed takes a whole number";
            return OptionResult::Bad;
        }
    } else {
        int height = 0;
        if (value == "none") {
            options.bannerHeight.reset();
        } else if (parseNumber(value, height) && height >= 0) {
            options.bannerHeight = height;
        } else {
            error = "--banner-height takes a whole number or none";
            return OptionResult::Bad;
        }
    }
    return OptionResult::Taken;
}

} // namespace

std::string readCommandLine(int argc, char** argv, HostOptions& shared,
                            std::initializer_list<std::string_view> flags, const OwnOption& own)
{
    for (int i = 1; i < argc; ++i) {
        std::string error;
        switch (takeHostOption(shared, argc, argv, i, error)) {
        case OptionResult::Taken:
            continue;
        case OptionResult::Bad:
            return error;
        // This leaves only the switch, so the argument goes on to the host's callback below.
        case OptionResult::NotShared:
            break;
        }
        const std::string_view arg = argv[i];
        const bool flag = std::find(flags.begin(), flags.end(), arg) != flags.end();
        // As the last argument, "--size" gives "--size needs a value" and "foo" gives "unexpected
        // argument foo".
        if (!flag && i + 1 >= argc)
            return arg.starts_with("--") ? std::string(arg) + " needs a value" : "unexpected argument " + std::string(arg);
        error = own(arg, flag ? nullptr : argv[++i]);
        if (!error.empty())
            return error;
    }
    return {};
}

} // namespace hosts
