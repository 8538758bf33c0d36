#include "game/screens/StoreLink.h"

#include "engine/platform/Log.h"

#include <cctype>

namespace {
bool isUnreserved(unsigned char c)
{
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), ASCII only.
bool isValidScheme(const std::string& scheme)
{
    if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme[0])))
        return false;
    for (unsigned char c : scheme)
        if (c >= 0x80 || !(std::isalnum(c) || c == '+' || c == '-' || c == '.'))
            return false;
    return true;
}
} // namespace

std::string percentEncode(const std::string& text, const std::string& keep)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        // A zero byte is encoded whatever `keep` holds.
        if ((c < 0x80 && isUnreserved(c)) ||
            (c != 0 && keep.find(static_cast<char>(c)) != std::string::npos)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High four bits first, then the low four: ":" is 0x3A and gives "%3A".
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string StoreLink::url() const
{
    std::string usedScheme = scheme;
    if (!isValidScheme(usedScheme)) {
        // Taken from a fresh StoreLink, so the default scheme is written in one place only.
        usedScheme = StoreLink{}.scheme;
        engine::log::error("store link: scheme \"" + scheme + "\" is not a URL scheme; using \"" +
                           usedScheme + "\"");
    }
    // The path keeps its slashes; in the query "&" and "#" are encoded, so a publisher's name
    // cannot end it early.
    return usedScheme + "://" + percentEncode(path, "/") + "?q=" + percentEncode("pub:" + publisher);
}

StoreLink& StoreLink::current()
{
    static StoreLink link;
    return link;
}
