/*
 * Gives ActivityFrame the node file, number 7 and Ending::GameEnd, and adds no behaviour.
 */
#include "game/activities/GamePlayScene7th.h"

#include "game/screens/ScreenFactory.h"

engine::RefPtr<engine::Scene> GamePlayScene7th::createScene()
{
    return makeScene<GamePlayScene7th>();
}

GamePlayScene7th::GamePlayScene7th() : ActivityFrame("scene7th.csb", 7, Ending::GameEnd) {}
