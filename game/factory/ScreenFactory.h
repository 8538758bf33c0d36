#pragma once
// Where screens come from. Every screen is made the same way: two-phase construction of the layer,
// then a scene holding it; a layer whose initialisation fails is destroyed and the scene comes back
// empty. And the seven activities by number (1 = bathroom .. 7 = bedtime), for the selection screen
// and the popup's replay: they ask here rather than include the activities, which include them.

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <array>

template <class Screen, class... Args> engine::RefPtr<engine::Scene> makeScene(Args&&... args)
{
    auto scene = engine::Scene::create();
    if (auto layer = engine::createWithInit<Screen>(std::forward<Args>(args)...))
        scene->addChild(layer.get());
    return scene;
}

constexpr int kFirstActivity = 1;
constexpr int kLastActivity = 7;

using SceneMaker = engine::RefPtr<engine::Scene> (*)();
using ActivityMakers = std::array<SceneMaker, kLastActivity - kFirstActivity + 1>;

// Entered once at start (enterActivities()).
void setActivityMakers(const ActivityMakers& makers);
// A new scene of activity `level`, or nullptr for a number outside 1..7 (or before the makers are in).
engine::RefPtr<engine::Scene> activityScene(int level);
