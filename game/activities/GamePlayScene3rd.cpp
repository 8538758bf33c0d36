#include "game/activities/GamePlayScene3rd.h"

#include "game/screens/ScreenFactory.h"

engine::RefPtr<engine::Scene> GamePlayScene3rd::createScene()
{
    return makeScene<GamePlayScene3rd>();
}

GamePlayScene3rd::GamePlayScene3rd() : ActivityFrame("scene3.csb", 3, Ending::LevelEnd) {}
