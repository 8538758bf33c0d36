#pragma once
// Set-up every full screen does alike: its listeners, the band above the design area and its
// particles parked where they wait for a touch.

#include "engine/director/Director.h"
#include "engine/events/Events.h"
#include "engine/particles/ParticleSystem.h"

// An accelerometer listener that does nothing (the screens take no tilt, but each registers one)
// and a one-finger touch listener that swallows its touches and hands them to the screen's
// onTouch* members; both bound to the screen's place in the scene graph.
template <class Screen> engine::RefPtr<engine::EventListenerTouchOneByOne> listenForTouches(Screen* screen)
{
    engine::EventDispatcher& events = engine::Director::instance().eventDispatcher();
    events.addEventListenerWithSceneGraphPriority(
        engine::EventListenerAcceleration::create([](const engine::Acceleration&) {}), screen);
    auto touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [screen](engine::Touch* t) { return screen->onTouchBegan(t); };
    touches->onTouchMoved = [screen](engine::Touch* t) { screen->onTouchMoved(t); };
    touches->onTouchEnded = [screen](engine::Touch* t) { screen->onTouchEnded(t); };
    touches->onTouchCancelled = [screen](engine::Touch* t) { screen->onTouchCancelled(t); };
    events.addEventListenerWithSceneGraphPriority(touches, screen);
    return touches;
}

// Lies above the design area; seen only if the screen were ever squeezed by a banner.
void addBannerBand(engine::Node* screen);

// Puts the particle at `position`, under `screen` at `z` the first time, and stops it until a
// touch or a step starts it.
void placeStopped(engine::Node* screen, engine::ParticleSystem* particle, engine::Vec2 position, int z);
