/*
 * Traces a link as a page or an address; a page whose file is absent still gets its event, after
 * the report.
 */
#include "hosts/headless/OpenedLinks.h"

#include "engine/platform/Log.h"
#include "engine/platform/Url.h"

namespace headless {

void traceOpenedLink(const std::filesystem::path& assets, const std::string& url)
{
    if (const auto page = engine::shippedPage(url)) {
        std::error_code missing;
        // With an error code passed, a failed lookup returns false instead of throwing, so it
        // counts as missing.
        if (!std::filesystem::is_regular_file(assets / *page, missing))
            engine::log::missing(*page);
        engine::log::event("opened page " + *page);
    } else {
        engine::log::event("opened address " + url);
    }
}

} // namespace headless
