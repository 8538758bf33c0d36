/*
 * Decides which privacy page to open and hands it to the platform's URL opener. open() takes the
 * shared setting and asks url() for the link; url() runs the address through whyNotHttps(), which
 * gives the reason for a refusal or null when it passes. A refused address is made printable for
 * the log and replaced by the shipped page.
 */
#include "game/screens/PrivacyLink.h"

#include "engine/platform/Log.h"
#include "engine/platform/Url.h"

#include <cctype>
#include <string_view>

namespace {
bool isHex(char c)
{
    // The cast matters: a negative char passed to the cctype functions is undefined behaviour.
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Characters RFC 3986 allows after the host, unescaped: unreserved, sub-delims, ":@/?#" and
// a percent sign that starts an escape.
bool isUrlCharacter(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // A space counts as printable, so it gets past this test and is refused by the list below.
    if (u >= 0x80 || !std::isprint(u))
        return false;
    return std::isalnum(u) || std::string_view("-._~!$&'()*+,;=:@/?#%").find(c) != std::string_view::npos;
}

// "https://HOST[:PORT][/...]" with a host of letters, digits, dots and hyphens.
const char* whyNotHttps(const std::string& address)
{
    constexpr std::string_view scheme = "https://";
    if (address.size() < scheme.size())
        return "it is not an https address";
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i])
            return "it is not an https address";

    std::size_t at = scheme.size();
    const std::size_t hostStart = at;
    while (at < address.size() && (std::isalnum(static_cast<unsigned char>(address[at])) ||
                                   address[at] == '.' || address[at] == '-'))
        ++at;
    if (at == hostStart)
        return "it has no host";
    if (at < address.size() && address[at] == ':') {
        const std::size_t portStart = ++at;
        while (at < address.size() && std::isdigit(static_cast<unsigned char>(address[at])))
            ++at;
        if (at == portStart)
            return "its port is not a number";
    }
    if (at < address.size() && address[at] != '/' && address[at] != '?' && address[at] != '#')
        return "its host holds a character a host cannot have";

    for (std::size_t i = at; i < address.size(); ++i) {
        if (!isUrlCharacter(address[i]))
            return "it holds a character that must be percent-encoded";
        // Both digits must lie inside the text: a closing "%4" is refused, while in a closing
        // "%41" i + 2 is the last index and passes.
        if (address[i] == '%' &&
            (i + 2 >= address.size() || !isHex(address[i + 1]) || !isHex(address[i + 2])))
            return "a percent sign starts no escape";
    }
    return nullptr;
}

// The address as it may stand in a log line: one line, printable, whatever the setting held.
std::string printable(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80 && std::isprint(u)) {
            out += c;
        } else {
            // Writes the byte as two hex digits, high half first: a newline, 0x0A, becomes "%0A",
            // so it cannot break the log line.
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        }
    }
    return out;
}
} // namespace

std::string PrivacyLink::url() const
{
    if (address.empty())
        return kShippedPage;
    if (const char* reason = whyNotHttps(address)) {
        engine::log::error("privacy link: \"" + printable(address) + "\" is not used, " + reason +
                           "; using the shipped page \"" + kShippedPage + "\"");
        return kShippedPage;
    }
    return address;
}

void PrivacyLink::open()
{
    // Worked out afresh at each opening, so a changed address counts from the next call, and a
    // refused one is logged each time.
    const std::string link = current().url();
    engine::log::event("privacy-link " + link);
    engine::openUrl(link);
}

PrivacyLink& PrivacyLink::current()
{
    static PrivacyLink link;
    return link;
}
