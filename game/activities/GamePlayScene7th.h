#pragma once
// Activity 7: bathing and going to bed; the last activity of the day. Root node file "scene7th.csb".

#include "game/activities/ActivityFrame.h"

class GamePlayScene7th : public ActivityFrame {
public:
    static engine::RefPtr<engine::Scene> createScene();
    GamePlayScene7th();
    const char* className() const override { return "GamePlayScene7th"; }
};
