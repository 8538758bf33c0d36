#pragma once
// Particle files ("dayloop-particles/1", see assets/FORMAT.md): their parameters, read once per
// file and shared by every effect made from it.
//
// Ownership: the cache holds each parsed file (keyed by its full path) for the life of the
// process or until clearCache(); effects share it through shared_ptr. Failures are not cached, so
// each attempt reports again: a missing file through Files (log::missing), a damaged one as one
// log::error line "FILE: PLACE: REASON".

#include "engine/base/Geometry.h"

#include <memory>
#include <string>

namespace engine {

struct ParticleEffect {
    int maxParticles = 50;
    float duration = -1; // seconds of emission; -1 until stopped
    float emissionRate = 50; // per second
    float life = 1, lifeVariance = 0;
    float angle = 90, angleVariance = 0; // degrees, counter-clockwise from +x
    float speed = 100, speedVariance = 0;
    Vec2 gravity;
    Vec2 positionVariance;
    float startSize = 16, startSizeVariance = 0, endSize = 16;
    Color4 startColor, startColorVariance{0, 0, 0, 0}, endColor;
    std::string picture; // empty: plain quads
    bool additive = false;
};

namespace particle_file {

inline constexpr const char* kFormat = "dayloop-particles/1";

// Parses the text of particle file `file`; throws json::DataError on the first fault.
ParticleEffect parse(const std::string& text, const std::string& file);

// The parameters of `file`, from the cache or read now; nullptr when missing or damaged (reported).
std::shared_ptr<const ParticleEffect> load(const std::string& file);

void clearCache();
std::size_t cachedCount();

} // namespace particle_file
} // namespace engine
