// libFuzzer target for text from the host layer. Each input goes in twice: as UTF-8 (the runner's
// and the built-in host layer's path) and, read as UTF-16 code units, the way the JVM's entry takes
// it. Besides not crashing, the bridge must keep its promises on any input:
//  - at most one "hideAd" per message, and one exactly when "adData" was stored;
//  - a banner height is plain digits up to the cap, and nothing else is one;
//  - UTF-16 -> UTF-8 -> UTF-16 gives back the units, lone surrogates replaced.
// An input that starts with kLongMark is grown to the edge of the host text limit instead (the
// fuzzer's own inputs stay small): the message after the mark's length byte, padded with spaces to
// 1 byte under the limit, the limit, or 1 or 2 bytes over it. Up to the limit it must mean what the message
// alone means; past it, it is dropped whole.

#include "game/bridge/HostBridge.h"
#include "game/bridge/HostText.h"

#include "engine/platform/HostChannel.h"
#include "engine/platform/Log.h"
#include "engine/storage/SettingsStore.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <cstring>
#include <string>
#include <string_view>

namespace {

class QuietSink final : public engine::log::Sink {
public:
    void debug(std::string_view) override {}
    void error(std::string_view) override {}
    void event(std::string_view) override {}
    void missing(std::string_view) override {}
};

class CountingChannel final : public engine::HostChannel {
public:
    bool send(std::string_view text) override
    {
        if (text == R"({"calling_method_name":"hideAd"})")
            ++hideAds;
        else
            ++others;
        return true;
    }
    int hideAds = 0;
    int others = 0;
};

QuietSink quiet;
CountingChannel channel;

[[noreturn]] void broken(const char* promise)
{
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

void deliver(std::string_view utf8)
{
    auto& settings = engine::SettingsStore::instance();
    settings.close(); // in memory, empty
    channel.hideAds = channel.others = 0;
    bridge::receiveFromHost(utf8);
    if (channel.hideAds > 1 || channel.others != 0)
        broken("one message gets at most one answer, and only \"hideAd\"");
    if ((channel.hideAds == 1) != settings.has("adData"))
        broken("\"hideAd\" is sent exactly when \"adData\" is stored");
}

// A banner height is all ASCII digits, at most the cap: the same verdict by another road.
void checkBannerHeight(std::string_view text)
{
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    const std::string_view significant = text.substr(std::min(text.find_first_not_of('0'), text.size()));
    const int value = digits && significant.size() < 6 && !significant.empty() ? std::stoi(std::string(significant)) : 0;
    const bool small = significant.size() < 6 && value <= bridge::kMaxBannerHeight;
    const std::optional<int> height = bridge::bannerHeightOf(text);
    if (height.has_value() != (digits && small))
        broken("a banner height is digits only, up to the cap");
    if (height && *height != value)
        broken("a banner height is the number its digits say");
}

void checkUtf16RoundTrip(std::u16string_view units)
{
    const std::u16string back = bridge::utf8ToUtf16(bridge::utf16ToUtf8(units));
    std::u16string expected(units);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const char16_t u = expected[i];
        const bool high = u >= 0xD800 && u <= 0xDBFF;
        if (high && i + 1 < expected.size() && expected[i + 1] >= 0xDC00 && expected[i + 1] <= 0xDFFF)
            ++i; // a pair stays
        else if (u >= 0xD800 && u <= 0xDFFF)
            expected[i] = 0xFFFD;
    }
    if (back != expected)
        broken("UTF-16 survives the trip through UTF-8");
}

constexpr std::string_view kLongMark = "\xff" "long";

void deliverLong(std::string_view message, unsigned char lengthByte)
{
    deliver(message);
    const int hideAds = channel.hideAds;
    const bool stored = engine::SettingsStore::instance().has("adData");

    std::string text(message);
    text.resize(bridge::kMaxHostTextBytes - 1 + lengthByte % 4, ' ');
    deliver(text);
    if (text.size() <= bridge::kMaxHostTextBytes &&
        (channel.hideAds != hideAds || engine::SettingsStore::instance().has("adData") != stored))
        broken("a message padded with spaces up to the limit means what it meant");
    if (text.size() > bridge::kMaxHostTextBytes && (channel.hideAds != 0 || engine::SettingsStore::instance().has("adData")))
        broken("a message over the limit is dropped whole");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::log::setSink(&quiet);
    engine::setHostChannel(&channel);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.starts_with(kLongMark) && bytes.size() > kLongMark.size()) {
        const std::string_view message = bytes.substr(kLongMark.size() + 1);
        if (message.size() < bridge::kMaxHostTextBytes - 2)
            deliverLong(message, static_cast<unsigned char>(bytes[kLongMark.size()]));
        return 0;
    }
    deliver(bytes);
    checkBannerHeight(bytes);

    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    checkUtf16RoundTrip(units);
    deliver(bridge::utf16ToUtf8(units));
    return 0;
}
