/*
 * Checks a link, turns it into one target string and hands that to an outside program. open() asks
 * resolve() for the target, where an empty string means refused, then passes it to the starter, or
 * to SDL when there is no starter. On Linux the constructor fills an empty starter with
 * spawnDetached, so open() uses SDL only on other platforms.
 */
#include "hosts/desktop/LinkOpener.h"

#include "engine/platform/Log.h"
#include "engine/platform/Url.h"

#include <SDL.h>

#include <string_view>
#include <system_error>

#if defined(__linux__)
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace desktop {

namespace fs = std::filesystem;

LinkOpener::LinkOpener(fs::path assets, Starter start) : assets_(std::move(assets)), start_(std::move(start))
{
#if defined(__linux__)
    if (!start_)
        start_ = spawnDetached;
#endif
}

std::string LinkOpener::resolve(const std::string& link) const
{
    // Read as unsigned, UTF-8 bytes are 0x80 and up and pass; as negative chars they would count
    // as control characters.
    for (unsigned char c : link)
        if (c < 0x20 || c == 0x7F)
            return "";
    if (const auto page = engine::shippedPage(link)) {
        std::error_code ec;
        // weakly_canonical accepts a path whose end does not exist, so the regular-file test is
        // what refuses a missing page.
        const fs::path file = fs::weakly_canonical(fs::absolute(assets_ / *page, ec), ec);
        if (ec || !fs::is_regular_file(file, ec))
            return "";
        return engine::fileUrl(file);
    }
    // An address: it must start with its scheme, so that no opener takes it for an option.
    const std::size_t colon = link.find(':');
    if (colon == std::string::npos || !engine::isUrlScheme(std::string_view(link).substr(0, colon)))
        return "";
    return link;
}

bool LinkOpener::open(const std::string& link) const
{
    const std::string target = resolve(link);
    if (target.empty()) {
        engine::log::error("links: not opened, not an address or a page in the assets: " + link);
        return false;
    }
    if (start_) {
        if (start_({"xdg-open", target}))
            return true;
        engine::log::error("links: cannot start xdg-open for " + target);
        return false;
    }
    if (SDL_OpenURL(target.c_str()) != 0) {
        engine::log::error("links: cannot open " + target + ": " + SDL_GetError());
        return false;
    }
    return true;
}

bool spawnDetached(const std::vector<std::string>& argv)
{
#if defined(__linux__)
    // xdg-open may wait for the browser it started: its exit is collected on a later call.
    static std::vector<pid_t> started;
    // waitpid gives 0 while a child still runs; its pid or -1 means there is nothing left to wait
    // for.
    std::erase_if(started, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
    if (argv.empty())
        return false;
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    // posix_spawnp finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return false;
    started.push_back(pid);
    return true;
#else
    (void)argv;
    return false;
#endif
}

} // namespace desktop
