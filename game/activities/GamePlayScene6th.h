#pragma once
// Activity 6: the burger lunch. Root node file "scene6.csb".

#include "game/activities/ActivityFrame.h"

class GamePlayScene6th : public ActivityFrame {
public:
    static engine::RefPtr<engine::Scene> createScene();
    GamePlayScene6th();
    const char* className() const override { return "GamePlayScene6th"; }
};
