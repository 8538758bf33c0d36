/*
 * Builds the store link from the shared setting and opens it, swapping in the default scheme when
 * the set one is not valid.
 */
#include "game/screens/StoreLink.h"

#include "engine/platform/Log.h"
#include "engine/platform/Url.h"

std::string StoreLink::url() const
{
    std::string usedScheme = scheme;
    if (!engine::isUrlScheme(usedScheme)) {
        // A fresh StoreLink carries the member defaults, so the fallback here is "market" whatever
        // current() holds.
        usedScheme = StoreLink{}.scheme;
        engine::log::error("store link: scheme \"" + scheme + "\" is not a URL scheme; using \"" +
                           usedScheme + "\"");
    }
    return usedScheme + "://" + engine::percentEncode(path, "/") + "?q=" + engine::percentEncode("pub:" + publisher);
}

StoreLink& StoreLink::current()
{
    static StoreLink link;
    return link;
}

void StoreLink::open()
{
    const std::string link = current().url();
    engine::log::event("store-link " + link);
    engine::openUrl(link);
}
