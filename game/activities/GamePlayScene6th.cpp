/*
 * Gives ActivityFrame the node file, number 6 and Ending::LevelEnd, and adds no behaviour.
 */
#include "game/activities/GamePlayScene6th.h"

#include "game/screens/ScreenFactory.h"

engine::RefPtr<engine::Scene> GamePlayScene6th::createScene()
{
    return makeScene<GamePlayScene6th>();
}

GamePlayScene6th::GamePlayScene6th() : ActivityFrame("scene6.csb", 6, Ending::LevelEnd) {}
