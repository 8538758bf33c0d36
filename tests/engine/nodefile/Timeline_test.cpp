#include "engine/nodefile/Timeline.h"

#include "engine/files/Files.h"
#include "engine/files/TextureCache.h"
#include "engine/nodefile/NodeDocument.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/scene/Sprite.h"

#include "../support/EngineFixture.h"
#include "../support/LogCapture.h"
#include "../support/TempDir.h"

namespace engine {
namespace {

// anim.csb runs at 30 frames a second like the fixture's clock, so one step is one file frame.
// "walk" (0..10) moves girl from x 0 to 100, hides her at 5 and swaps face's picture at 5;
// "wave" (20..30) moves her from y 50 to 100, rotates her with an ease in and steps her opacity.
class TimelineTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        NodeReader::clearCache();
        TextureCache::instance().removeAllTextures();
        Files::instance().setRoot(TEST_SOURCE_DIR "/engine/nodefile/fixtures");
        root = NodeReader::createNode("anim.csb");
        ASSERT_TRUE(root);
        runningLayer()->addChild(root.get());
        girl = root->findChild("girl");
        face = dynamic_cast<Sprite*>(girl->findChild("face"));
        ASSERT_TRUE(face);
        timeline = NodeReader::createTimeline("anim.csb");
        root->runAction(timeline);
    }
    void TearDown() override
    {
        NodeReader::clearCache();
        Files::instance().setRoot(".");
        EngineFixture::TearDown();
    }

    float x() const { return girl->getPosition().x; }
    // The "anim" records of the trace, without the director's own.
    std::vector<std::string> animEvents() const
    {
        std::vector<std::string> anims;
        for (const std::string& record : log.events)
            if (record.rfind("anim ", 0) == 0)
                anims.push_back(record);
        return anims;
    }
    float y() const { return girl->getPosition().y; }

    test::LogCapture log;
    RefPtr<Node> root;
    Node* girl = nullptr;
    Sprite* face = nullptr;
    RefPtr<Timeline> timeline;
};

TEST_F(TimelineTest, PlayingOnceStopsOnTheEndFrame)
{
    girl->setPosition(7, 7);
    ASSERT_TRUE(timeline->play("walk", false));
    EXPECT_EQ(girl->getPosition(), Vec2(0, 0)); // the start frame applies at once
    frames(5);
    EXPECT_NEAR(x(), 50, 1e-3);
    EXPECT_FALSE(girl->isVisible());
    EXPECT_EQ(face->picture(), "pics/b.png");
    EXPECT_EQ(face->getContentSize(), Size(4, 2));
    frames(5);
    EXPECT_NEAR(x(), 100, 1e-3);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_FLOAT_EQ(timeline->currentFrame(), 10);

    // Nothing after the range: the key at frame 20 belongs to "wave".
    frames(10);
    EXPECT_NEAR(x(), 100, 1e-3);
    EXPECT_FLOAT_EQ(timeline->currentFrame(), 10);
    EXPECT_EQ(timeline->currentAnimation(), "walk");
    EXPECT_EQ(root->numberOfRunningActions(), 1u); // a timeline never finishes by itself
}

TEST_F(TimelineTest, LoopingStartsEachRoundAgainWithItsHeldKeys)
{
    ASSERT_TRUE(timeline->play("walk", true));
    frames(6);
    EXPECT_FALSE(girl->isVisible());
    frames(6); // frame 12 is frame 2 of the second round
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_TRUE(timeline->isLooping());
    EXPECT_NEAR(timeline->currentFrame(), 2, 1e-3);
    EXPECT_NEAR(x(), 20, 1e-3);
    EXPECT_TRUE(girl->isVisible());
    EXPECT_EQ(face->picture(), "pics/a.png");
}

TEST_F(TimelineTest, EachRoundReachesAHeldKeyAgain)
{
    ASSERT_TRUE(timeline->play("walk", true));
    frames(4);
    ASSERT_TRUE(face->isVisible());
    face->setVisible(false); // the game hides it; the key at frame 3 holds until the next round
    frames(4);
    EXPECT_FALSE(face->isVisible());
    frames(4); // frame 1 of the second round, before the key: the key's value holds again
    EXPECT_TRUE(face->isVisible());
}

TEST_F(TimelineTest, UsesOnlyTheKeysOfThePlayedRange)
{
    ASSERT_TRUE(timeline->play("wave", false));
    // Before "wave" the position track's last key is [100, 0] at frame 10; wave starts on its own.
    EXPECT_EQ(girl->getPosition(), Vec2(0, 50));
    EXPECT_EQ(girl->getOpacity(), 200); // holds the first key of the range before it
    frames(5);
    EXPECT_NEAR(y(), 75, 1e-3);
    EXPECT_NEAR(girl->getRotation(), 80 * 0.125f, 1e-3); // ease in: t^3 at t = 0.5
    EXPECT_EQ(girl->getOpacity(), 200);                  // a step key holds to the next key
    frames(1);
    EXPECT_EQ(girl->getOpacity(), 100);
    // Tracks with no key in the range leave their node alone.
    EXPECT_TRUE(girl->isVisible());
    EXPECT_EQ(face->picture(), "pics/a.png");
}

TEST_F(TimelineTest, PauseHoldsInPlaceAndResumeGoesOn)
{
    ASSERT_TRUE(timeline->play("walk", false));
    frames(3);
    timeline->pause();
    frames(5);
    EXPECT_NEAR(x(), 30, 1e-3);
    EXPECT_FALSE(timeline->isPlaying());
    timeline->resume();
    frames(2);
    EXPECT_NEAR(x(), 50, 1e-3);
    frames(10);
    timeline->resume(); // finished: nothing to resume
    EXPECT_FALSE(timeline->isPlaying());
}

TEST_F(TimelineTest, GoingToFrameZeroPausesAtTheRestPose)
{
    ASSERT_TRUE(timeline->play("walk", false));
    frames(6);
    timeline->gotoFrameAndPause(0);
    EXPECT_EQ(girl->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(girl->isVisible());
    EXPECT_EQ(face->picture(), "pics/a.png");
    EXPECT_FLOAT_EQ(girl->getRotation(), 0); // before its first key (20) a track holds it
    EXPECT_EQ(girl->getOpacity(), 200);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->currentAnimation(), "");
    frames(5);
    EXPECT_EQ(girl->getPosition(), Vec2(0, 0));

    // Resuming plays the whole timeline on to its last frame, once.
    timeline->resume();
    frames(15); // frame 15: between the keys at 10 and 20
    EXPECT_NEAR(x(), 50, 1e-3);
    EXPECT_NEAR(y(), 25, 1e-3);
    frames(30);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_FLOAT_EQ(timeline->currentFrame(), 30);
    EXPECT_EQ(girl->getPosition(), Vec2(0, 100));
}

TEST_F(TimelineTest, GoingToAFrameUsesEveryKeyOfTheFile)
{
    timeline->gotoFrameAndPause(15);
    EXPECT_NEAR(x(), 50, 1e-3);
    EXPECT_NEAR(y(), 25, 1e-3);
    timeline->gotoFrameAndPause(1000); // beyond the end: the last frame
    EXPECT_FLOAT_EQ(timeline->currentFrame(), 30);
    EXPECT_EQ(girl->getPosition(), Vec2(0, 100));
}

TEST_F(TimelineTest, PlayReplacesWhatPlayedBeforeAndTracesIt)
{
    ASSERT_TRUE(timeline->play("walk", true));
    frames(4);
    ASSERT_TRUE(timeline->play("wave", false));
    EXPECT_EQ(girl->getPosition(), Vec2(0, 50));
    EXPECT_FALSE(timeline->isLooping());
    EXPECT_EQ(timeline->currentAnimation(), "wave");
    frames(20);
    EXPECT_EQ(girl->getPosition(), Vec2(0, 100)); // not back into "walk"
    EXPECT_EQ(animEvents(), (std::vector<std::string>{"anim root walk loop=1", "anim root wave loop=0"}));
}

TEST_F(TimelineTest, AnUnknownAnimationIsReportedAndChangesNothing)
{
    ASSERT_TRUE(timeline->play("walk", true));
    frames(3);
    log.clear();
    EXPECT_FALSE(timeline->play("run", false));
    EXPECT_EQ(log.missings, (std::vector<std::string>{"animation run in anim.csb"}));
    EXPECT_TRUE(animEvents().empty());
    EXPECT_EQ(timeline->currentAnimation(), "walk");
    EXPECT_TRUE(timeline->isLooping());
    frames(1);
    EXPECT_NEAR(x(), 40, 1e-3);
}

TEST_F(TimelineTest, HeldValuesApplyOnceSoTheGameCanChangeThem)
{
    ASSERT_TRUE(timeline->play("walk", false));
    frames(6);
    EXPECT_FALSE(girl->isVisible());
    girl->setVisible(true); // the game shows her again while the timeline runs on
    frames(2);
    EXPECT_TRUE(girl->isVisible());
}

TEST_F(TimelineTest, TracksBindBreadthFirstAndNotIntoNestedFiles)
{
    // Tracks: girl x4, face x2, pet; the two "tail" tracks find nothing (tail is inside pet.csb).
    EXPECT_EQ(timeline->boundTracks(), 7u);
    EXPECT_EQ(log.missings, (std::vector<std::string>{"node \"tail\" of the timeline of anim.csb"}));

    ASSERT_TRUE(timeline->play("walk", false));
    frames(5);
    Node* pet = root->findChild("pet");
    EXPECT_NEAR(pet->getScaleX(), 2, 1e-3); // a nested file's root is an entry of this file
    EXPECT_NEAR(pet->getScaleY(), 1.5f, 1e-3);
    EXPECT_EQ(pet->findChild("tail")->getPosition(), Vec2(7, 7));
    // Only the shallowest "girl" moves.
    EXPECT_EQ(root->findChild("deep")->findChild("girl")->getPosition(), Vec2(0, 0));
}

TEST_F(TimelineTest, StoppingDropsTheNodesAndEndsItForGood)
{
    ASSERT_TRUE(timeline->play("walk", false));
    const int references = girl->referenceCount();
    root->stopAllActions();
    EXPECT_EQ(timeline->boundTracks(), 0u);
    EXPECT_LT(girl->referenceCount(), references);
    timeline->resume();
    frames(5);
    EXPECT_EQ(girl->getPosition(), Vec2(0, 0));
    EXPECT_FALSE(timeline->isPlaying());
    log.clear();
    ASSERT_TRUE(timeline->play("wave", false)); // still traced under the node it ran on
    EXPECT_EQ(animEvents(), (std::vector<std::string>{"anim root wave loop=0"}));
}

TEST_F(TimelineTest, APlayBeforeTheTimelineRunsAppliesWhenItStarts)
{
    RefPtr<Node> other = NodeReader::createNode("anim.csb");
    root->addChild(other.get());
    Node* otherGirl = other->findChild("girl");
    otherGirl->setPosition(9, 9);
    RefPtr<Timeline> late = NodeReader::createTimeline("anim.csb");
    ASSERT_TRUE(late->play("wave", false));
    EXPECT_EQ(log.events.back(), "anim - wave loop=0");
    other->runAction(late);
    EXPECT_EQ(otherGirl->getPosition(), Vec2(0, 50));
}

// Jumps forwards and backwards over many keys, where the moving cursor has to search.
using TimelineJumpTest = EngineFixture;

TEST_F(TimelineJumpTest, FindsTheKeyAfterAnyJump)
{
    test::LogCapture log;
    test::TempDir dir;
    std::string keys;
    for (int frame = 0; frame <= 40; frame += 2)
        keys += (frame ? ", " : "") + std::string(R"({"frame": )") + std::to_string(frame) +
                R"(, "value": )" + std::to_string(frame * 10) + "}";
    test::writeFile(dir / "many.csb", R"({"root": {"name": "r"}, "tracks": [
        {"node": "r", "property": "rotation", "keys": [)" +
                                          keys + "]}]}");
    Files::instance().setRoot(dir.path());
    NodeReader::clearCache();

    RefPtr<Node> node = Node::create();
    node->setName("holder"); // answers to the file's root name as well
    RefPtr<Timeline> timeline = NodeReader::createTimeline("many.csb");
    node->runAction(timeline);
    ASSERT_EQ(timeline->boundTracks(), 1u);
    for (float frame : {33.5f, 3.0f, 39.0f, 0.5f, 12.25f, 12.5f, 40.0f, 1.0f}) {
        timeline->gotoFrameAndPause(frame);
        EXPECT_NEAR(node->getRotation(), frame * 10, 1e-3) << "frame " << frame;
    }
    EXPECT_TRUE(log.errors.empty());
    node->stopAllActions();
    NodeReader::clearCache();
    Files::instance().setRoot(".");
}

TEST(TimelineEase, CurvesOverAStretch)
{
    using timeline::Ease;
    const struct {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::Step, 0.9f, 0},
        {Ease::In, 0.5f, 0.125f},
        {Ease::Out, 0.5f, 0.875f},
        {Ease::InOut, 0.25f, 0.0625f},
        {Ease::InOut, 0.75f, 0.9375f},
        {Ease::In, 1, 1},
        {Ease::Out, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(timeline::applyEase(c.ease, c.t), c.expected, 1e-5) << int(c.ease) << " at " << c.t;
}

} // namespace
} // namespace engine
