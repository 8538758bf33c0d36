#pragma once
// Activity 3: breakfast. Root node file "scene3.csb".

#include "game/activities/ActivityFrame.h"

class GamePlayScene3rd : public ActivityFrame {
public:
    static engine::RefPtr<engine::Scene> createScene();
    GamePlayScene3rd();
    const char* className() const override { return "GamePlayScene3rd"; }
};
