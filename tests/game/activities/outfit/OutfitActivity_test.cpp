// Choosing an outfit: the four things put on in their order, the twenty put away in any order,
// the popup with the twentieth, and the touches that must not move the activity on.

#include "game/support/GameHarness.h"

#include "game/activities/outfit/OutfitActivity.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string kPick = effect("sounds/selection.mp3");
const std::string kStepSound = effect("sounds/completion.mp3");
const std::string kPlacedSound = effect("completion.mp3");
const std::string kBackHome = effect("sounds/scene4/selection sound.mp3");
const std::string kFreeHint = anim("part2", "ani0", kLoop);

// What the girl shows once a thing is on: a picture at a bone path, or a part shown ("" picture).
struct Change {
    const char* bone;
    const char* picture;
};

struct Guided {
    const char* item;
    const char* hint;
    const char* voice;
    const char* reaction;
    float homeX, homeY;
    std::vector<Change> changes;
};

const Guided kGuided[] = {
    {"dress",
     "indi0",
     "sounds/speaking/19.mp3",
     "ani0",
     50.53f,
     658.91f,
     {{"girl/mainBone/upperDress", "scene4/dress1.png"}, {"girl/mainBone/lowerDress", "scene4/dress2.png"}}},
    {"glasses",
     "indi1",
     "sounds/speaking/18.mp3",
     "ani1",
     53.61f,
     556.09f,
     {{"girl/mainBone/faceBone/glassess", ""}}},
    {"ribbon",
     "indi2",
     "sounds/speaking/17.mp3",
     "ani1",
     52.49f,
     463.1f,
     {{"girl/mainBone/faceBone/rightHairBone/rightRibbon", "scene4/hair1.png"},
      {"girl/mainBone/faceBone/leftHairBone/leftRibbon", "scene4/hair2.png"}}},
    {"shoe",
     "indi3",
     "sounds/speaking/16.mp3",
     "ani2",
     48.67f,
     349.06f,
     {{"girl/mainBone/rightLeg1Bone/rightLeg2Bone/rightShoe", "scene4/shoe2.png"},
      {"girl/mainBone/leftLeg1Bone/leftLeg2Bone/leftShoe", "scene4/shoe1.png"}}},
};

// Where the twenty rest on the rug.
const engine::Vec2 kFreeHomes[20] = {
    {80.3f, 185.56f},   {170.24f, 199.49f}, {124.57f, 121.19f}, {522.56f, 123.37f}, {449.71f, 137.5f},
    {553.02f, 257.12f}, {450.8f, 261.47f},  {344.23f, 170.13f}, {257.24f, 302.79f}, {98.47f, 289.74f},
    {257.24f, 167.95f}, {355.1f, 250.6f},   {598.68f, 146.2f},  {313.78f, 104.88f}, {209.39f, 61.38f},
    {59.33f, 67.91f},   {392.08f, 72.26f},  {496.47f, 54.86f},  {402.95f, 196.22f}, {259.41f, 224.5f},
};

std::string item(int i)
{
    return "item" + std::to_string(i);
}
std::string place(int i)
{
    return "placed" + std::to_string(i);
}

// One step: the thing dragged and where it goes, and what is seen and heard from the touch on,
// moment by moment: the four put on her, each until the next is offered (after the shoes, the
// rug); then the twenty, each put away first, until the rug's wave comes back.
struct StepRow {
    std::string name;
    std::string item;
    std::string onto;
    std::vector<Moment> moments;
};

std::vector<StepRow> stepRows()
{
    std::vector<StepRow> rows;
    const std::string breathing = anim("girl", "breathing", kLoop);
    for (std::size_t k = 0; k < std::size(kGuided); ++k) {
        const Guided& g = kGuided[k];
        const bool shoes = k + 1 == std::size(kGuided);
        std::vector<std::string> putOn = {effect(g.voice), anim("girl", g.reaction), kStepSound};
        if (shoes)
            putOn.push_back(anim("root", "btnBack"));
        const std::vector<std::string> next =
            shoes ? std::vector<std::string>{breathing, anim("root", "part2Come"), kFreeHint}
                  : std::vector<std::string>{breathing, anim("indication", kGuided[k + 1].hint, kLoop)};
        // The touch up restarts the rug's wave too, though the rug is not offered yet.
        rows.push_back(
            {g.item, g.item, "rect", {{0, {kPick}}, {0.25, putOn}, {0.5, {kFreeHint}}, {2.25, next}}});
    }
    for (int i = 0; i < 20; ++i)
        rows.push_back({item(i),
                        item(i),
                        place(i),
                        {{0, {"effect sounds/speaking/*", kPlacedSound}}, {0.5, {kFreeHint}}}});
    return rows;
}

class Outfit : public GameHarness {
protected:
    void SetUp() override
    {
        GameHarness::SetUp();
        show<OutfitActivity>();
        entered = timeOf("entered GamePlayScene4th");
        ASSERT_GE(entered, 0);
    }

    void waitFor(const std::string& event)
    {
        const double start = now();
        for (int frames = 0; frames < 5 / kFrame && timeOf(event, start - 1e-6) < 0; ++frames)
            wait(kFrame);
        ASSERT_GE(timeOf(event, start - 1e-6), 0) << event << " never came";
        wait(kFrame); // touches come after it, not in its frame
    }
    OutfitActivity* screen()
    {
        auto* found = runningScreen<OutfitActivity>();
        EXPECT_NE(found, nullptr);
        return found;
    }
    // The four things put on, as quickly as the chain allows; the twenty are offered after.
    void dressHer()
    {
        waitFor(anim("indication", "indi0", kLoop));
        for (const Guided& g : kGuided) {
            drag(g.item, "rect");
            wait(2.3);
        }
        ASSERT_TRUE(screen()->freeItems().isOpen(0)) << "the free choice has not opened";
        wait(0.5); // part 2 has come in
    }

    double entered = -1;
};

// Each step on its own: a guided one reached by putting the ones before on as soon as each is
// offered, a free one put away first once the rug is offered. A wrong wait or sound in one step
// fails that step's test alone.
class OutfitStep : public Outfit, public ::testing::WithParamInterface<int> {};

TEST_P(OutfitStep, PlaysAsItsRowSays)
{
    const std::vector<StepRow> rows = stepRows();
    const int k = GetParam();
    const StepRow& row = rows[static_cast<std::size_t>(k)];
    // Frame by frame until the guided step, or the free item, is open.
    const auto untilOpen = [this](int step) {
        const auto open = [&] {
            return step < OutfitActivity::kGuidedCount
                       ? screen()->stepFlags().isOpen(step)
                       : screen()->freeItems().isOpen(step - OutfitActivity::kGuidedCount);
        };
        for (double waited = 0; !open() && waited < 10; waited += kFrame)
            wait(kFrame);
        ASSERT_TRUE(open()) << "step " << step << " did not open";
        wait(kFrame);
    };
    for (int s = 0; s < std::min(k, OutfitActivity::kGuidedCount); ++s) {
        untilOpen(s);
        drag(rows[static_cast<std::size_t>(s)].item, rows[static_cast<std::size_t>(s)].onto);
    }
    untilOpen(k);
    const double t = now();
    drag(row.item, row.onto);
    wait(row.moments.back().at + 2 * kFrame);
    expectMoments(t, row.moments);
    if (k + 1 < OutfitActivity::kGuidedCount) {
        EXPECT_TRUE(screen()->stepFlags().isOpen(k + 1)) << "the next is offered";
    } else if (k + 1 == OutfitActivity::kGuidedCount) {
        EXPECT_EQ(screen()->stepFlags().openCount(), OutfitActivity::kFreeCount) << "the twenty are offered";
    } else {
        EXPECT_EQ(screen()->placedCount(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, OutfitStep,
                         ::testing::Range(0, OutfitActivity::kGuidedCount + OutfitActivity::kFreeCount),
                         [](const auto& p) { return stepRows()[static_cast<std::size_t>(p.param)].name; });

// The whole activity as a child plays it: the chain, what she hears and how the girl changes.
TEST_F(Outfit, PlaysFromEntryToThePopup)
{
    expectAt(anim("root", "btn1stCome"), entered, 0);
    EXPECT_TRUE(saw(anim("girl", "breathing", kLoop)));
    for (const std::string& loop : {anim("curtain1", "ani0", kLoop), anim("curtain2", "ani0", kLoop),
                                    anim("bird1", "ani0", kLoop), anim("bird2", "ani0", kLoop)}) {
        EXPECT_TRUE(saw(loop)) << loop;
    }
    EXPECT_FALSE(shown("girl/mainBone/faceBone/glassess"));
    EXPECT_FALSE(shown("part2")) << "the twenty wait until the shoes are on";
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(shown(place(i))) << place(i);
    }
    EXPECT_FALSE(screen()->stepFlags().isOpen(0)) << "nothing is open before the first hint";
    EXPECT_EQ(count("anim indication *"), 0);

    waitFor(anim("indication", "indi0", kLoop));
    expectAt(anim("indication", "indi0", kLoop), entered, 1.0);
    EXPECT_TRUE(screen()->stepFlags().strict());

    int picks = 0;
    for (int step = 0; step < 4; ++step) {
        const Guided& g = kGuided[step];
        SCOPED_TRACE(g.item);
        EXPECT_NEAR(node(g.item)->getPosition().x, g.homeX, 0.01) << "it rests at its home";
        EXPECT_NEAR(node(g.item)->getPosition().y, g.homeY, 0.01);
        EXPECT_EQ(screen()->stepFlags().openCount(), 1);
        EXPECT_TRUE(screen()->stepFlags().isOpen(step));

        const double t = now();
        drag(g.item, "rect"); // dropped on the first move that touches the girl
        EXPECT_EQ(count(kPick), ++picks) << "picked up with the selection sound";
        EXPECT_FALSE(screen()->stepFlags().isOpen(step)) << "closed at the drop";

        const float droppedAt = node(g.item)->getPosition().y;
        wait(0.2); // hopping on the girl
        EXPECT_TRUE(shown(g.item));
        EXPECT_GT(node(g.item)->getPosition().y, droppedAt + 15);
        EXPECT_EQ(count(std::string("effect ") + g.voice + " loop=0"), 0);
        wait(0.1); // put on
        EXPECT_FALSE(shown(g.item));
        for (const Change& c : g.changes) {
            if (*c.picture) {
                EXPECT_EQ(picture(c.bone), c.picture) << c.bone;
            } else {
                EXPECT_TRUE(shown(c.bone)) << c.bone;
            }
        }
        EXPECT_TRUE(screen()->explosion()->isActive());
        expectAt(std::string("effect ") + g.voice + " loop=0", t, 0.25);
        expectAt(std::string("anim girl ") + g.reaction + " loop=0", t, 0.25);
        expectAt(kStepSound, t, 0.25);
        if (step == 3) {
            expectAt(anim("root", "btnBack"), t, 0.25);
        }
        EXPECT_FALSE(screen()->stepFlags().isOpen(step + 1)) << "the next comes 2 s later";

        wait(2.0);
        expectAt(anim("girl", "breathing", kLoop), t, 2.25);
        if (step < 3) {
            expectAt(std::string("anim indication ") + kGuided[step + 1].hint + " loop=1", t, 2.25);
            EXPECT_TRUE(screen()->stepFlags().isOpen(step + 1));
        } else {
            expectAt(anim("root", "part2Come"), t, 2.25);
            expectAt(kFreeHint, t + 2.0, 0.25);
        }
        // The touch up restarts the rug's hint too, though the rug is not offered yet.
        expectAt(kFreeHint, t, 0.5);
    }
    // Each change stays: the girl is fully dressed now.
    EXPECT_EQ(picture("girl/mainBone/upperDress"), "scene4/dress1.png");
    EXPECT_TRUE(shown("girl/mainBone/faceBone/glassess"));
    EXPECT_EQ(picture("girl/mainBone/faceBone/leftHairBone/leftRibbon"), "scene4/hair2.png");
    EXPECT_EQ(picture("girl/mainBone/leftLeg1Bone/leftLeg2Bone/leftShoe"), "scene4/shoe1.png");
    const std::vector<std::string> hints = eventsSince(entered, "anim indication ");
    EXPECT_EQ(hints, (std::vector<std::string>{
                         anim("indication", "indi0", kLoop), anim("indication", "indi1", kLoop),
                         anim("indication", "indi2", kLoop), anim("indication", "indi3", kLoop)}));

    // The twenty, all open at once; put away from the last to the first to show that any order goes.
    wait(0.5);
    EXPECT_TRUE(shown("part2"));
    EXPECT_EQ(screen()->stepFlags().openCount(), 20);
    EXPECT_FALSE(screen()->stepFlags().strict());
    for (int i = 19; i > 0; --i) {
        SCOPED_TRACE(item(i));
        EXPECT_NEAR(node(item(i))->getPosition().x, kFreeHomes[i].x, 0.01);
        EXPECT_NEAR(node(item(i))->getPosition().y, kFreeHomes[i].y, 0.01);
        screen()->explosion()->stopSystem(); // so that the drop must start it again
        const double t = now();
        drag(item(i), place(i));
        EXPECT_TRUE(screen()->explosion()->isActive()) << "the burst comes with the placing";
        const std::vector<std::string> heard = eventsSince(t, "effect ");
        ASSERT_EQ(heard.size(), 2u) << "a praise word and the placing sound, no pick-up sound";
        const std::string prefix = "effect sounds/speaking/";
        ASSERT_EQ(heard[0].compare(0, prefix.size(), prefix), 0) << heard[0];
        const int word = std::atoi(heard[0].c_str() + prefix.size());
        EXPECT_GE(word, 0);
        EXPECT_LE(word, 18) << heard[0];
        EXPECT_EQ(heard[0], prefix + std::to_string(word) + ".mp3 loop=0");
        EXPECT_EQ(heard[1], kPlacedSound);
        EXPECT_TRUE(shown(place(i)));
        EXPECT_EQ(node(item(i))->getOpacity(), 0);
        EXPECT_EQ(screen()->placedCount(), 20 - i);
        EXPECT_FALSE(screen()->freeItems().isOpen(i));

        wait(0.25); // the place turns once round in 0.5 s
        const float halfway = node(place(i))->getRotation();
        EXPECT_GT(halfway, 90);
        EXPECT_LT(halfway, 270);
        wait(0.25 + kFrame);
        EXPECT_NEAR(node(place(i))->getRotation(), 360, 0.01);
        expectAt(kFreeHint, t, 0.5); // the hint wave comes back after every release
    }
    EXPECT_EQ(count("popup *"), 0);

    // The twentieth: the popup comes in the very move that puts it away.
    headless::Driver::down(centre(item(0)));
    const double placing = now();
    headless::Driver::move(centre(place(0)));
    EXPECT_EQ(screen()->placedCount(), 20);
    EXPECT_EQ(count("popup 4 level"), 1);
    EXPECT_NEAR(timeOf("popup 4 level"), placing, 1e-9);
    EXPECT_TRUE(saw("log level Done 20"));
    const std::vector<std::string> heard = eventsSince(placing, "effect ");
    ASSERT_GE(heard.size(), 5u) << "the popup's own sounds follow";
    EXPECT_EQ(heard[1], kPlacedSound);
    EXPECT_EQ(std::vector<std::string>(heard.begin() + 2, heard.begin() + 5),
              (std::vector<std::string>{effect("when-finalized.mp3"), effect("congratulation2.mp3"),
                                        effect("completion.mp3")}));
    EXPECT_EQ(node("home")->getScaleX(), 0);
    headless::Driver::up(centre(place(0)));

    // Nothing more can be put away; the count stays at 20 and the popup comes once.
    wait(1.0);
    drag(item(0), place(0));
    drag(item(5), place(5));
    wait(1.0);
    EXPECT_EQ(screen()->placedCount(), 20);
    EXPECT_EQ(count("popup *"), 1);
    EXPECT_EQ(count("log level Done*"), 1);
}

// What is not the current step answers with the click particle only: the dress stays the step.
// Her reactions move her arms through their path: from one frame to the next a shoulder turns
// by no more than a finger's width of arm, and raising them from her sides to over her head takes
// a fifth of a second or more (it once jumped 80 degrees of the way in two frames).
TEST_F(Outfit, HerReactionsMoveTheArmsThroughTheirPath)
{
    constexpr float kMostInAFrame = 35;    // degrees
    constexpr int kLeastFramesToRaise = 6; // from under 40 degrees out to over 120
    waitFor(anim("indication", "indi0", kLoop));
    for (const Guided& g : kGuided) {
        SCOPED_TRACE(g.reaction);
        drag(g.item, "rect");
        std::vector<float> right, left;
        for (int frame = 0; frame < 2.3 / kFrame; ++frame) {
            right.push_back(std::abs(node("girl/mainBone/rightShoulderBone")->getRotation()));
            left.push_back(std::abs(node("girl/mainBone/leftShoulderBone")->getRotation()));
            wait(kFrame);
        }
        ASSERT_TRUE(saw(anim("girl", g.reaction))) << "the reaction played";
        for (const std::vector<float>* arm : {&right, &left}) {
            int lowAt = -1;
            for (std::size_t f = 1; f < arm->size(); ++f) {
                EXPECT_LE(std::abs((*arm)[f] - (*arm)[f - 1]), kMostInAFrame) << "frame " << f;
                if ((*arm)[f - 1] < 40)
                    lowAt = static_cast<int>(f - 1);
                if ((*arm)[f] > 120 && (*arm)[f - 1] <= 120 && lowAt >= 0) {
                    EXPECT_GE(static_cast<int>(f) - lowAt, kLeastFramesToRaise) << "raised at frame " << f;
                }
            }
        }
    }
}

TEST_F(Outfit, TouchesOffTheCurrentStepDoNothing)
{
    waitFor(anim("indication", "indi0", kLoop));
    const double t = now();
    tap("glasses");           // not its turn yet
    drag("ribbon", "rect");   // nor this
    drag("item3", "placed3"); // the twenty are not offered yet
    tap(engine::Vec2{600, 40});
    EXPECT_EQ(node("clickParticle")->getPosition(), (engine::Vec2{600, 40}));
    wait(1.0);
    EXPECT_EQ(eventsSince(t, "effect"), std::vector<std::string>{});
    EXPECT_FALSE(shown("placed3"));
    EXPECT_NEAR(node("ribbon")->getPosition().x, 52.49f, 0.01);
    EXPECT_NEAR(node("ribbon")->getPosition().y, 463.1f, 0.01);
    EXPECT_TRUE(screen()->stepFlags().isOpen(0));
    // Each of the four touch ups restarts the rug's hint 0.5 s later, even before the rug is
    // offered: that is the only animation these touches start.
    EXPECT_EQ(eventsSince(t, "anim"), std::vector<std::string>(4, kFreeHint));
    expectAt(kFreeHint, t, 0.5);
    EXPECT_FALSE(shown("part2"));

    drag("dress", "rect");
    wait(0.3);
    EXPECT_FALSE(shown("dress")) << "the dress still goes on";
}

// Let go away from the girl: home in 0.5 s, then its hint again; taken up again on the way, it
// stays under the finger and its hint waits for the next release.
TEST_F(Outfit, AThingLetGoOffTheGirlGoesHomeAndIsHintedAgain)
{
    waitFor(anim("indication", "indi0", kLoop));
    headless::Driver::down(centre("dress"));
    headless::Driver::move({150, 200}); // below the girl: no drop
    const double released = now();
    headless::Driver::up({150, 200});
    expectAt("effects-stop", released, 0);
    wait(0.25);
    EXPECT_GT(node("dress")->getPosition().y, 200 + 50) << "on its way home";
    EXPECT_LT(node("dress")->getPosition().y, 658.91f - 50);
    wait(0.25 + kFrame);
    EXPECT_NEAR(node("dress")->getPosition().x, 50.53f, 0.01);
    EXPECT_NEAR(node("dress")->getPosition().y, 658.91f, 0.01);
    expectAt(kBackHome, released, 0.5);
    expectAt(anim("indication", "indi0", kLoop), released, 0.5);
    EXPECT_TRUE(screen()->stepFlags().isOpen(0));

    headless::Driver::down(centre("dress"));
    headless::Driver::move({150, 200});
    headless::Driver::up({150, 200});
    wait(0.2);
    const double retaken = now();
    headless::Driver::down(centre("dress"));
    headless::Driver::move({160, 300});
    wait(0.6);
    EXPECT_EQ(eventsSince(retaken, "anim indication"), std::vector<std::string>{});
    EXPECT_EQ(count(kBackHome), 1);
    EXPECT_EQ(node("dress")->getPosition(), (engine::Vec2{160, 300})) << "it stays under the finger";
    headless::Driver::up({160, 300});
    wait(0.5 + kFrame);
    EXPECT_EQ(count(kBackHome), 2);

    drag("dress", "rect");
    wait(2.5);
    EXPECT_EQ(picture("girl/mainBone/upperDress"), "scene4/dress1.png");
    EXPECT_TRUE(saw(anim("indication", "indi1", kLoop)));
}

// Where two of the twenty overlap on the rug, a touch in both takes the lower number; let go off
// its place, it eases home, its place hides again and it stays open.
TEST_F(Outfit, OverlappingThingsGiveTheLowerNumberAndALetGoOneGoesHome)
{
    dressHer();
    struct Overlap {
        int lower, upper;
        engine::Vec2 touch; // inside both boxes
    };
    const Overlap overlaps[] = {{10, 19, {258, 196}}, {7, 18, {373, 183}}};
    for (const Overlap& o : overlaps) {
        SCOPED_TRACE(item(o.lower));
        ASSERT_TRUE(headless::Driver::worldBox(node(item(o.lower))).containsPoint(o.touch));
        ASSERT_TRUE(headless::Driver::worldBox(node(item(o.upper))).containsPoint(o.touch));
        const engine::Vec2 upperHome = node(item(o.upper))->getPosition();

        headless::Driver::down(o.touch);
        EXPECT_TRUE(shown(place(o.lower))) << "its place shows while it is held";
        EXPECT_FALSE(shown(place(o.upper)));
        EXPECT_EQ(node(item(o.lower))->getLocalZOrder(), 5);
        headless::Driver::move({320, 400}); // over the girl: no place there
        EXPECT_EQ(node(item(o.lower))->getPosition(), (engine::Vec2{320, 400}));
        EXPECT_EQ(node(item(o.upper))->getPosition(), upperHome);

        const double released = now();
        headless::Driver::up({320, 400});
        EXPECT_FALSE(shown(place(o.lower))) << "hidden again at once";
        wait(0.25);
        EXPECT_GT(node(item(o.lower))->getPosition().y, kFreeHomes[o.lower].y + 20) << "on its way home";
        wait(0.25 + kFrame);
        EXPECT_NEAR(node(item(o.lower))->getPosition().x, kFreeHomes[o.lower].x, 0.01);
        EXPECT_NEAR(node(item(o.lower))->getPosition().y, kFreeHomes[o.lower].y, 0.01);
        expectAt(kFreeHint, released, 0.5);
        EXPECT_TRUE(screen()->freeItems().isOpen(o.lower));
        EXPECT_EQ(screen()->placedCount(), 0);
        EXPECT_EQ(eventsSince(released, "effect"), std::vector<std::string>{});
    }
    // Still open, it goes away at the next try.
    drag(item(10), place(10));
    EXPECT_EQ(screen()->placedCount(), 1);
}

// A thing put away is closed: taken at its home again (where its see-through self went back), it
// neither moves nor counts a second time.
TEST_F(Outfit, AThingPutAwayCannotBePutAwayAgain)
{
    dressHer();
    drag(item(4), place(4));
    EXPECT_EQ(screen()->placedCount(), 1);
    wait(0.6);
    EXPECT_NEAR(node(item(4))->getPosition().x, kFreeHomes[4].x, 0.01) << "moved home by the release";
    EXPECT_EQ(node(item(4))->getOpacity(), 0);
    EXPECT_TRUE(shown(place(4)));

    const double t = now();
    const float turned = node(place(4))->getRotation();
    drag(item(4), place(4));
    drag(item(4), "rect");
    wait(0.6);
    EXPECT_EQ(screen()->placedCount(), 1);
    EXPECT_EQ(eventsSince(t, "effect"), std::vector<std::string>{});
    EXPECT_EQ(node(place(4))->getRotation(), turned) << "no second turn";
    EXPECT_TRUE(shown(place(4))) << "and its place stays shown";
}

// The twenty places sit on the screen and none touches another (or the home button), so each reads
// as the spot of exactly one thing.
TEST_F(Outfit, ThePlacesDoNotOverlap)
{
    dressHer();
    const engine::Rect screenBox{{0, 0}, {640, 960}};
    std::vector<engine::Rect> places;
    for (int i = 0; i < 20; ++i) {
        const engine::Rect box = headless::Driver::worldBox(node(place(i)));
        EXPECT_TRUE(screenBox.containsPoint({box.minX(), box.minY()}) &&
                    screenBox.containsPoint({box.maxX(), box.maxY()}))
            << place(i) << " is off the screen";
        EXPECT_FALSE(box.intersectsRect(headless::Driver::worldBox(node("home")))) << place(i);
        for (int j = 0; j < i; ++j) {
            EXPECT_FALSE(box.intersectsRect(places[j])) << place(i) << " overlaps " << place(j);
        }
        places.push_back(box);
    }
}

} // namespace
