/*
 * Screen helpers whose touch gate lives in the settings store rather than in the object, so each
 * instance reads and changes the same state.
 */
#include "game/common/Animations.h"

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/storage/SettingsStore.h"
#include "game/common/SettingsKeys.h"

using namespace engine;

Animations::Animations() { enableSceneTouch(); }

void Animations::enableSceneTouch() { SettingsStore::instance().setBool(keys::touchState, true); }
void Animations::disableSceneTouch() { SettingsStore::instance().setBool(keys::touchState, false); }
// Counts as open while the key has never been written.
bool Animations::isSceneTouchEnable() const { return SettingsStore::instance().getBool(keys::touchState, true); }

void Animations::shakeNode(Node* node, float dx, float dy, float duration)
{
    if (!node)
        return;
    // The two moves cancel out, so the node does not drift; one cycle lasts twice the duration.
    node->runAction(act::repeatForever(act::sequence({act::moveBy(duration, {dx, dy}),
                                                      act::moveBy(duration, {-dx, -dy})})));
}

Rect Animations::getChildRect(Node* container, Node* child) const
{
    const Rect box = child->getBoundingBox();
    // Just the origin is transformed, so a scaled container leaves the size as it was.
    return {container->getNodeToParentTransform().apply(box.origin), box.size};
}

void Animations::runScene(RefPtr<Scene> scene)
{
    Director::instance().replaceScene(std::move(scene), kSceneFadeSeconds);
}
