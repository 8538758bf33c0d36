#pragma once
// Activity 5: the laundry. Root node file "5thScene.csb".

#include "game/activities/ActivityFrame.h"

class GamePlayScene5th : public ActivityFrame {
public:
    static engine::RefPtr<engine::Scene> createScene();
    GamePlayScene5th();
    const char* className() const override { return "GamePlayScene5th"; }
};
