#pragma once
// A clean engine for each test: no scenes, actions, timers or listeners; settings in memory;
// the game's frame rate (30 per second). Steps time by whole frames.

#include "support/Harness.h"

#include "engine/director/Director.h"
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Director::instance().reset();
        engine::Director::instance().setAnimationInterval(kFrame);
        engine::SettingsStore::instance().open({});
    }
    void TearDown() override { engine::Director::instance().reset(); }

    static void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine::Director::instance().mainLoop(kFrame);
    }

    // A running scene holding one layer; returns the layer.
    static engine::Layer* runningLayer()
    {
        auto scene = engine::Scene::create();
        auto layer = engine::Layer::create();
        scene->addChild(layer.get());
        engine::Director::instance().runWithScene(scene);
        return layer.get();
    }
};
