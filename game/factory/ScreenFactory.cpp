/*
 * Keeps one table of scene makers, replaced as a whole by the setter, and looks activities up in
 * it, so that level 1 uses slot 0.
 */
#include "game/factory/ScreenFactory.h"

namespace {
ActivityMakers& activityMakers()
{
    static ActivityMakers makers{};
    return makers;
}
} // namespace

void setActivityMakers(const ActivityMakers& makers)
{
    activityMakers() = makers;
}

engine::RefPtr<engine::Scene> activityScene(int level)
{
    if (level < kFirstActivity || level > kLastActivity)
        return nullptr;
    const SceneMaker make = activityMakers()[static_cast<std::size_t>(level - kFirstActivity)];
    return make ? make() : nullptr;
}
