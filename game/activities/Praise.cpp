/*
 * Turns one random draw into a sound path: a draw of 21 for dressing gives 21 % 17,
 * "sounds/dressing/4.mp3".
 */
#include "game/activities/Praise.h"

#include "engine/platform/Random.h"

std::string praiseVoice(PraiseSet set)
{
    const bool dressing = set == PraiseSet::Dressing;
    const int number = engine::random::next() % (dressing ? 17 : 19);
    return std::string(dressing ? "sounds/dressing/" : "sounds/speaking/") + std::to_string(number) + ".mp3";
}
