#pragma once
// Opens the game's links on the desktop: an address as it is, a page shipped in the assets as a
// file: URL of its copy there. Linux hands it to the desktop's own opener, xdg-open, started
// directly with the link as its one argument (no shell, so nothing in a link is ever a command);
// elsewhere SDL opens it.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace desktop {

class LinkOpener {
public:
    // Starts `argv` (argv[0] looked up on PATH) and returns whether it started.
    using Starter = std::function<bool(const std::vector<std::string>& argv)>;

    explicit LinkOpener(std::filesystem::path assets, Starter start = {});
    // Opens `link`; false (with a log line) when it is refused or cannot be started.
    bool open(const std::string& link) const;
    // What is handed over for `link`: the address, the shipped page's file: URL, or "" when refused
    // (a page missing from the assets, a path that leaves them, a link that an opener would read as
    // one of its options).
    std::string resolve(const std::string& link) const;

private:
    std::filesystem::path assets_;
    Starter start_;
};

// posix_spawnp of argv with no shell; children that have ended are reaped on each call.
bool spawnDetached(const std::vector<std::string>& argv);

} // namespace desktop
