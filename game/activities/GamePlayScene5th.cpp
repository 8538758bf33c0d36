/*
 * Gives ActivityFrame the node file, number 5 and Ending::LevelEnd, and adds no behaviour.
 */
#include "game/activities/GamePlayScene5th.h"

#include "game/screens/ScreenFactory.h"

engine::RefPtr<engine::Scene> GamePlayScene5th::createScene()
{
    return makeScene<GamePlayScene5th>();
}

GamePlayScene5th::GamePlayScene5th() : ActivityFrame("5thScene.csb", 5, Ending::LevelEnd) {}
