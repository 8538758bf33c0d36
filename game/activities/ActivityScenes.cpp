#include "game/activities/ActivityScenes.h"

#include "game/activities/bathroom/BathroomActivity.h"
#include "game/activities/bedtime/BedtimeActivity.h"
#include "game/activities/breakfast/BreakfastActivity.h"
#include "game/activities/dressing/DressingActivity.h"
#include "game/activities/laundry/LaundryActivity.h"
#include "game/activities/lunch/LunchActivity.h"
#include "game/activities/outfit/OutfitActivity.h"

engine::RefPtr<engine::Scene> activityScene(int level)
{
    using Maker = engine::RefPtr<engine::Scene> (*)();
    static constexpr Maker kMakers[] = {
        &BathroomActivity::createScene, &DressingActivity::createScene, &BreakfastActivity::createScene,
        &OutfitActivity::createScene, &LaundryActivity::createScene, &LunchActivity::createScene,
        &BedtimeActivity::createScene,
    };
    if (level < kFirstActivity || level > kLastActivity)
        return nullptr;
    return kMakers[level - kFirstActivity]();
}
