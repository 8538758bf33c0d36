#pragma once
// Activity 1: the morning bathroom routine. Root node file "scene1Part1.csb".

#include "game/activities/ActivityFrame.h"

class GamePlayScene1st : public ActivityFrame {
public:
    static engine::RefPtr<engine::Scene> createScene();
    GamePlayScene1st();
    const char* className() const override { return "GamePlayScene1st"; }
};
