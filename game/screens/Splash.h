/*
 * Declares the loading screen, whose init() calls showLoading() to build the picture and start the
 * timer that leads on.
 */
#pragma once
// The loading picture shown for 3 s before the main menu.

#include "game/common/GameScreen.h"

#include "engine/scene/Sprite.h"

class Splash : public GameScreen {
public:
    static engine::RefPtr<engine::Scene> createScene();
    const char* className() const override { return "Splash"; }
    bool init() override;
    void onEnterTransitionDidFinish() override;

    // Already run by init(); a second call would add the sprites again and start another timer.
    void showLoading();
    void loadNextScene() {}
    void makeLoad() {}

private:
    engine::Sprite* background_ = nullptr;
    engine::Sprite* title_ = nullptr;
    engine::Vec2 loadingPosition_;
    engine::Vec2 titlePosition_;
};
