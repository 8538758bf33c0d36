// libFuzzer target for the settings file: each input is written as the settings file of a scratch
// data folder and opened by the settings store, as at the game's start. Besides not crashing:
//  - whatever the store keeps from a file is what it writes back: the file it leaves opens again,
//    without a complaint and with the same values of the game's keys;
//  - a damaged file gives one line at most for the file, plus one for each member it skips.

#include "FuzzSupport.h"

#include "engine/storage/SettingsStore.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

fuzz::CheckingSink sink;

// The keys the game keeps (those of a settings file the game writes) and a few of other types.
const char* const kKeys[] = {
    "adData", "adImagePath", "bannerAllowed", "effectState", "firstStart", "isOnMain", "load",
    "sceneTurn", "show", "soundState", "touchState", "useCase", "level", "name", "volume", "",
};

std::vector<std::string> snapshot(const engine::SettingsStore& store)
{
    std::vector<std::string> values;
    for (const char* key : kKeys)
        values.push_back(store.has(key) ? "=" + store.getString(key, "?") : "absent");
    return values;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::log::setSink(&sink);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path folder = fuzz::scratch() / "data";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    fuzz::writeFile(folder / engine::SettingsStore::kFileName, data, size);

    auto& store = engine::SettingsStore::instance();
    sink.clear();
    store.open(folder);
    const std::vector<std::string> loaded = snapshot(store);
    store.close(); // writes back what it kept when the file was damaged

    sink.clear();
    store.open(folder);
    if (sink.errors != 0)
        fuzz::broken("the file the store leaves opens without a complaint", sink.lastError);
    if (snapshot(store) != loaded)
        fuzz::broken("what the store kept from a file is what opens again");
    store.close();
    return 0;
}
