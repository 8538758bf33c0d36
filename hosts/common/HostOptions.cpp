#include "hosts/common/HostOptions.h"

namespace hosts {

OptionResult takeHostOption(HostOptions& options, int argc, char** argv, int& i, std::string& error)
{
    const std::string_view arg = argv[i];
    if (arg != "--assets" && arg != "--data" && arg != "--seed" && arg != "--banner-height")
        return OptionResult::NotShared;
    if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return OptionResult::Bad;
    }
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

} // namespace hosts
