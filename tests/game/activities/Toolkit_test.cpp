// The pieces every activity is built from: the step chain, a dragged item, the praise voice.

#include "game/support/GameHarness.h"

#include "engine/platform/Random.h"
#include "engine/scene/Sprite.h"
#include "game/activities/ActivityNodes.h"
#include "game/activities/DragItem.h"
#include "game/activities/Praise.h"
#include "game/activities/StepChain.h"
#include "game/common/Music.h"

#include <regex>
#include <set>

namespace {

// Pins down the building blocks on their own, without playing an activity. The chain tests drive a
// bare StepChain through open, take and closeAll and read back which steps are open. The drag
// tests wrap a plain node in a DragItem, advance frames with wait and compare the node's position
// with its home, which is in the parent's coordinates. The voice test draws many file names and
// compares the set with the expected numbering.
enum class Step { First, Second, Third, Count };

TEST(StepChain, AStrictChainKeepsAtMostOneStepOpen)
{
    StepChain<Step> steps;
    EXPECT_EQ(steps.openStep(), std::nullopt);
    steps.open(Step::First);
    // Second is skipped on purpose: a strict chain closes whatever was open, not just the step
    // directly before.
    steps.open(Step::Third);
    EXPECT_FALSE(steps.isOpen(Step::First)) << "opening the next step closes the one before";
    EXPECT_EQ(steps.openStep(), Step::Third);
    EXPECT_EQ(steps.openCount(), 1);
}

TEST(StepChain, FreeStepsAreOfferedTogether)
{
    StepChain<Step> steps(StepFlags::Rule::Free);
    steps.open(Step::First);
    steps.open(Step::Third);
    EXPECT_EQ(steps.openCount(), 2);
    // Third was opened last, yet First is reported: order in the enum decides, not order of
    // opening.
    EXPECT_EQ(steps.openStep(), Step::First) << "the lowest open step";
    steps.closeAll();
    EXPECT_EQ(steps.openStep(), std::nullopt);
}

// take succeeds only on an open step and closes it, so a repeated touch gets false and cannot run
// the step again.
TEST(StepChain, ATakenStepFiresOnce)
{
    StepChain<Step> steps;
    EXPECT_FALSE(steps.take(Step::Second)) << "a step that was never opened";
    steps.open(Step::Second);
    EXPECT_TRUE(steps.take(Step::Second));
    EXPECT_FALSE(steps.take(Step::Second));
    EXPECT_FALSE(steps.isOpen(Step::Second));
}

class DragItemTest : public GameHarness {
protected:
    // A 100 by 100 item at (200, 300) in a group that is moved and scaled, on the running scene.
    void SetUp() override
    {
        GameHarness::SetUp();
        layer = engine::Node::create();
        group = engine::Node::create();
        group->setPosition({100, 100});
        group->setScale(2);
        itemNode = engine::Node::create();
        itemNode->setContentSize({100, 100});
        itemNode->setAnchorPoint({0.5f, 0.5f});
        itemNode->setPosition(kHome);
        group->addChild(itemNode.get());
        layer->addChild(group.get());
        engine::Director::instance().getRunningScene()->addChild(layer.get());
    }

    // In the group's space; on the screen this is (100 + 2 * 200, 100 + 2 * 300) = (500, 700).
    static constexpr engine::Vec2 kHome{200, 300};
    engine::RefPtr<engine::Node> layer, group, itemNode;
    Music music;
};

TEST_F(DragItemTest, TakenUpItStopsEasingHomeAndSoundsOnce)
{
    DragItem item(itemNode.get(), kHome, "sounds/selection.mp3");
    // Moved off home first, so that the easing has a distance to cover and a failure to stop it
    // would show.
    item.follow({400, 400});
    item.easeHome(0.5);
    wait(0.2);
    clearTrace();
    item.takeUp(music);
    const engine::Vec2 caught = itemNode->getPosition();
    // Longer than the 0.3 s the easing had left: were it still running, x would have changed by
    // now.
    wait(0.5);
    EXPECT_EQ(itemNode->getPosition().x, caught.x) << "the finger wins over the easing";
    EXPECT_TRUE(item.held());
    EXPECT_EQ(count("effect sounds/selection.mp3 loop=0"), 1);

    DragItem silent(itemNode.get(), kHome);
    clearTrace();
    silent.takeUp(music);
    EXPECT_EQ(count("effect *"), 0) << "an item without a pick-up sound is taken up silently";
}

TEST_F(DragItemTest, LetGoItEasesHomeInHalfASecond)
{
    DragItem item(itemNode.get(), kHome);
    item.takeUp(music);
    item.follow({400, 420});
    item.easeHome(0.5);
    EXPECT_FALSE(item.held());
    wait(0.25);
    EXPECT_GT(itemNode->getPosition().x, kHome.x) << "still on its way";
    // 0.55 s in all, just past the half second, so the item must have arrived.
    wait(0.3);
    EXPECT_FLOAT_EQ(itemNode->getPosition().x, kHome.x);
    EXPECT_FLOAT_EQ(itemNode->getPosition().y, kHome.y);
}

TEST_F(DragItemTest, ItHopsAndComesDownWhereItLanded)
{
    DragItem item(itemNode.get(), kHome);
    item.hop();
    float highest = kHome.y;
    for (int frame = 0; frame < 15; ++frame) { // half a second at 30 frames a second
        wait(kFrame);
        highest = std::max(highest, itemNode->getPosition().y);
    }
    // 30 points up in a quarter second: the top falls between two frames, 4 points a frame.
    EXPECT_GE(highest, kHome.y + 26);
    // At 4 points a frame the quarter second is 7.5 frames, so frames 7 and 8 both see about 28;
    // the bounds leave 2 points either side.
    EXPECT_LE(highest, kHome.y + 30);
    EXPECT_FLOAT_EQ(itemNode->getPosition().y, kHome.y);
}

TEST_F(DragItemTest, ATouchPointIsFollowedInTheItemsOwnParentSpace)
{
    DragItem item(itemNode.get(), kHome);
    // The group lies at (100, 100) at twice the size: screen (500, 700) is (200, 300) in it.
    const engine::Vec2 inGroup = item.followPoint(layer.get(), {500, 700});
    // The group's offset comes off before its scale: (500 - 100) / 2 = 200 and (700 - 100) / 2 =
    // 300.
    EXPECT_FLOAT_EQ(inGroup.x, 200);
    EXPECT_FLOAT_EQ(inGroup.y, 300);
    EXPECT_TRUE(touches(item.node(), kHome)) << "hit in the parent's space";
    // The centred anchor makes the item span x 150 to 250, so 260 lies 10 points outside.
    EXPECT_FALSE(touches(item.node(), {260, 300}));
}

TEST(PraiseVoice, EveryNumberOfEachSetAndNoOther)
{
    const struct {
        PraiseSet set;
        const char* folder;
        int count;
    } sets[] = {{PraiseSet::Dressing, "sounds/dressing/", 17}, {PraiseSet::Speaking, "sounds/speaking/", 19}};
    // A fixed seed makes the draws repeatable; 2000 of them give each of at most 19 names ample
    // chance to come up.
    engine::random::seed(3);
    for (const auto& s : sets) {
        std::set<std::string> heard;
        for (int i = 0; i < 2000; ++i)
            heard.insert(praiseVoice(s.set));
        // With exactly this many distinct names, finding each expected one below leaves no room
        // for a stray.
        EXPECT_EQ(static_cast<int>(heard.size()), s.count) << s.folder;
        for (int n = 0; n < s.count; ++n)
            EXPECT_TRUE(heard.count(s.folder + std::to_string(n) + ".mp3")) << s.folder << n;
    }
}

} // namespace
