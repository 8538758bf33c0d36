#include "game/activities/GamePlayScene1st.h"

#include "game/screens/ScreenFactory.h"

engine::RefPtr<engine::Scene> GamePlayScene1st::createScene()
{
    return makeScene<GamePlayScene1st>();
}

GamePlayScene1st::GamePlayScene1st() : ActivityFrame("scene1Part1.csb", 1, Ending::LevelEnd) {}
