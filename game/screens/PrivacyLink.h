#pragma once
// The address behind the privacy notice's "Read the privacy policy": the publisher's privacy
// page. It is a setting, like the store link; only a plain https address is ever opened.

#include <string>

struct PrivacyLink {
    static constexpr const char* kDefaultAddress = "https://pomovarn.example/privacy";

    std::string address = kDefaultAddress;

    // The address as set when it is an https URL with a host and nothing but URL characters
    // (spaces, quotes, control and non-ASCII bytes must come percent-encoded); otherwise a clear
    // error line and the default address.
    std::string url() const;

    // The setting the overlay uses; hosts may change it before the menu opens.
    static PrivacyLink& current();
};
