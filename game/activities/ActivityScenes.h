#pragma once
// The seven activities by number (1 = BathroomActivity .. 7 = BedtimeActivity), for the
// selection screen and the popup's replay.

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

constexpr int kFirstActivity = 1;
constexpr int kLastActivity = 7;

// A new scene of activity `level`, or nullptr for a number outside 1..7.
engine::RefPtr<engine::Scene> activityScene(int level);
