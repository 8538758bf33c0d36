#pragma once
// The privacy policy behind the privacy notice's "Read the privacy policy" and the parents'
// panel: the page that ships in the assets, or an address of the host's own. It is a setting,
// like the store link; besides the shipped page only a plain https address is ever opened.

#include <string>

struct PrivacyLink {
    // Relative to the asset folder: the host's URL opener finds it there.
    static constexpr const char* kShippedPage = "privacy/policy.html";

    // Empty: the shipped page.
    std::string address;

    // The address as set when it is an https URL with a host and nothing but URL characters
    // (spaces, quotes, control and non-ASCII bytes must come percent-encoded); the shipped page
    // when none is set; otherwise a clear error line and the shipped page.
    std::string url() const;

    // The setting the overlay and the panel use; hosts may change it before the menu opens.
    static PrivacyLink& current();
    // Opens current()'s page through the host's URL opener ("privacy-link URL" in the trace).
    static void open();
};
