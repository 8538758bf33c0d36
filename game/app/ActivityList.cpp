/*
 * Gives the screen factory one scene maker for each activity, as function pointers, so no scene is
 * built here.
 */
#include "game/app/ActivityList.h"

#include "game/activities/bathroom/BathroomActivity.h"
#include "game/activities/bedtime/BedtimeActivity.h"
#include "game/activities/breakfast/BreakfastActivity.h"
#include "game/activities/dressing/DressingActivity.h"
#include "game/activities/laundry/LaundryActivity.h"
#include "game/activities/lunch/LunchActivity.h"
#include "game/activities/outfit/OutfitActivity.h"
#include "game/factory/ScreenFactory.h"

void enterActivities()
{
    // Position matters: OutfitActivity, which gives its frame the number 4, stands fourth, and
    // LunchActivity, activity 6, sixth.
    setActivityMakers({
        &BathroomActivity::createScene,
        &DressingActivity::createScene,
        &BreakfastActivity::createScene,
        &OutfitActivity::createScene,
        &LaundryActivity::createScene,
        &LunchActivity::createScene,
        &BedtimeActivity::createScene,
    });
}
