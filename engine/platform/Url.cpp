/*
 * Keeps one process-wide link handler in a function-local static, built on first use, which
 * openUrl calls directly or, when empty, replaces by a debug line.
 */
#include "engine/platform/Url.h"

#include "engine/platform/Log.h"

namespace engine {
namespace {
UrlOpener& opener()
{
    static UrlOpener current;
    return current;
}
} // namespace

void setUrlOpener(UrlOpener value) { opener() = std::move(value); }

void openUrl(const std::string& url)
{
    if (opener())
        opener()(url);
    else
        log::debug("no URL opener for " + url);
}

} // namespace engine
