/*
 * Places the decorations that screens share, a band and stopped particles.
 */
#include "game/common/ScreenSetup.h"

#include "engine/scene/Sprite.h"

using namespace engine;

void addBannerBand(Node* screen)
{
    auto band = Sprite::create("black.png");
    band->setAnchorPoint({0, 0});
    band->setScale(9.8f, 10.0f);
    band->setPosition(0, 960);
    screen->addChild(band.get(), 20);
}

void placeStopped(Node* screen, ParticleSystem* particle, Vec2 position, int z)
{
    particle->setPosition(position);
    // A particle that already has a parent stays there with its old z, so repeated calls just move
    // and stop it.
    if (!particle->getParent())
        screen->addChild(particle, z);
    particle->stopSystem();
}
