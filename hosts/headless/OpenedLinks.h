#pragma once
// What the runner traces for a link the game opens (it opens nothing itself): "opened page PATH"
// for a page that ships with the game, which must be in the asset folder (reported missing when
// it is not), or "opened address URL". The browser's page traces the same, then opens it.

#include <filesystem>
#include <string>

namespace headless {

void traceOpenedLink(const std::filesystem::path& assets, const std::string& url);

} // namespace headless
