/*
 * Turns game values into JSON messages for the host, handles the host's banner answer and keeps a
 * list of selector records. SendMessageWithParams wraps a name and its converted params in one
 * object, dumps it as text and sends it over the JVM channel, or over the installed one when there
 * is no JVM. HandleMessage acts on one name, returnFromBanner, which stores the banner height in
 * the settings and sends hideAd back. The records live in one unlocked static vector that the add
 * and remove methods change; message handling here does not read it.
 */
#include "game/bridge/NDKHelper.h"

#include "engine/base/Jansson.h"
#include "game/bridge/Detail.h"
#include "game/bridge/HostText.h"

#include "engine/platform/HostChannel.h"
#include "engine/platform/Log.h"
#include "engine/storage/SettingsStore.h"
#include "engine/view/View.h"
#include "game/settings/SettingsKeys.h"

#include <cassert>
#include <climits>
#include <string_view>

using engine::JanssonPtr;
using engine::JanssonText;

namespace {

std::vector<NDKCallbackNode>& registry()
{
    static std::vector<NDKCallbackNode> records;
    return records;
}

// The length is taken from Jansson, so NULs inside the text are kept. The view borrows from value
// and must not outlive it.
std::string_view stringOf(const json_t* value)
{
    return {json_string_value(value), json_string_length(value)};
}

// The view's vertical factor times the window height, truncated; 0 when that is not a number
// that fits (a broken view must not make the conversion undefined).
int sceneHeightPixels()
{
    const engine::View& view = engine::View::instance();
    const double pixels = static_cast<double>(view.getScaleY()) * view.getFrameSize().height;
    // Written as a negated test so that NaN, which fails both comparisons, also gives 0.
    if (!(pixels >= 0.0 && pixels < static_cast<double>(INT_MAX)))
        return 0;
    return static_cast<int>(pixels);
}

// "returnFromBanner": the host's banner height, as decimal text.
void bannerAnswered(json_t* params)
{
    json_t* bundleId = json_is_object(params) ? json_object_get(params, "bundleid") : nullptr;
    if (!bundleId)
        return;
    if (!json_is_string(bundleId)) {
        engine::log::error("host message \"returnFromBanner\": \"bundleid\" is not a string; ignored");
        return;
    }
    const std::string_view text = stringOf(bundleId);
    const std::optional<int> height = bridge::bannerHeightOf(text);
    if (!height) {
        // Quoted in part: the text may be up to the host text limit long.
        constexpr std::size_t kQuoted = 40;
        engine::log::error("host message \"returnFromBanner\": \"bundleid\" \"" +
                           std::string(text.substr(0, kQuoted)) + (text.size() > kQuoted ? "..." : "") +
                           "\" is not a banner height (a whole number of pixels, 0 to " +
                           std::to_string(bridge::kMaxBannerHeight) + "); ignored");
        return;
    }
    const int bannerHeight = *height;
    auto& settings = engine::SettingsStore::instance();
    // Both settings change only after the height has passed its check, so a bad answer leaves the
    // earlier ones in place.
    settings.setInt(keys::adData, bannerHeight);
    settings.setBool(keys::scaleY, true);

    const int sceneHeight = sceneHeightPixels();
    // The share of the scene left over: a banner of 150 in a scene of 1000 gives 0.85. A scene
    // height of 0 gives 1 instead of a division by zero. The result is only logged here.
    const float rest =
        sceneHeight > 0 ? 1.0f - static_cast<float>(bannerHeight) / static_cast<float>(sceneHeight) : 1.0f;
    engine::log::debugf("banner height: %d", bannerHeight);
    engine::log::debugf("scene height: %d", sceneHeight);
    engine::log::debugf("scene scale without banner: %f", static_cast<double>(rest));
    SendMessageWithParams("hideAd");
    engine::log::debug("banner answer handled");
}

template <class Match> void removeRecordsWhere(Match matches)
{
    auto& records = registry();
    for (std::size_t i = 0; i < records.size();) {
        if (matches(records[i]))
            NDKHelper::RemoveAtIndex(i); // the last record moved here: look at this place again
        else
            ++i;
    }
}

json_t* jsonFromString(const std::string& text)
{
    return json_stringn(text.data(), text.size()); // null when not valid UTF-8
}

} // namespace

void NDKHelper::AddSelector(const std::string& group, const std::string& name, NDKSelector selector,
                            engine::Node* target)
{
    registry().emplace_back(selector, name, group, target);
}

void NDKHelper::RemoveSelectorsInGroup(const std::string& group)
{
    removeRecordsWhere([&](const NDKCallbackNode& record) { return record.getGroup() == group; });
}

void NDKHelper::RemoveSelectorsOfTarget(const std::string& group, const engine::Node* target)
{
    removeRecordsWhere([&](const NDKCallbackNode& record) {
        return record.getGroup() == group && record.getTarget() == target;
    });
}

void NDKHelper::RemoveAtIndex(std::size_t index)
{
    auto& records = registry();
    assert(index < records.size());
    if (index >= records.size())
        return;
    // Fills the gap with the last record, so removal moves one record at most but does not keep
    // the order. The test avoids moving a record onto itself.
    if (index + 1 != records.size())
        records[index] = std::move(records.back());
    records.pop_back();
}

// The live vector, not a copy: adding or removing selectors can invalidate references and
// iterators into it.
const std::vector<NDKCallbackNode>& NDKHelper::GetSelectors()
{
    return registry();
}

// Gives the caller a new reference, or null for a string that is not valid UTF-8 and for types
// other than map, vector and string. Containers leave out members that convert to null, so a
// vector of "a", an unsupported value and "b" becomes ["a","b"] and later elements move up.
json_t* NDKHelper::GetJsonFromObject(const engine::Value& value)
{
    switch (value.type()) {
    case engine::Value::Type::Map: {
        json_t* object = json_object();
        for (const auto& [key, member] : value.asMap()) {
            if (json_t* converted = GetJsonFromObject(member))
                json_object_setn_new(object, key.data(), key.size(), converted); // drops it on a bad key
        }
        return object;
    }
    case engine::Value::Type::Vector: {
        json_t* array = json_array();
        for (const auto& element : value.asVector()) {
            if (json_t* converted = GetJsonFromObject(element))
                json_array_append_new(array, converted);
        }
        return array;
    }
    case engine::Value::Type::String:
        return jsonFromString(value.asString());
    default:
        return nullptr;
    }
}

// Both arguments are borrowed: nothing here releases them. A null name is ignored without a log
// line.
void NDKHelper::HandleMessage(json_t* name, json_t* params)
{
    if (!name)
        return;
    if (!json_is_string(name)) {
        engine::log::error("host message: \"calling_method_name\" is not a string; ignored");
        return;
    }
    engine::log::debug("in helper");
    if (stringOf(name) == "returnFromBanner")
        bannerAnswered(params);
}

void SendMessageWithParams(const std::string& name, const engine::Value& params)
{
    if (name.empty())
        return;
    JanssonPtr envelope(json_object());
    json_t* nameValue = jsonFromString(name);
    // json_object_set_new releases the value when it fails, also for a null object.
    if (!nameValue || json_object_set_new(envelope.get(), "calling_method_name", nameValue) != 0) {
        engine::log::error("host message name is not valid UTF-8; not sent");
        return;
    }
    // The key is left out altogether when params converts to null; otherwise the envelope takes
    // over the reference.
    if (json_t* converted = NDKHelper::GetJsonFromObject(params))
        json_object_set_new(envelope.get(), "calling_method_params", converted);

    const JanssonText text(
        json_dumps(envelope.get(), JSON_COMPACT | JSON_ENSURE_ASCII | JSON_PRESERVE_ORDER));
    if (!text)
        return;
    // Measuring up to the terminator loses nothing: Jansson writes a NUL inside a string as an
    // escape.
    const std::string_view message(text.get());
    engine::log::event("host-out " + std::string(message));

    engine::HostChannel* channel = bridge::detail::jvmChannel();
    if (!channel)
        channel = engine::hostChannel();
    if (channel)
        channel->send(message);
}
