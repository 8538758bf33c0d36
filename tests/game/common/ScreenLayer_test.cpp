// The shared screen helpers: the touch gate, the hint shake and rectangles inside containers.

#include "game/support/GameHarness.h"

#include "engine/actions/Action.h"
#include "engine/storage/SettingsStore.h"
#include "game/common/ScreenLayer.h"

namespace {

// One helper object is exercised directly, without being shown as a screen, against nodes the
// tests build themselves. The touch gate is state shared through the settings store, so a second
// ScreenLayer affects what the first one reports. The rectangle and shake tests depend only on
// node positions and on the time that wait() lets pass.
class ScreenLayerTest : public GameHarness {
protected:
    ScreenLayer animations;
};

TEST_F(ScreenLayerTest, TheGateIsOpenWhenNothingWasStoredAndFollowsEnableAndDisable)
{
    engine::SettingsStore& settings = engine::SettingsStore::instance();
    // The fixture's own ScreenLayer already exists and creating one opens the gate, so the key is
    // removed to test the case where no value is stored.
    settings.remove("touchState");
    EXPECT_TRUE(animations.isSceneTouchEnable());
    animations.disableSceneTouch();
    EXPECT_FALSE(animations.isSceneTouchEnable());
    ScreenLayer another; // any new screen or popup opens the one gate again
    EXPECT_TRUE(animations.isSceneTouchEnable());
}

TEST_F(ScreenLayerTest, ChildRectCarriesTheBoxOriginIntoTheContainersParent)
{
    auto container = engine::Node::create();
    container->setPosition(100, 50);
    auto child = engine::Node::create();
    child->setPosition(10, 10);
    child->setContentSize({40, 20});
    container->addChild(child.get());

    const engine::Rect r = animations.getChildRect(container.get(), child.get());
    EXPECT_FLOAT_EQ(r.origin.x, 110);
    EXPECT_FLOAT_EQ(r.origin.y, 60);
    EXPECT_FLOAT_EQ(r.size.width, 40);
    EXPECT_FLOAT_EQ(r.size.height, 20);

    // The child's offset is scaled but its size is not: x becomes 100 + 2 * 10 = 120, while the
    // width remains 40.
    container->setScale(2); // the size stays untransformed
    const engine::Rect scaled = animations.getChildRect(container.get(), child.get());
    EXPECT_FLOAT_EQ(scaled.origin.x, 120);
    EXPECT_FLOAT_EQ(scaled.size.width, 40);
}

TEST_F(ScreenLayerTest, ShakeWigglesForeverWithoutStoppingTheNodesOtherActions)
{
    show(engine::Scene::create()); // a screen that stays
    auto hand = engine::Node::create();
    engine::Director::instance().getRunningScene()->addChild(hand.get());
    // This move is purely vertical and the shake purely horizontal, so each can be checked on its
    // own axis.
    hand->runAction(engine::act::moveBy(1.0, {0, 30}));
    animations.shakeNode(hand.get(), 7, 0, 0.25);
    const engine::Vec2 start = hand->getPosition();

    wait(0.2); // 6 frames into the first 0.25 s stretch
    EXPECT_NEAR(hand->getPosition().x - start.x, 7 * 0.2 / 0.25, 0.01);
    // Elapsed time is now 0.5 s, and 1.0 s at the next check; both fall on the end of a cycle,
    // where the offset is back to zero.
    wait(0.3); // the cycle is over
    EXPECT_NEAR(hand->getPosition().x - start.x, 0, 0.01);
    wait(0.5);
    EXPECT_NEAR(hand->getPosition().x - start.x, 0, 0.01) << "each cycle ends where it started";
    EXPECT_NEAR(hand->getPosition().y, 30, 0.01) << "the other action ran to its end";
    // A tenth of a second into the third cycle the offset is about 7 * 0.1 / 0.25 = 2.8, so the
    // limit of 2 leaves room for frame rounding.
    wait(0.1);
    EXPECT_GT(hand->getPosition().x - start.x, 2.0f) << "still shaking";
}

} // namespace
