#pragma once
// Opening a link outside the app. A link is either an address with a scheme ("https://...",
// "market://...") or a page that ships with the game, given relative to the asset folder
// ("privacy/policy.html"). Hosts install the opener and open a shipped page their own way (the
// desktop as a file: URL, a browser page in a new tab, the phone from its copy of the assets);
// without an opener the request is only logged.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using UrlOpener = std::function<void(const std::string& url)>;
void setUrlOpener(UrlOpener opener);
void openUrl(const std::string& url);

// RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), ASCII only.
bool isUrlScheme(std::string_view scheme);

// The page's path when `link` names a shipped page: no scheme, relative, no "." or ".." parts,
// no backslash, printable ASCII only. Nothing for an address, or for a path that could leave the
// asset folder.
std::optional<std::string> shippedPage(const std::string& link);

// Percent-encodes every byte except the unreserved characters (letters, digits, "-._~") and
// those in `keep` (RFC 3986, UTF-8 bytes as they are).
std::string percentEncode(const std::string& text, const std::string& keep = "");

// "file://" and the absolute path, every byte but unreserved ones and "/" percent-encoded.
std::string fileUrl(const std::filesystem::path& absolute);

} // namespace engine
