// Dressing and packing the school bag: the whole chain the way a child plays it, and the touches
// that must not move it on.

#include "game/support/GameHarness.h"

#include "engine/scene/Sprite.h"
#include "game/activities/GamePlayScene2nd.h"

#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 30;
const std::string kPick = effect("scene1/common pick.mp3");
const std::string kCompletion = effect("sounds/completion.mp3");
const std::string kCombSound = effect("sounds/scene2/comb.mp3");

// One dropped item: what the child hears and sees after the drop at time T.
struct Drop {
    const char* item;
    const char* target;
    const char* dropSound; // at T, or ""
    const char* stepSound; // with the item vanishing at T + 0.25, or ""
    const char* copy;      // a runner path of what appears in its place
    const char* reaction;  // girl animation
    double reactionAt;     // after T
    const char* mainAnim;  // main timeline animation of the step, or ""
    double mainAt;
    const char* next; // the next hint, or "" when the bag comes next
    double nextAt;
};

const Drop kDressing[] = {
    {"dress", "rect", "", "scene2/Dressup_Goggles_Action.mp3", "girl/mainBone/lowerBone", "ani0", 0.25, "", 0,
     "indi1", 2.25},
    {"socks", "rect", "scene2/Dressup_Laugh.mp3", "", "girl/mainBone/rightLeg1Bone/rightLeg2Bone/rightSocks",
     "ani1", 0.25, "", 0, "indi2", 2.25},
    {"shoe", "rect", "", "scene2/Dressup_Shoes.mp3", "", "ani1", 0.5, "", 0, "indi3", 2.5},
    {"skateBoard", "rect", "", "scene2/Dressup_Dress_Up_2.mp3", "girl/mainBone/skateboardBone", "ani2", 0.25,
     "btn2ndCome", 2.25, "indi4", 3.25},
    {"glasses", "rect", "", "scene2/Dressup_Goggles.mp3", "girl/mainBone/faceBone/glasses", "ani1", 0.25, "",
     0, "indi5", 2.25},
    {"handWatch", "rect", "scene2/Dressup_Hat_Action.mp3", "",
     "girl/mainBone/rightShoulderBone/rightArmBone/watch", "ani0", 0.25, "", 0, "indi6", 2.25},
    {"ribbon", "rect", "", "scene2/Dressup_Hair.mp3", "girl/mainBone/faceBone/leftHairBone/ribbon", "ani1",
     0.25, "", 0, "indi7", 2.25},
};

const Drop kPacking[] = {
    {"tiffon", "bag", "", "sounds/scene2/Dressup_Down.mp3", "bag/0", "ani0", 0.25, "", 0, "indi9", 2.25},
    {"sharpner", "bag", "", "sounds/scene2/Dressup_Dress_Up_2.mp3", "bag/1", "ani1", 0.25, "", 0, "indi10",
     2.25},
    {"pencil", "bag", "", "sounds/speaking/10.mp3", "bag/2", "ani0", 0.25, "", 0, "indi11", 2.25},
    {"book", "bag", "", "sounds/speaking/11.mp3", "bag/3", "ani1", 0.25, "btn4thCome", 0.25, "indi12", 2.25},
    {"rubber", "bag", "", "sounds/speaking/12.mp3", "bag/4", "ani0", 0.25, "", 0, "indi13", 2.25},
    {"book2", "bag", "", "sounds/speaking/13.mp3", "bag/5", "ani1", 0.25, "closeBag", 2.25, "", 0},
};

class Dressing : public GameHarness {
protected:
    void SetUp() override
    {
        GameHarness::SetUp();
        show<GamePlayScene2nd>();
        entered = timeOf("entered GamePlayScene2nd");
        ASSERT_GE(entered, 0);
    }

    // The first time `event` happened at or after `from`, relative to `from`; -1 if never.
    double after(const std::string& event, double from) const
    {
        const double t = timeOf(event, from - 1e-6);
        return t < 0 ? -1 : t - from;
    }
    // `event` came `delay` after `from`, within the one frame in which a due callback runs.
    void expectAt(const std::string& event, double from, double delay)
    {
        const double seen = after(event, from);
        EXPECT_GE(seen, delay - 1e-6) << event;
        EXPECT_LE(seen, delay + kFrame + 1e-6) << event;
    }
    void waitUntilOffered(const std::string& hint)
    {
        const double start = now();
        while (now() - start < 5 && timeOf("anim indication " + hint + " loop=1", start - 1e-6) < 0)
            wait(kFrame);
        ASSERT_GE(timeOf("anim indication " + hint + " loop=1", start - 1e-6), 0) << hint << " never offered";
        wait(kFrame); // touches come after the hint, not in its frame
    }
    bool shown(const std::string& path) { return node(path)->isVisible(); }
    std::string picture(const std::string& path)
    {
        auto* sprite = dynamic_cast<engine::Sprite*>(node(path));
        return sprite ? sprite->picture() : "";
    }

    // Drops one item as a child would and checks the step against its row.
    void playDrop(const Drop& d)
    {
        SCOPED_TRACE(d.item);
        const double t = now();
        drag(d.item, d.target);
        EXPECT_EQ(count(kPick), pickSounds + (std::string(d.item) == "pencil" ? 0 : 1))
            << "every pick-up but the pencil's is heard";
        pickSounds = count(kPick);
        if (*d.dropSound) {
            expectAt(std::string("effect ") + d.dropSound + " loop=0", t, 0);
        }

        const float droppedAt = node(d.item)->getPosition().y;
        wait(0.2); // hopping on its target
        EXPECT_TRUE(shown(d.item));
        EXPECT_GT(node(d.item)->getPosition().y, droppedAt + 15);
        wait(0.1); // gone, and its copy shown on the girl or in the bag
        EXPECT_FALSE(shown(d.item));
        EXPECT_EQ(screen()->explosion()->isActive(), d.reactionAt < 0.3) << "the burst comes with the reaction";
        if (*d.copy) {
            EXPECT_TRUE(shown(d.copy));
        }
        if (*d.stepSound) {
            expectAt(std::string("effect ") + d.stepSound + " loop=0", t, 0.25);
        }

        wait(d.nextAt > 0 ? d.nextAt : d.mainAt + 0.1);
        expectAt(std::string("anim girl ") + d.reaction + " loop=0", t, d.reactionAt);
        expectAt(kCompletion, t, d.reactionAt);
        if (*d.mainAnim) {
            expectAt(std::string("anim root ") + d.mainAnim + "*", t, d.mainAt);
        }
        if (*d.next) {
            expectAt(std::string("anim indication ") + d.next + " loop=1", t, d.nextAt);
        }
    }

    GamePlayScene2nd* screen()
    {
        auto* found = dynamic_cast<GamePlayScene2nd*>(node("girl")->getParent()->getParent());
        EXPECT_NE(found, nullptr);
        return found;
    }

    double entered = -1;
    int pickSounds = 0;
};

TEST_F(Dressing, PlaysFromTheFirstItemToThePopup)
{
    expectAt(anim("root", "btn1stCome"), entered, 0);
    expectAt(effect("pop_up_open.mp3"), entered, 0);
    EXPECT_TRUE(saw(anim("girl", "breathing", kLoop)));
    EXPECT_TRUE(shown("bag/bagOpen"));
    EXPECT_FALSE(shown("bag/bagFront"));
    EXPECT_TRUE(shown("girl/mainBone/faceBone/unCombHair"));
    EXPECT_GT(node("rectHair")->getOpacity(), 200);

    waitUntilOffered("indi0");
    expectAt(anim("indication", "indi0", kLoop), entered, 1.0);

    for (const Drop& d : kDressing)
        playDrop(d);
    EXPECT_EQ(picture("girl/mainBone/upperDress"), "scene2/upper.png");
    EXPECT_FALSE(shown("girl/mainBone/lowerDress"));
    EXPECT_TRUE(shown("girl/mainBone/rightShoulderBone/dress"));
    EXPECT_TRUE(shown("girl/mainBone/leftShoulderBone/dress"));
    EXPECT_EQ(picture("girl/mainBone/rightLeg1Bone/rightLeg2Bone/rightShoe"), "scene2/rightShoe.png");
    EXPECT_EQ(picture("girl/mainBone/leftLeg1Bone/leftLeg2Bone/leftShoe"), "scene2/leftShoe.png");
    EXPECT_TRUE(shown("girl/mainBone/faceBone/rightHairBone/ribbon"));

    // Combing: 55 strokes fade "rectHair" from 255 to 200, the 56th finishes the hair.
    const double combing = now();
    rub("comb", "rectHair", 55);
    EXPECT_EQ(count(kPick), pickSounds + 1);
    pickSounds = count(kPick);
    EXPECT_EQ(count(kCombSound), 1) << "heard on the 30th stroke only";
    EXPECT_TRUE(saw("effects-stop"));
    EXPECT_TRUE(shown("girl/mainBone/faceBone/upperHair"));
    EXPECT_TRUE(shown("girl/mainBone/faceBone/rightHairBone/hair"));
    EXPECT_TRUE(shown("girl/mainBone/faceBone/leftHairBone/hair"));
    EXPECT_FALSE(shown("girl/mainBone/faceBone/unCombHair"));
    expectAt(anim("girl", "ani1"), combing, 0);
    wait(3.1);
    expectAt(anim("root", "btn3rdCome"), combing, 2.0);
    expectAt(anim("indication", "indi8", kLoop), combing, 3.0);
    EXPECT_LT(node("comb")->getBoundingBox().maxX(), 0) << "the comb has left the screen";

    for (const Drop& d : kPacking)
        playDrop(d);

    const double closing = now();
    tap("bag");
    tap("bag"); // a second tap while the bag closes does nothing
    wait(0.3);
    expectAt(effect("speaking/10.mp3"), closing, 0.25);
    EXPECT_TRUE(shown("bag/bagFront"));
    EXPECT_FALSE(shown("bag/bagOpen"));
    EXPECT_EQ(node("handP")->getOpacity(), 0);
    wait(2.0);
    expectAt(anim("root", "bagWearIndi", kLoop), closing, 2.25);
    EXPECT_EQ(node("handP")->getOpacity(), 255);
    EXPECT_EQ(count(effect("speaking/9.mp3")), 0);

    const double wearing = now();
    tap("bag");
    wait(3.5);
    expectAt(effect("speaking/9.mp3"), wearing, 0.25);
    EXPECT_FALSE(shown("bag"));
    EXPECT_TRUE(shown("girl/mainBone/bagBone"));
    EXPECT_TRUE(shown("girl/mainBone/rightBagFrontBone"));
    EXPECT_TRUE(shown("girl/mainBone/leftBagFrontBone"));
    expectAt("popup 2 level", wearing, 3.25); // 3 s after the bag is on her back
    expectAt(anim("root", "buttonBack"), wearing, 3.25);
    EXPECT_EQ(count("popup *"), 1);
    EXPECT_EQ(count(effect("when-finalized.mp3")), 1);
    EXPECT_EQ(node("home")->getScaleX(), 0);

    // The hints came in step order, one per item.
    const std::vector<std::string> hints = eventsSince(entered, "anim indication ");
    ASSERT_EQ(hints.size(), 14u);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(hints[i], "anim indication indi" + std::to_string(i) + " loop=1");
}

// Touches on what is not the current step change nothing: no sound, no animation, no progress.
TEST_F(Dressing, TouchesOffTheCurrentStepDoNothing)
{
    waitUntilOffered("indi0");
    const double t = now();
    tap("socks"); // not its turn yet
    tap("rect");  // the girl
    tap("bag");   // not open yet
    drag("shoe", "rect");
    tap(engine::Vec2{320, 40});
    EXPECT_EQ(node("clickParticle")->getPosition(), (engine::Vec2{320, 40}))
        << "only the click particle answers";
    wait(1.0);
    EXPECT_EQ(eventsSince(t, "effect"), std::vector<std::string>{});
    EXPECT_EQ(eventsSince(t, "anim"), std::vector<std::string>{});
    EXPECT_TRUE(shown("shoe"));
    EXPECT_NEAR(node("shoe")->getPosition().x, 50.85f, 0.01);

    // The dress still goes on: the chain was not moved by any of it.
    drag("dress", "rect");
    wait(0.3);
    EXPECT_FALSE(shown("dress"));
}

// A release away from the target sends the item home and keeps it the current step.
TEST_F(Dressing, ReleasedItemEasesHomeAndCanBeTriedAgain)
{
    waitUntilOffered("indi0");
    const engine::Vec2 home = node("dress")->getPosition();
    headless::Driver::down(centre("dress"));
    headless::Driver::move({160, 200}); // below the girl's box: no drop
    const double released = now();
    headless::Driver::up({160, 200});
    expectAt("effects-stop", released, 0);
    wait(0.55);
    EXPECT_NEAR(node("dress")->getPosition().x, home.x, 0.01);
    EXPECT_NEAR(node("dress")->getPosition().y, home.y, 0.01);
    expectAt(anim("indication", "indi0", kLoop), released, 0.5);

    // Taken up again before it is home: its hint does not come back under the finger.
    headless::Driver::down(centre("dress"));
    headless::Driver::move({160, 200});
    headless::Driver::up({160, 200});
    wait(0.2);
    const double retaken = now();
    headless::Driver::down(centre("dress"));
    headless::Driver::move({150, 560});
    wait(0.6);
    EXPECT_EQ(eventsSince(retaken, "anim indication"), std::vector<std::string>{});
    EXPECT_EQ(node("dress")->getPosition(), (engine::Vec2{150, 560})) << "it stays under the finger";
    headless::Driver::up({150, 560});
    wait(0.55);
    expectAt(anim("indication", "indi0", kLoop), retaken, 1.1);

    drag("dress", "rect");
    wait(2.5);
    EXPECT_FALSE(shown("dress"));
    EXPECT_TRUE(saw(anim("indication", "indi1", kLoop)));
}

// Combing progress survives a release; the stroke count for the sound does not.
TEST_F(Dressing, CombingKeepsItsProgressAcrossReleases)
{
    waitUntilOffered("indi0");
    for (const Drop& d : kDressing) {
        drag(d.item, d.target);
        wait(d.nextAt + 0.1);
    }

    struct Rub {
        int moves; // the rub adds one overlapping move on arriving in the zone
        int opacityAfter;
        int combSounds;
    };
    // 25 + 10 strokes: had the count survived the release, the 30th would sound in the second rub.
    const Rub rubs[] = {{24, 230, 0}, {9, 220, 0}};
    for (const Rub& r : rubs) {
        rub("comb", "rectHair", r.moves);
        EXPECT_EQ(node("rectHair")->getOpacity(), r.opacityAfter);
        EXPECT_EQ(count(kCombSound), r.combSounds);
        EXPECT_TRUE(shown("girl/mainBone/faceBone/unCombHair")) << "not combed yet";
        wait(0.6); // the comb is home again
        EXPECT_NEAR(node("comb")->getPosition().x, 52.41f, 0.01);
    }
    rub("comb", "rectHair", 20); // 220 down to 200, and the 21st stroke finishes
    EXPECT_FALSE(shown("girl/mainBone/faceBone/unCombHair"));
    EXPECT_TRUE(shown("girl/mainBone/faceBone/upperHair"));
}

// Home during a step's sequence: its pending callbacks never run.
TEST_F(Dressing, HomeInTheMiddleOfAStepStopsItsSequence)
{
    waitUntilOffered("indi0");
    drag("dress", "rect");
    wait(0.1);
    const double t = now();
    tap("home");
    wait(3.0);
    EXPECT_EQ(count(effect("scene2/Dressup_Goggles_Action.mp3")), 0);
    EXPECT_EQ(count(anim("indication", "indi1", kLoop)), 0);
    expectAt("effects-stop", t, 0);
    EXPECT_EQ(runningClass(), "GamePlaySceneSelection");
}

} // namespace
