/*
 * Turns the JSON text of a particle file into a ParticleEffect and keeps one shared, immutable
 * copy per full path. load() resolves the path, looks in the cache, and only on a miss reads the
 * text and hands it to parse(). parse() throws on the first fault; load() catches that, logs it
 * and returns nullptr, so its callers need only a null check for a damaged file.
 */
#include "engine/particles/ParticleFile.h"

#include "engine/files/Files.h"
#include "engine/json/JsonReader.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <unordered_map>

namespace engine::particle_file {
namespace {

// Generous enough for any effect, small enough that a typo cannot freeze a frame.
constexpr double kMaxSeconds = 3600;
constexpr double kMaxRate = 100000;
constexpr double kMaxDistance = 100000;

std::unordered_map<std::string, std::shared_ptr<const ParticleEffect>>& cache()
{
    static std::unordered_map<std::string, std::shared_ptr<const ParticleEffect>> parsed;
    return parsed;
}

float numberIn(const json::ObjectReader& object, const char* key, float fallback, double min, double max)
{
    return static_cast<float>(object.numberIn(key, fallback, min, max));
}

} // namespace

// The order of reading matters in places: life and maxParticles come before the emission rate, and
// startSize and startColor before their end values, because the later defaults are computed from
// them.
ParticleEffect parse(const std::string& text, const std::string& file)
{
    const json::JsonPtr document = json::parseJsonAsset(text, file);
    const json::Path root("");
    const json::ObjectReader object(document->root(), root, file);

    const std::string format = object.requiredString("format");
    if (format != kFormat)
        object.fail("format", "\"" + format + "\" is not \"" + kFormat + "\"");

    ParticleEffect effect;
    effect.maxParticles = object.integerIn("maxParticles", 50, 1, 2000);
    effect.duration = numberIn(object, "duration", -1, -1, kMaxSeconds);
    // The range above still lets through values such as -0.5; below zero only -1 itself is
    // allowed. Comparing for equality works because -1 is exact in a float.
    if (effect.duration < 0 && effect.duration != -1)
        object.fail("duration", "must be -1 (until stopped) or at least 0");
    effect.life = numberIn(object, "life", 1, 0, kMaxSeconds);
    effect.lifeVariance = numberIn(object, "lifeVariance", 0, 0, kMaxSeconds);
    // By default the pool refills once a life; a very short life must not push that past the limit.
    const float defaultRate = static_cast<float>(
        std::min<double>(effect.life > 0 ? effect.maxParticles / effect.life : effect.maxParticles, kMaxRate));
    // By default 50 particles with a life of 2 give 25 per second, and with a life of 0.0001 the
    // 500000 is cut to 100000. A life of 0 would divide by zero, so it gives 50.
    effect.emissionRate = numberIn(object, "emissionRate", defaultRate, 0, kMaxRate);
    effect.angle = numberIn(object, "angle", 90, -kMaxDistance, kMaxDistance);
    effect.angleVariance = numberIn(object, "angleVariance", 0, 0, 360);
    effect.speed = numberIn(object, "speed", 100, -kMaxDistance, kMaxDistance);
    effect.speedVariance = numberIn(object, "speedVariance", 0, 0, kMaxDistance);
    effect.gravity = object.vec2("gravity", {}, kMaxDistance);
    effect.positionVariance = object.vec2("positionVariance", {}, kMaxDistance);
    if (effect.positionVariance.x < 0 || effect.positionVariance.y < 0)
        object.fail("positionVariance", "must not be negative");
    effect.startSize = numberIn(object, "startSize", 16, 0, kMaxDistance);
    effect.startSizeVariance = numberIn(object, "startSizeVariance", 0, 0, kMaxDistance);
    effect.endSize = numberIn(object, "endSize", effect.startSize, 0, kMaxDistance);
    effect.startColor = object.color4("startColor", Color4{});
    effect.startColorVariance = object.color4("startColorVariance", Color4{0, 0, 0, 0});
    effect.endColor = object.color4("endColor", effect.startColor);
    effect.picture = object.string("picture");

    const std::string blend = object.string("blend", "normal");
    if (blend != "normal" && blend != "add")
        object.fail("blend", "\"" + blend + "\" is not \"normal\" or \"add\"");
    effect.additive = blend == "add";
    return effect;
}

std::shared_ptr<const ParticleEffect> load(const std::string& file)
{
    const auto path = Files::instance().fullPath(file);
    if (!path)
        return nullptr;
    const std::string key = path->string();
    if (auto found = cache().find(key); found != cache().end())
        return found->second;
    const auto text = Files::instance().readText(file);
    if (!text)
        return nullptr;
    try {
        // When parse() throws, the emplace below is not reached, so a damaged file leaves no entry
        // and the next call reads it again.
        auto effect = std::make_shared<const ParticleEffect>(parse(*text, file));
        cache().emplace(key, effect);
        return effect;
    } catch (const json::DataError& error) {
        log::error(error.what());
        return nullptr;
    }
}

// Effects already handed out stay alive through their shared_ptr; a later load parses the file
// anew.
void clearCache() { cache().clear(); }
std::size_t cachedCount() { return cache().size(); }

} // namespace engine::particle_file
