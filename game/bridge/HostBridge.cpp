#include "game/bridge/HostBridge.h"

#include "game/bridge/Detail.h"
#include "game/bridge/HostText.h"
#include "engine/base/Jansson.h"
#include "game/bridge/NDKHelper.h"

#include "engine/platform/Log.h"

#include <string>

namespace bridge {
namespace {

using engine::JanssonPtr;
using engine::JanssonText;

// How much of a text too long to take still goes into the trace.
constexpr std::size_t kTracedPrefixBytes = 200;

// The trace holds one event a line: control bytes (only valid as white space outside JSON strings)
// are traced as spaces.
std::string traceable(std::string_view text)
{
    std::string line(text);
    for (char& c : line) {
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    }
    return line;
}

} // namespace

void detail::dropOversized(std::string_view start, std::size_t size, const char* unit)
{
    engine::log::event("host-in " + traceable(start) + "...");
    engine::log::error("host message of " + std::to_string(size) + " " + unit + " is over the limit of " +
                       std::to_string(kMaxHostTextBytes) + " bytes; dropped");
}

void receiveFromHost(std::string_view utf8)
{
    if (utf8.size() > kMaxHostTextBytes) {
        detail::dropOversized(utf8.substr(0, kTracedPrefixBytes), utf8.size(), "bytes");
        return;
    }
    engine::log::event("host-in " + traceable(utf8));

    // json_loadb reads exactly the bytes given: a NUL inside is an error, not the end.
    json_error_t error;
    JanssonPtr message(json_loadb(utf8.data(), utf8.size(), 0, &error));
    if (!message) {
        engine::log::error("host message is not JSON (on line " + std::to_string(error.line) + ": " + error.text +
                           "); dropped");
        return;
    }
    if (!json_is_object(message.get())) {
        engine::log::error("host message is not a JSON object; dropped");
        return;
    }
    NDKHelper::HandleMessage(json_object_get(message.get(), "calling_method_name"),
                             json_object_get(message.get(), "calling_method_params"));
}

BuiltInHostLayer::~BuiltInHostLayer()
{
    if (engine::hostChannel() == this)
        engine::setHostChannel(nullptr);
}

void BuiltInHostLayer::install()
{
    engine::setHostChannel(this);
}

bool BuiltInHostLayer::send(std::string_view text)
{
    JanssonPtr message(json_loadb(text.data(), text.size(), 0, nullptr));
    const char* name = json_string_value(json_object_get(message.get(), "calling_method_name"));
    if (!name || std::string_view(name) != "loadAdMobBanner" || !bannerHeight_)
        return true; // "hideAd" and anything else: taken, nothing to answer

    JanssonPtr params(json_pack("{s:s}", "bundleid", std::to_string(*bannerHeight_).c_str()));
    JanssonPtr answer(json_pack("{s:s,s:O}", "calling_method_name", "returnFromBanner", "calling_method_params",
                             params.get()));
    const JanssonText encoded(json_dumps(answer.get(), JSON_COMPACT | JSON_ENSURE_ASCII | JSON_PRESERVE_ORDER));
    if (encoded)
        answers_.emplace_back(encoded.get());
    return true;
}

void BuiltInHostLayer::pump()
{
    if (answers_.empty())
        return; // most frames: nothing to deliver, and nothing to allocate
    std::deque<std::string> due;
    due.swap(answers_);
    for (const std::string& answer : due)
        receiveFromHost(answer);
}

} // namespace bridge
