#pragma once
// The link behind the main menu's "more" button: the store's search for the publisher's apps.
// Scheme, path and publisher are one setting; the link is built from it with every part encoded.

#include <string>

struct StoreLink {
    std::string scheme = "market";
    std::string path = "search";
    std::string publisher = "Pomo Varn";

    // scheme://path?q=pub%3A<publisher>, path and query percent-encoded (UTF-8 bytes, RFC 3986).
    // A scheme that is not a valid URL scheme is reported and the default one is used instead.
    std::string url() const;

    // The setting the main menu uses; hosts may change it before the menu opens.
    static StoreLink& current();
    // Opens current()'s link through the host's URL opener ("store-link URL" in the trace).
    static void open();
};

