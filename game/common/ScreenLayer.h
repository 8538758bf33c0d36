#pragma once
// Shared operations of every screen and popup: the global touch gate ("touchState" in the
// settings store, one gate for the whole program), the fading scene change, the hint shake and
// the rectangle of a child inside a container.

#include "game/common/BannerLayer.h"

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class ScreenLayer : public BannerLayer {
public:
    // Constructing any screen or popup opens the touch gate.
    ScreenLayer();

    void enableSceneTouch();
    void disableSceneTouch();
    bool isSceneTouchEnable() const;

    // Forever: move by (dx, dy) over `duration`, then back. Other actions of the node keep running.
    void shakeNode(engine::Node* node, float dx, float dy, float duration);
    // The child's box origin carried into the container's parent space; its size untransformed.
    engine::Rect getChildRect(engine::Node* container, engine::Node* child) const;
    // Replaces the running scene through a 0.5 s fade.
    void runScene(engine::RefPtr<engine::Scene> scene);

    static constexpr double kSceneFadeSeconds = 0.5;
};
