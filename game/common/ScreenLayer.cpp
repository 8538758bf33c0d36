/*
 * Hands actions and scene changes to the engine and keeps no state of its own. Because the touch
 * gate lives in the settings store, constructing a popup reopens a gate that another screen had
 * shut.
 */
#include "game/common/ScreenLayer.h"

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/storage/SettingsStore.h"
#include "game/settings/SettingsKeys.h"

using namespace engine;

ScreenLayer::ScreenLayer() { enableSceneTouch(); }

void ScreenLayer::enableSceneTouch() { SettingsStore::instance().setBool(keys::touchState, true); }
void ScreenLayer::disableSceneTouch() { SettingsStore::instance().setBool(keys::touchState, false); }
bool ScreenLayer::isSceneTouchEnable() const
{
    return SettingsStore::instance().getBool(keys::touchState, true);
}

void ScreenLayer::shakeNode(Node* node, float dx, float dy, float duration)
{
    if (!node)
        return;
    // The two moves cancel out, so a round of twice the duration ends where it began.
    node->runAction(act::repeatForever(act::sequence({act::moveBy(duration, {dx, dy}),
                                                      act::moveBy(duration, {-dx, -dy})})));
}

Rect ScreenLayer::getChildRect(Node* container, Node* child) const
{
    // Neither pointer may be null.
    const Rect box = child->getBoundingBox();
    return {container->getNodeToParentTransform().apply(box.origin), box.size};
}

void ScreenLayer::runScene(RefPtr<Scene> scene)
{
    Director::instance().replaceScene(std::move(scene), kSceneFadeSeconds);
}
