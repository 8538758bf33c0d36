#pragma once
// The first screen: shows nothing, resets the run's settings and moves on to the splash.

#include "game/common/GameScreen.h"

class LaunchScreen : public GameScreen {
public:
    static engine::RefPtr<engine::Scene> createScene();
    const char* className() const override { return "Policy"; }
    bool init() override;
    void onEnterTransitionDidFinish() override;

private:
    bool unused_ = false;
};
