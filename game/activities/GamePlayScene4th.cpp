/*
 * Gives ActivityFrame the node file, number 4 and Ending::LevelEnd, and adds no behaviour.
 */
#include "game/activities/GamePlayScene4th.h"

#include "game/screens/ScreenFactory.h"

engine::RefPtr<engine::Scene> GamePlayScene4th::createScene()
{
    return makeScene<GamePlayScene4th>();
}

GamePlayScene4th::GamePlayScene4th() : ActivityFrame("scene4.csb", 4, Ending::LevelEnd) {}
