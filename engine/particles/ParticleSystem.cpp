/*
 * Simulates and draws a pool of particles described by a shared ParticleEffect. Each update first
 * ages and moves the living particles, then emits new ones into the free slots; draw() turns each
 * living one into a quad. The living particles are pool_[0, count_), in no particular order. Their
 * positions are in world space from birth on, so moving the node shifts where new particles appear
 * and leaves the older ones on their path.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/files/TextureCache.h"
#include "engine/particles/ParticleFile.h"
#include "engine/platform/Random.h"
#include "engine/scene/DrawList.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr const char* kUpdateKey = "particles";
// Keeps rate * time sums such as 200 * 0.3 from losing their last particle to rounding.
constexpr double kCountEpsilon = 1e-6;

float vary(float base, float variance) { return base + variance * random::symmetric(); }

float channel(float base, float variance) { return std::clamp(vary(base, variance), 0.0f, 1.0f); }

Color4 lerp(const Color4& a, const Color4& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace

// Returns a node even when the file cannot be loaded, with no effect and an unsized pool;
// makeNode() dereferences the result without a check. resetSystem() and onEnter() test effect_ so
// that such a node stays idle.
RefPtr<ParticleSystem> ParticleSystem::create(const std::string& file)
{
    RefPtr<ParticleSystem> system(new ParticleSystem());
    system->effect_ = particle_file::load(file);
    if (!system->effect_)
        return system;
    const ParticleEffect& effect = *system->effect_;
    system->pool_.resize(static_cast<std::size_t>(effect.maxParticles));
    if (!effect.picture.empty())
        system->texture_ = TextureCache::instance().get(effect.picture);
    system->emitting_ = true;
    return system;
}

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::stopSystem() { emitting_ = false; }

void ParticleSystem::resetSystem()
{
    if (!effect_)
        return;
    count_ = 0;
    elapsed_ = 0;
    emitBacklog_ = 0;
    emitting_ = true;
}

bool ParticleSystem::isActive() const { return emitting_ || count_ > 0; }

void ParticleSystem::onEnter()
{
    Node::onEnter();
    if (effect_)
        schedule([this](float dt) { update(dt); }, 0, kUpdateKey);
}

void ParticleSystem::onExit()
{
    unschedule(kUpdateKey);
    Node::onExit();
}

void ParticleSystem::update(float dt)
{
    if (dt <= 0)
        return;
    ageParticles(dt);
    if (emitting_)
        emit(dt);
}

void ParticleSystem::ageParticles(float dt)
{
    for (int i = 0; i < count_;) {
        Particle& p = pool_[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.life) {
            // Order among particles does not matter: fill the hole with the last one.
            p = pool_[static_cast<std::size_t>(--count_)];
            // i stays put because the particle moved into this slot has not been aged yet in this
            // pass.
            continue;
        }
        // Exact for constant gravity, so the path does not depend on the frame rate.
        p.position = p.position + p.velocity * dt + p.gravity * (0.5f * dt * dt);
        // Must follow the position step, which needs the velocity from the start of the step. From
        // rest with gravity -100, two steps of 0.1 move -0.5 and then -1.5, the same -2 as one
        // step of 0.2.
        p.velocity = p.velocity + p.gravity * dt;
        ++i;
    }
}

void ParticleSystem::emit(float dt)
{
    const ParticleEffect& effect = *effect_;
    double emitTime = dt;
    // The last step emits only for the time left: with a duration of 1, 0.99 elapsed and dt 0.03,
    // it counts 0.01 seconds.
    if (effect.duration >= 0)
        emitTime = std::clamp(effect.duration - elapsed_, 0.0, static_cast<double>(dt));
    elapsed_ += dt;
    // Fractions carry over: at 50 per second and dt 0.016 each step adds 0.8, so the first emits
    // none and the second, at 1.6, emits one and keeps 0.6.
    emitBacklog_ += effect.emissionRate * emitTime;

    const AffineTransform toWorld = getNodeToWorldTransform();
    while (emitBacklog_ >= 1 - kCountEpsilon && count_ < effect.maxParticles) {
        spawn(toWorld);
        emitBacklog_ -= 1;
    }
    // A full pool drops what it owes rather than bursting the moment space frees up.
    if (count_ >= effect.maxParticles)
        emitBacklog_ = std::min(emitBacklog_, 0.0);

    if (effect.duration >= 0 && elapsed_ >= effect.duration - kCountEpsilon)
        emitting_ = false;
}

// Takes position and scale from toWorld but not rotation, so the angle is measured in world axes.
// The scale is the square root of the area factor: 0.5 on both axes gives 0.5, 2 by 0.5 gives 1.
void ParticleSystem::spawn(const AffineTransform& toWorld)
{
    const ParticleEffect& effect = *effect_;
    const float life = vary(effect.life, effect.lifeVariance);
    if (life <= 0)
        return; // dies unseen; still counts against the rate
    // Sizes, speeds and distances follow the emitter's world scale (screens are scaled for banners).
    const float scale = std::sqrt(std::abs(toWorld.a * toWorld.d - toWorld.b * toWorld.c));
    const Size size = getContentSize();
    const Vec2 anchor = getAnchorPoint();
    const Vec2 origin = toWorld.apply({anchor.x * size.width, anchor.y * size.height});

    // emit() has checked count_ against maxParticles, so the slot exists. It may still hold a dead
    // particle's values, so each field that ageing and drawing read is set below.
    Particle& p = pool_[static_cast<std::size_t>(count_++)];
    const Vec2 offset{effect.positionVariance.x * random::symmetric(), effect.positionVariance.y * random::symmetric()};
    p.position = origin + offset * scale;
    const float radians = vary(effect.angle, effect.angleVariance) * std::numbers::pi_v<float> / 180.0f;
    const float speed = vary(effect.speed, effect.speedVariance) * scale;
    p.velocity = {std::cos(radians) * speed, std::sin(radians) * speed};
    p.gravity = effect.gravity * scale;
    p.age = 0;
    p.life = life;
    p.startSize = std::max(0.0f, vary(effect.startSize, effect.startSizeVariance)) * scale;
    p.endSize = effect.endSize * scale;
    const Color4& c = effect.startColor;
    const Color4& v = effect.startColorVariance;
    p.startColor = {channel(c.r, v.r), channel(c.g, v.g), channel(c.b, v.b), channel(c.a, v.a)};
    p.endColor = effect.endColor;
}

void ParticleSystem::draw(DrawList& list, const AffineTransform&, float opacity) const
{
    // Without a loaded effect count_ stays 0, so this check also covers the use of effect_ below.
    if (count_ == 0 || opacity <= 0)
        return;
    const Color4 tint = getColor().withAlpha(opacity);
    Texture* texture = texture_.get();
    const bool additive = effect_->additive;
    for (int i = 0; i < count_; ++i) {
        const Particle& p = pool_[static_cast<std::size_t>(i)];
        // Stays from 0 to below 1: spawn() admits only positive lives, and ageParticles() removes
        // a particle once its age reaches its life.
        const float t = p.age / p.life;
        const float half = (p.startSize + (p.endSize - p.startSize) * t) / 2;
        const Color4 c = lerp(p.startColor, p.endColor, t);
        DrawQuad& quad = list.next(additive);
        quad.texture = texture;
        quad.corners[0] = {p.position.x - half, p.position.y - half};
        quad.corners[1] = {p.position.x + half, p.position.y - half};
        quad.corners[2] = {p.position.x + half, p.position.y + half};
        quad.corners[3] = {p.position.x - half, p.position.y + half};
        quad.color = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    }
}

} // namespace engine
