#include "game/activities/GamePlayScene2nd.h"

#include "game/screens/ScreenFactory.h"

engine::RefPtr<engine::Scene> GamePlayScene2nd::createScene()
{
    return makeScene<GamePlayScene2nd>();
}

GamePlayScene2nd::GamePlayScene2nd() : ActivityFrame("scene2.csb", 2, Ending::LevelEnd) {}
