#pragma once
// Every screen is made the same way: two-phase construction of the layer, then a scene holding it.
// A layer whose initialisation fails is destroyed and the scene comes back empty.

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

template <class Screen, class... Args>
engine::RefPtr<engine::Scene> makeScene(Args&&... args)
{
    auto scene = engine::Scene::create();
    if (auto layer = engine::createWithInit<Screen>(std::forward<Args>(args)...))
        scene->addChild(layer.get());
    return scene;
}
