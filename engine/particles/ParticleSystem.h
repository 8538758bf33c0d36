#pragma once
// A particle effect made from a particle file ("dayloop-particles/1", see assets/FORMAT.md).
//
// Particles live in world space: each is born at the emitter's world position of that moment, so
// moving the emitter (or any ancestor) changes where new ones appear, never where old ones fly.
// The effect advances only while it is in a running scene, by the dt the director gives its
// scheduler. It starts emitting when created; `duration` seconds later (unless -1) it stops by
// itself and goes inactive once its last particle has died.
//
// Ownership: the parsed file is shared with every effect made from it (cached per file); each
// effect owns a fixed pool of maxParticles, so a frame allocates nothing.

#include "engine/scene/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct ParticleEffect;
class Texture;

class ParticleSystem : public Node {
public:
    // Never nullptr: a missing file (reported through log::missing) or a damaged one (one
    // log::error line "FILE: PLACE: REASON") gives an inactive effect that shows nothing.
    static RefPtr<ParticleSystem> create(const std::string& file);
    ParticleSystem();
    ~ParticleSystem() override;

    const char* className() const override { return "ParticleSystem"; }

    // Ends emission; particles already alive finish their lives.
    void stopSystem();
    // Drops every particle and emits again from the start, at wherever the emitter is next frame.
    void resetSystem();
    // True while emitting or while any particle is alive.
    bool isActive() const;
    int particleCount() const { return count_; }
    // False for the inactive stand-in of a file that could not be loaded.
    bool isLoaded() const { return effect_ != nullptr; }

    void onEnter() override;
    void onExit() override;
    void draw(DrawList& list, const AffineTransform& toWorld, float opacity) const override;

private:
    struct Particle {
        Vec2 position; // world points
        Vec2 velocity;
        Vec2 gravity; // scaled with the emitter at birth
        float age, life;
        float startSize, endSize;
        Color4 startColor, endColor;
    };

    void update(float dt);
    void ageParticles(float dt);
    void emit(float dt);
    void spawn(const AffineTransform& toWorld);

    std::shared_ptr<const ParticleEffect> effect_;
    RefPtr<Texture> texture_;
    std::vector<Particle> pool_; // sized once; the first count_ are alive
    int count_ = 0;
    bool emitting_ = false;
    double elapsed_ = 0;      // seconds since the (re)start
    double emitBacklog_ = 0;  // particles owed by the emission rate
};

} // namespace engine
