/*
 * Tells addresses with a scheme from pages shipped with the game, and writes text and paths in URL
 * form. openUrl hands its string unchanged to the one opener that setUrlOpener stored, or logs it
 * when there is none. shippedPage refuses addresses by the same scheme rule that isUrlScheme
 * applies, then checks the path part by part.
 */
#include "engine/platform/Url.h"

#include "engine/platform/Log.h"

#include <cctype>
#include <string_view>

namespace engine {
namespace {
UrlOpener& opener()
{
    // Built on first use, so it is ready even for a call made during static initialisation.
    static UrlOpener current;
    return current;
}

bool startsWithScheme(const std::string& link)
{
    const std::size_t colon = link.find(':');
    // A link that starts with the colon gives an empty scheme, which isUrlScheme refuses.
    return colon != std::string::npos && isUrlScheme(std::string_view(link).substr(0, colon));
}
} // namespace

bool isUrlScheme(std::string_view scheme)
{
    if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme[0])))
        return false;
    for (unsigned char c : scheme)
        if (c >= 0x80 || !(std::isalnum(c) || c == '+' || c == '-' || c == '.'))
            return false;
    return true;
}

void setUrlOpener(UrlOpener value)
{
    opener() = std::move(value);
}

void openUrl(const std::string& url)
{
    if (opener())
        opener()(url);
    else
        log::debug("no URL opener for " + url);
}

std::optional<std::string> shippedPage(const std::string& link)
{
    if (link.empty() || startsWithScheme(link) || link.front() == '/')
        return std::nullopt;
    // Percent, ? and # have meanings of their own in a URL, so a name holding one could be read as
    // a different path.
    for (unsigned char c : link)
        if (c >= 0x80 || !std::isprint(c) || c == '\\' || c == '%' || c == '?' || c == '#')
            return std::nullopt;
    std::string_view rest = link;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part.empty() || part == "." || part == "..")
            return std::nullopt;
        // For "a/b.html" the parts are "a", then "b.html"; with no slash left, rest becomes empty
        // and the loop ends.
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (slash != std::string_view::npos && rest.empty())
            return std::nullopt; // a trailing slash names a folder
    }
    return link;
}

std::string percentEncode(const std::string& text, const std::string& keep)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        const bool unreserved = c < 0x80 && (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~');
        if (unreserved || (c != 0 && keep.find(static_cast<char>(c)) != std::string::npos)) {
            out += static_cast<char>(c);
        } else {
            // High four bits first, then the low four: a space, 0x20, becomes %20.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string fileUrl(const std::filesystem::path& absolute)
{
    return "file://" + percentEncode(absolute.generic_string(), "/");
}

} // namespace engine
