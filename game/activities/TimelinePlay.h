#pragma once
// Shorthands so that step sequences read like their tables: once(girl, "ani0").

#include "engine/nodefile/Timeline.h"

inline void once(engine::Timeline* timeline, const char* animation)
{
    timeline->play(animation, false);
}

inline void looped(engine::Timeline* timeline, const char* animation)
{
    timeline->play(animation, true);
}
