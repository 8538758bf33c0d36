#pragma once
// Activity 4: choosing an outfit. Root node file "scene4.csb".

#include "game/activities/ActivityFrame.h"

class GamePlayScene4th : public ActivityFrame {
public:
    static engine::RefPtr<engine::Scene> createScene();
    GamePlayScene4th();
    const char* className() const override { return "GamePlayScene4th"; }
};
