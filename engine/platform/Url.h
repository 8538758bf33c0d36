#pragma once
// Opening a link outside the app (the store page). Hosts install the opener; without one the
// request is only logged.

#include <functional>
#include <string>

namespace engine {

using UrlOpener = std::function<void(const std::string& url)>;
void setUrlOpener(UrlOpener opener);
void openUrl(const std::string& url);

} // namespace engine
