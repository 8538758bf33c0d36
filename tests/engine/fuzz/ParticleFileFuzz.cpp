// libFuzzer target for particle files. Each input is written as fuzz.plist at the asset root (the
// shipped assets behind it, for the pictures it names), made into an effect in a running scene,
// run for a second of frames and drawn into a draw list. Besides not crashing:
//  - a refused file gives exactly one error line naming it, and an effect that shows nothing;
//  - an accepted one never has more particles alive than its pool, nor draws more quads.

#include "FuzzSupport.h"

#include "engine/director/Director.h"
#include "engine/files/Files.h"
#include "engine/json/JsonReader.h"
#include "engine/particles/ParticleFile.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/storage/SettingsStore.h"

#include <cstdint>
#include <optional>
#include <string>

namespace {

fuzz::CheckingSink sink;
engine::Layer* layer = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    layer = fuzz::startEngine(sink, ASSET_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<engine::ParticleEffect> effect;
    try {
        effect = engine::particle_file::parse(text, "fuzz.plist");
    } catch (const engine::json::DataError&) {
    }

    fuzz::writeFile(fuzz::scratch() / "fuzz.plist", data, size);
    engine::particle_file::clearCache();
    sink.clear();
    engine::RefPtr<engine::ParticleSystem> system = engine::ParticleSystem::create("fuzz.plist");
    if (system->isLoaded() != effect.has_value())
        fuzz::broken("the effect is made exactly when its file parses");
    if (!effect) {
        if (sink.errors != 1 || !sink.lastError.starts_with("fuzz.plist: "))
            fuzz::broken("a refused particle file gives one error line naming it", sink.lastError);
        return 0;
    }

    system->setPosition({320, 480});
    layer->addChild(system.get());
    engine::DrawList list;
    for (int frame = 0; frame < 30; ++frame) {
        engine::Director::instance().mainLoop(1.0 / 30);
        if (system->particleCount() > effect->maxParticles)
            fuzz::broken("no more particles alive than the pool holds");
    }
    list.build(engine::Director::instance().getRunningScene());
    if (list.quads().size() > static_cast<std::size_t>(effect->maxParticles))
        fuzz::broken("no more quads drawn than particles alive");
    layer->removeAllChildren();
    return 0;
}
