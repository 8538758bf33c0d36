#pragma once
// Activity 2: dressing and packing the school bag. Root node file "scene2.csb".

#include "game/activities/ActivityFrame.h"

class GamePlayScene2nd : public ActivityFrame {
public:
    static engine::RefPtr<engine::Scene> createScene();
    GamePlayScene2nd();
    const char* className() const override { return "GamePlayScene2nd"; }
};
