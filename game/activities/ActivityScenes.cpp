/*
 * Picks the creation function for an activity number from a table and calls it.
 */
#include "game/activities/ActivityScenes.h"

#include "game/activities/GamePlayScene1st.h"
#include "game/activities/GamePlayScene2nd.h"
#include "game/activities/GamePlayScene3rd.h"
#include "game/activities/GamePlayScene4th.h"
#include "game/activities/GamePlayScene5th.h"
#include "game/activities/GamePlayScene6th.h"
#include "game/activities/GamePlayScene7th.h"

engine::RefPtr<engine::Scene> activityScene(int level)
{
    using Maker = engine::RefPtr<engine::Scene> (*)();
    // The order is the numbering: level 3 calls kMakers[2]. A new activity needs its entry here
    // and a higher kLastActivity together, because the range check below is what keeps the index
    // inside the table.
    static constexpr Maker kMakers[] = {
        &GamePlayScene1st::createScene, &GamePlayScene2nd::createScene, &GamePlayScene3rd::createScene,
        &GamePlayScene4th::createScene, &GamePlayScene5th::createScene, &GamePlayScene6th::createScene,
        &GamePlayScene7th::createScene,
    };
    if (level < kFirstActivity || level > kLastActivity)
        return nullptr;
    return kMakers[level - kFirstActivity]();
}
