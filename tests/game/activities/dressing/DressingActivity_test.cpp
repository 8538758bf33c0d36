// Dressing and packing the school bag: the whole chain the way a child plays it, every item
// released off its target once and eased to its own place on the panel, and the touches that
// must not move the chain on. The rows below are the dressing's item and step tables.

#include "game/support/GameHarness.h"

#include "game/activities/dressing/DressingActivity.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using headless::Driver;

const std::string kPick = effect("scene1/common pick.mp3");
const std::string kCompletion = effect("sounds/completion.mp3");
const std::string kCombSound = effect("sounds/scene2/comb.mp3");
const std::string kBreathing = anim("girl", "breathing", kLoop);
std::string girl(const std::string& name)
{
    return anim("girl", name);
}
std::string main_(const std::string& name, bool loop = false)
{
    return anim("root", name, loop);
}
std::string hint(const std::string& name)
{
    return anim("indication", name, kLoop);
}

// One item: where it rests on the panel and where it goes, and what is seen and heard from the
// moment it lands on its target (the comb's row says only where it rests; combing is its own).
struct Item {
    const char* node;
    const char* hint;
    const char* target;
    engine::Vec2 home;
    bool silentPickUp = false; // every pick-up but the pencil's is heard
    std::vector<Moment> landing = {};
    double nextAt = 0;     // the next item offered, or the bag ready to close
    const char* copy = ""; // a runner path of what appears in its place
};

const std::vector<Item>& items()
{
    static const std::vector<Item> rows = {
        {.node = "dress",
         .hint = "indi0",
         .target = "rect",
         .home = {53.74f, 659.29f},
         .landing = {{0.25, {effect("scene2/Dressup_Goggles_Action.mp3"), girl("ani0"), kCompletion}},
                     {2.25, {kBreathing, hint("indi1")}}},
         .nextAt = 2.25,
         .copy = "girl/mainBone/lowerBone"},
        {.node = "socks",
         .hint = "indi1",
         .target = "rect",
         .home = {56.22f, 554.92f},
         .landing = {{0, {effect("scene2/Dressup_Laugh.mp3")}},
                     {0.25, {girl("ani1"), kCompletion}},
                     {2.25, {kBreathing, hint("indi2")}}},
         .nextAt = 2.25,
         .copy = "girl/mainBone/rightLeg1Bone/rightLeg2Bone/rightSocks"},
        {.node = "shoe",
         .hint = "indi2",
         .target = "rect",
         .home = {50.85f, 456.74f},
         .landing = {{0.25, {effect("scene2/Dressup_Shoes.mp3")}},
                     {0.5, {girl("ani1"), kCompletion}},
                     {2.5, {kBreathing, hint("indi3")}}},
         .nextAt = 2.5,
         .copy = ""},
        {.node = "skateBoard",
         .hint = "indi3",
         .target = "rect",
         .home = {52.69f, 344.14f},
         .landing = {{0.25, {effect("scene2/Dressup_Dress_Up_2.mp3"), girl("ani2"), kCompletion}},
                     {2.25, {kBreathing, main_("btn2ndCome")}},
                     {3.25, {hint("indi4")}}},
         .nextAt = 3.25,
         .copy = "girl/mainBone/skateboardBone"},
        {.node = "glasses",
         .hint = "indi4",
         .target = "rect",
         .home = {45.69f, 653.33f},
         .landing = {{0.25, {effect("scene2/Dressup_Goggles.mp3"), girl("ani1"), kCompletion}},
                     {2.25, {kBreathing, hint("indi5")}}},
         .nextAt = 2.25,
         .copy = "girl/mainBone/faceBone/glasses"},
        {.node = "handWatch",
         .hint = "indi5",
         .target = "rect",
         .home = {52.29f, 553.58f},
         .landing = {{0, {effect("scene2/Dressup_Hat_Action.mp3")}},
                     {0.25, {girl("ani0"), kCompletion}},
                     {2.25, {kBreathing, hint("indi6")}}},
         .nextAt = 2.25,
         .copy = "girl/mainBone/rightShoulderBone/rightArmBone/watch"},
        {.node = "ribbon",
         .hint = "indi6",
         .target = "rect",
         .home = {53.89f, 452.03f},
         .landing = {{0.25, {effect("scene2/Dressup_Hair.mp3"), girl("ani1"), kCompletion}},
                     {2.25, {kBreathing, hint("indi7")}}},
         .nextAt = 2.25,
         .copy = "girl/mainBone/faceBone/leftHairBone/ribbon"},
        // Combed over the hair, never dropped: combing finishes it (below).
        {.node = "comb", .hint = "indi7", .target = "rectHair", .home = {52.41f, 346.1f}},
        {.node = "tiffon",
         .hint = "indi8",
         .target = "bag",
         .home = {52.38f, 660.44f},
         .landing = {{0.25, {effect("sounds/scene2/Dressup_Down.mp3"), girl("ani0"), kCompletion}},
                     {2.25, {kBreathing, hint("indi9")}}},
         .nextAt = 2.25,
         .copy = "bag/0"},
        {.node = "sharpner",
         .hint = "indi9",
         .target = "bag",
         .home = {52.49f, 550.12f},
         .landing = {{0.25, {effect("sounds/scene2/Dressup_Dress_Up_2.mp3"), girl("ani1"), kCompletion}},
                     {2.25, {kBreathing, hint("indi10")}}},
         .nextAt = 2.25,
         .copy = "bag/1"},
        {.node = "pencil",
         .hint = "indi10",
         .target = "bag",
         .home = {56.26f, 457.26f},
         .silentPickUp = true,
         .landing = {{0.25, {effect("sounds/speaking/10.mp3"), girl("ani0"), kCompletion}},
                     {2.25, {kBreathing, hint("indi11")}}},
         .nextAt = 2.25,
         .copy = "bag/2"},
        {.node = "book",
         .hint = "indi11",
         .target = "bag",
         .home = {54, 344.81f},
         .landing = {{0.25,
                      {effect("sounds/speaking/11.mp3"), girl("ani1"), kCompletion, main_("btn4thCome")}},
                     {2.25, {kBreathing, hint("indi12")}}},
         .nextAt = 2.25,
         .copy = "bag/3"},
        {.node = "rubber",
         .hint = "indi12",
         .target = "bag",
         .home = {57.48f, 656.18f},
         .landing = {{0.25, {effect("sounds/speaking/12.mp3"), girl("ani0"), kCompletion}},
                     {2.25, {kBreathing, hint("indi13")}}},
         .nextAt = 2.25,
         .copy = "bag/4"},
        {.node = "book2",
         .hint = "indi13",
         .target = "bag",
         .home = {53.53f, 555.53f},
         .landing = {{0.25, {effect("sounds/speaking/13.mp3"), girl("ani1"), kCompletion}},
                     {2.25, {kBreathing, main_("closeBag", kLoop)}}},
         .nextAt = 2.25,
         .copy = "bag/5"},
    };
    return rows;
}
constexpr int kComb = 7;
constexpr int kBagClose = 14; // the steps after the fourteen items
constexpr int kBagWear = 15;

// Combing: the hair is done once "rectHair" is at 200 or less, one unit a stroke.
constexpr int kCombedOpacity = 200;
const std::vector<Moment> kCombed = {{0, {kEffectsStop, girl("ani1"), kCompletion}},
                                     {2, {kBreathing, main_("btn3rdCome")}},
                                     {3, {hint("indi8")}}};
const std::vector<Moment> kBagClosing = {{0.25, {effect("speaking/10.mp3"), girl("ani0"), kCompletion}},
                                         {2.25, {kBreathing, main_("bagWearIndi", kLoop)}}};
const std::vector<Moment> kBagWearing = {
    {0.25, {effect("speaking/9.mp3"), girl("ani1"), kCompletion}},
    {3.25,
     {kBreathing, main_("buttonBack"), effect("when-finalized.mp3"), effect("congratulation2.mp3"),
      effect("completion.mp3"), kCompletion, popup(2)}}};

// Where a child lets go of an item away from every target: low on the floor, left of the bag.
const engine::Vec2 kOffTarget{160, 200};

class Dressing : public GameHarness {
protected:
    void SetUp() override
    {
        GameHarness::SetUp();
        show<DressingActivity>();
        entered = timeOf("entered GamePlayScene2nd");
        ASSERT_GE(entered, 0);
    }

    DressingActivity& screen() { return *runningScreen<DressingActivity>(); }
    const StepFlags& steps() { return screen().stepFlags(); }
    // The open step, -1 when none is; a strict chain never has two.
    int openStep()
    {
        EXPECT_LE(steps().openCount(), 1);
        return steps().firstOpen();
    }
    void waitUntilOffered(const std::string& name)
    {
        const double start = now();
        for (int frames = 0; frames < 5 / kFrame && timeOf(hint(name), start - 1e-6) < 0; ++frames)
            wait(kFrame);
        ASSERT_GE(timeOf(hint(name), start - 1e-6), 0) << name << " never offered";
        wait(kFrame); // touches come after the hint, not in its frame
    }
    engine::ParticleSystem* burst() { return screen().explosion(); }
    // What is seen and heard from the moment an item is taken up and dropped on its target: its
    // row's landing, after the pick-up sound.
    static std::vector<Moment> dropped(const Item& item)
    {
        std::vector<Moment> moments = item.landing;
        const std::vector<std::string> pick =
            item.silentPickUp ? std::vector<std::string>{} : std::vector<std::string>{kPick};
        if (moments.front().at == 0)
            moments.front().events.insert(moments.front().events.begin(), pick.begin(), pick.end());
        else
            moments.insert(moments.begin(), {0, pick});
        return moments;
    }
    // The same for combing the hair in `strokes` strokes: the pick-up sound and a comb sound every
    // 30th stroke before what the last one finishes.
    static std::vector<Moment> combed(int strokes)
    {
        std::vector<Moment> moments = kCombed;
        std::vector<std::string> first{kPick};
        first.insert(first.end(), strokes / 30, kCombSound);
        first.insert(first.end(), moments[0].events.begin(), moments[0].events.end());
        moments[0].events = first;
        return moments;
    }
    // The strokes that finish the hair from where it is now.
    int strokesLeft() { return node("rectHair")->getOpacity() - kCombedOpacity + 1; }

    // Drops the item on its target as a child would and checks the step against its row.
    void drop(int k)
    {
        const Item& item = items()[k];
        SCOPED_TRACE(std::string("dropped ") + item.node);
        ASSERT_EQ(openStep(), k);
        const double t = now();
        drag(item.node, item.target);
        const std::vector<Moment> moments = dropped(item);
        EXPECT_EQ(openStep(), -1) << "nothing is open while the item lands";

        const float droppedAt = node(item.node)->getPosition().y;
        wait(0.2); // hopping on its target
        EXPECT_TRUE(shown(item.node));
        EXPECT_GT(node(item.node)->getPosition().y, droppedAt + 15);
        wait(0.1); // gone, and its copy shown on the girl or in the bag
        EXPECT_FALSE(shown(item.node));
        double rewarded = -1;
        for (const Moment& m : item.landing)
            if (rewarded < 0 && std::find(m.events.begin(), m.events.end(), kCompletion) != m.events.end())
                rewarded = m.at;
        EXPECT_EQ(burst()->isActive(), rewarded <= 0.3) << "the step burst comes with the reaction";
        if (*item.copy) {
            EXPECT_TRUE(shown(item.copy));
        }
        wait(item.nextAt + kFrame - 0.3);
        expectMoments(t, moments);
        EXPECT_EQ(openStep(), k + 1);
        wait(kFrame);
    }

    // Takes step `k` as a child does, and says what is seen and heard from then on, moment by
    // moment, until the next step is offered (or the popup comes).
    std::vector<Moment> take(int k)
    {
        if (k == kBagClose || k == kBagWear) {
            tap("bag");
            return k == kBagClose ? kBagClosing : kBagWearing;
        }
        if (k == kComb) {
            const int strokes = strokesLeft();
            Driver::down(centre("comb"));
            moves(centre("rectHair"), strokes);
            Driver::up(centre("rectHair"));
            return combed(strokes);
        }
        const Item& item = items()[k];
        drag(item.node, item.target);
        return dropped(item);
    }
    // Frame by frame until step `k` is open, and a frame past it.
    void untilOpen(int k)
    {
        for (double waited = 0; openStep() != k && waited < 10; waited += kFrame)
            wait(kFrame);
        ASSERT_EQ(openStep(), k) << "step " << k << " did not open";
        wait(kFrame);
    }

    // Everything seen and heard from `t` until now.
    std::vector<std::string> since(double t) const { return seenOrHeardBetween(t, now()); }

    double entered = -1;
};

TEST_F(Dressing, PlaysFromTheFirstItemToThePopup)
{
    EXPECT_EQ(seenOrHeardBetween(entered, entered + kWithinFrame),
              (std::vector<std::string>{kBreathing, anim("curtain1", "ani0", kLoop),
                                        anim("curtain2", "ani0", kLoop), anim("bird1", "ani0", kLoop),
                                        anim("bird2", "ani0", kLoop), main_("btn1stCome"),
                                        effect("pop_up_open.mp3")}));
    EXPECT_TRUE(shown("bag/bagOpen"));
    EXPECT_FALSE(shown("bag/bagFront"));
    EXPECT_TRUE(shown("girl/mainBone/faceBone/unCombHair"));
    EXPECT_GT(node("rectHair")->getOpacity(), 200);
    EXPECT_EQ(openStep(), -1);

    waitUntilOffered("indi0");
    EXPECT_TRUE(cameAt(hint("indi0"), entered, 1.0));
    for (int k = 0; k < kComb; ++k)
        drop(k);
    EXPECT_EQ(picture("girl/mainBone/upperDress"), "scene2/upper.png");
    EXPECT_FALSE(shown("girl/mainBone/lowerDress"));
    EXPECT_TRUE(shown("girl/mainBone/rightShoulderBone/dress"));
    EXPECT_TRUE(shown("girl/mainBone/leftShoulderBone/dress"));
    EXPECT_EQ(picture("girl/mainBone/rightLeg1Bone/rightLeg2Bone/rightShoe"), "scene2/rightShoe.png");
    EXPECT_EQ(picture("girl/mainBone/leftLeg1Bone/leftLeg2Bone/leftShoe"), "scene2/leftShoe.png");
    EXPECT_TRUE(shown("girl/mainBone/faceBone/rightHairBone/ribbon"));
    EXPECT_TRUE(shown("girl/mainBone/leftLeg1Bone/leftLeg2Bone/leftSocks"));

    // Combing: each stroke over the hair lowers "rectHair" by one from its start; the stroke after
    // it has reached 200 finishes the hair. The comb sound comes on every 30th stroke.
    const int strokes = strokesLeft();
    const double combing = now();
    Driver::down(centre("comb"));
    for (int i = 1; i < strokes; ++i) {
        Driver::move(centre("rectHair"));
        if (i == 29 || i == 30) {
            EXPECT_EQ(count(kCombSound), i / 30) << "after " << i << " strokes";
        }
    }
    EXPECT_TRUE(shown("girl/mainBone/faceBone/unCombHair")) << "not combed yet";
    EXPECT_EQ(node("rectHair")->getOpacity(), kCombedOpacity);
    Driver::move(centre("rectHair"));
    Driver::up(centre("rectHair"));
    EXPECT_TRUE(shown("girl/mainBone/faceBone/upperHair"));
    EXPECT_TRUE(shown("girl/mainBone/faceBone/rightHairBone/hair"));
    EXPECT_TRUE(shown("girl/mainBone/faceBone/leftHairBone/hair"));
    EXPECT_FALSE(shown("girl/mainBone/faceBone/unCombHair"));
    EXPECT_EQ(openStep(), -1);
    wait(0.5 + kFrame);
    expectNear(node("comb")->getPosition(), {52.41f, 346.1f}); // back on the panel first
    wait(2.5);
    EXPECT_LT(node("comb")->getBoundingBox().maxX(), 0) << "then off the screen";
    expectNear(node("comb")->getPosition(), {-52.41f, 346.1f});
    expectMoments(combing, combed(strokes));

    for (int k = kComb + 1; k < kBagClose; ++k)
        drop(k);

    const double closing = now();
    tap("bag");
    tap("bag"); // a second tap while the bag closes does nothing
    EXPECT_EQ(node("handP")->getOpacity(), 0);
    wait(0.3);
    EXPECT_TRUE(shown("bag/bagFront"));
    EXPECT_FALSE(shown("bag/bagOpen"));
    wait(2.0);
    EXPECT_EQ(node("handP")->getOpacity(), 255);
    expectMoments(closing, kBagClosing);
    EXPECT_EQ(openStep(), kBagWear);

    const double wearing = now();
    tap("bag");
    EXPECT_EQ(node("handP")->getOpacity(), 0);
    wait(3.5);
    EXPECT_FALSE(shown("bag"));
    EXPECT_TRUE(shown("girl/mainBone/bagBone"));
    EXPECT_TRUE(shown("girl/mainBone/rightBagFrontBone"));
    EXPECT_TRUE(shown("girl/mainBone/leftBagFrontBone"));
    expectMoments(wearing, kBagWearing); // the popup 3 s after the bag is on her back
    EXPECT_EQ(count("popup *"), 1);
    EXPECT_EQ(node("home")->getScaleX(), 0);
    EXPECT_EQ(openStep(), -1);
}

// Each step on its own, reached by taking the ones before as soon as each opens: a wrong wait or
// sound in one step fails that step's test alone.
class DressingStep : public Dressing, public ::testing::WithParamInterface<int> {};

TEST_P(DressingStep, PlaysAsItsRowSays)
{
    const int k = GetParam();
    for (int s = 0; s < k; ++s) {
        untilOpen(s);
        take(s);
    }
    untilOpen(k);
    const double t = now();
    const std::vector<Moment> moments = take(k);
    EXPECT_EQ(openStep(), -1) << "nothing is open while the step plays";
    wait(moments.back().at + 2 * kFrame);
    expectMoments(t, moments);
    if (k < kBagWear) {
        EXPECT_EQ(openStep(), k + 1) << "the next step is offered";
    } else {
        EXPECT_EQ(count("popup *"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, DressingStep, ::testing::Range(0, kBagWear + 1),
                         [](const auto& p) { return "step" + std::to_string(p.param); });

// Taken up again on its way home: the finger wins, and its hint does not come back under it.
TEST_F(Dressing, AnItemTakenUpAgainOnItsWayHomeStaysUnderTheFinger)
{
    waitUntilOffered("indi0");
    Driver::down(centre("dress"));
    Driver::move(kOffTarget);
    Driver::up(kOffTarget);
    wait(0.2);
    const double retaken = now();
    Driver::down(centre("dress"));
    Driver::move({150, 560});
    wait(0.6);
    EXPECT_EQ(since(retaken), std::vector<std::string>{kPick});
    EXPECT_EQ(node("dress")->getPosition(), (engine::Vec2{150, 560}));
    Driver::up({150, 560});
    wait(0.55);
    EXPECT_TRUE(cameAt(hint("indi0"), retaken, 1.1));
    drop(0);
}

// Combing progress survives a release; the stroke count for the sound does not.
TEST_F(Dressing, CombingKeepsItsProgressAcrossReleases)
{
    waitUntilOffered("indi0");
    for (int k = 0; k < kComb; ++k)
        drop(k);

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
        expectNear(node("comb")->getPosition(), items()[kComb].home);
    }
    rub("comb", "rectHair", 20); // 220 down to 200, and the 21st stroke finishes
    EXPECT_FALSE(shown("girl/mainBone/faceBone/unCombHair"));
    EXPECT_TRUE(shown("girl/mainBone/faceBone/upperHair"));
}

} // namespace
