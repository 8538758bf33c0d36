// The bathroom activity played the way a child plays it: taps on the targets, the soap and the
// towel rubbed over the girl's arms and face, releases, and the popup at the end. The chain's
// sounds, animations and times are the rows below, written from the bathroom's step tables.

#include "game/support/GameHarness.h"

#include "engine/director/Director.h"
#include "engine/director/ShownFrame.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/activities/ActivityFrame.h"
#include "game/activities/bathroom/BathroomActivity.h"
#include "hosts/headless/Driver.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using headless::Driver;

const std::string kLeftArm = "2ndPart/girl/mainBone/leftShoulderBone/leftArmBone/";
const std::string kRightArm = "2ndPart/girl/mainBone/rightShoulderBone/rightArmBone/";
const std::string kFace = "2ndPart/girl/mainBone/faceBone/";

const std::string kSelection = effect("sounds/selection.mp3");
const std::string kCompletion = effect("sounds/completion.mp3");
const std::string kPopUpOpen = effect("sounds/pop_up_open.mp3");
const std::string kShower = effect("sounds/scene1/shower.mp3", kLoop);
const std::string kCommonPick = effect("sounds/scene1/common pick.mp3");
const std::string kRubbingSoap = effect("sounds/scene1/rubbing_soap.mp3");
const std::string kRubbingTowel = effect("sounds/scene1/towel.mp3");
const std::string kApplySoap = effect("sounds/scene1/mood on_Apply_Soap.mp3");
const std::string kApplyTowel = effect("sounds/scene1/mood on_Apply_Towel.mp3");
// Both girls' nodes are named "girl": girl 1 sits on the toilet, girl 2 stands at the washbasin.
std::string girl(const std::string& name, bool loop = false)
{
    return anim("girl", name, loop);
}
const std::string kBreathing = girl("breathing", kLoop);
std::string part1(const std::string& name, bool loop = false)
{
    return anim("part1", name, loop);
}
std::string part2(const std::string& name, bool loop = false)
{
    return anim("2ndPart", name, loop);
}

// Every 30th overlapping move plays the rubbing sound.
constexpr int kRubSoundEvery = 30;

// The steps of the chain, in order.
enum Step { Toilet, Flush, ArmSoap, Tap, ArmTowel, FaceSoap, Shower, FaceTowel, Paste, Brush, Glass, Done };

// The four rubbing steps. A progress sprite has passed a limit when its opacity is above it
// (foam building up, +1 a move) or at or below it (drops drying away, -1 a move).
struct RubZone {
    const char* zone;     // child of part 2
    std::string progress; // runner path of the sprite on the girl
    const char* pointer;  // arm zones: hidden once the sprite has passed the pointer limit
};
struct RubRow {
    Step step;
    const char* item;
    const char* shelf;
    std::vector<std::string> pointers; // shown while the item is held
    std::vector<RubZone> zones;
    int start; // the sprites' opacity when the step opens
    int change;
    int pointerLimit; // arm steps only
    int doneLimit;
    std::string rubbingSound;
    std::string doneSound;
    engine::Vec2 home; // part-2 space
};

const engine::Vec2 kSoapHome{51.85f, 715.51f};
const engine::Vec2 kTowelHome{76.2f, 472.94f};

const RubRow kRubRows[] = {
    {.step = ArmSoap,
     .item = "soapW",
     .shelf = "grid/soap",
     .pointers = {"handP1", "handP2"},
     .zones = {{"rect1", kLeftArm + "soap1", "handP1"}, {"rect2", kRightArm + "soap2", "handP2"}},
     .start = 0,
     .change = +1,
     .pointerLimit = 249,
     .doneLimit = 240,
     .rubbingSound = kRubbingSoap,
     .doneSound = kApplySoap,
     .home = kSoapHome},
    {.step = ArmTowel,
     .item = "towelW",
     .shelf = "grid/towel",
     .pointers = {"handP1", "handP2"},
     .zones = {{"rect1", kLeftArm + "handDrop1", "handP1"}, {"rect2", kRightArm + "handDrop2", "handP2"}},
     .start = 255,
     .change = -1,
     .pointerLimit = 10,
     .doneLimit = 19,
     .rubbingSound = kRubbingTowel,
     .doneSound = kApplyTowel,
     .home = kTowelHome},
    {.step = FaceSoap,
     .item = "soapW",
     .shelf = "grid/soap",
     .pointers = {"handPFace"},
     .zones = {{"rectFace", kFace + "faceSoap", nullptr}},
     .start = 0,
     .change = +1,
     .pointerLimit = 0,
     .doneLimit = 249,
     .rubbingSound = kRubbingSoap,
     .doneSound = kApplySoap,
     .home = kSoapHome},
    {.step = FaceTowel,
     .item = "towelW",
     .shelf = "grid/towel",
     .pointers = {"handPFace"},
     .zones = {{"rectFace", kFace + "faceDrop", nullptr}},
     .start = 255,
     .change = -1,
     .pointerLimit = 0,
     .doneLimit = 20,
     .rubbingSound = kRubbingTowel,
     .doneSound = kApplyTowel,
     .home = kTowelHome},
};

void PrintTo(const RubRow& r, std::ostream* os)
{
    *os << r.item << " over " << r.zones.front().zone;
}

const RubRow* rubRow(Step step)
{
    for (const RubRow& row : kRubRows)
        if (row.step == step)
            return &row;
    return nullptr;
}

// Overlapping moves until a sprite starting at `start` has passed `limit`.
int movesToPass(const RubRow& r, int limit)
{
    return r.change > 0 ? limit + 1 - r.start : r.start - limit;
}
bool isFace(const RubRow& r)
{
    return r.pointerLimit == 0;
}
// The moves a child makes on each zone, holding the item throughout: on an arm until that arm's
// pointer goes (the move after the arm has passed the pointer limit), then on the other arm until
// the step completes; on the face, the move after the sprite has passed the limit completes it.
std::vector<int> movesPerZone(const RubRow& r)
{
    if (isFace(r))
        return {movesToPass(r, r.doneLimit) + 1};
    return {movesToPass(r, r.pointerLimit) + 1, movesToPass(r, r.doneLimit)};
}

// What is seen and heard at one moment after a tap (or after the move that completes a rubbing
// step), in trace order.
using Group = Moment;
// What a node shows at a moment: -1 is "not looked at". Fades are looked at half way.
struct Look {
    double at;
    std::string path;
    int shown = -1;
    int opacity = -1;
    int within = 0;
    std::optional<engine::Vec2> position = std::nullopt;
};

// One step: a tap on `tap`, or the rubbing step's item held over its zones.
struct ChainRow {
    Step step;
    const char* tap;
    std::vector<Group> groups;
    double opens;               // the next step is open from then on
    std::vector<double> bursts; // the step burst restarts
    std::vector<Look> looks;
};

constexpr int kHidden = 0, kShown = 1;

std::vector<ChainRow> chain()
{
    return {
        {.step = Toilet,
         .tap = "rect",
         .groups = {{0, {part1("girlSitOnCumond"), kSelection}},
                    {1,
                     {effect("sounds/scene1/mood on_Bath_Touch.mp3"),
                      effect("sounds/scene1/PottyView_Potty_Pressure.mp3"), girl("ani3")}},
                    {4, {effect("sounds/scene1/mood on smell.mp3"), kCompletion, part1("girlBck")}},
                    {5, {kBreathing, part1("indi1", kLoop)}}},
         .opens = 5,
         .bursts = {4},
         .looks = {}},
        {.step = Flush,
         .tap = "cumondButton",
         .groups = {{0, {part1("flashW"), effect("sounds/scene1/toilet flush out.mp3")}},
                    {1, {effect("sounds/scene1/mood on_Water.mp3"), part1("flashW")}},
                    {4, {girl("ani1"), kCompletion, effect("sounds/pop_up_close.mp3"), part1("2ndPartCome")}},
                    {5, {kBreathing, kPopUpOpen, part2("btnCome")}},
                    {6, {part2("soapAni", kLoop)}}},
         .opens = 6,
         .bursts = {4},
         .looks = {}},
        {.step = ArmSoap,
         .tap = nullptr,
         .groups = {{0, {kEffectsStop, girl("ani0"), kApplySoap, kCompletion}},
                    {2, {kBreathing, part2("nullAni", kLoop)}}},
         .opens = 2,
         .bursts = {0},
         .looks = {{0, "handP1", kHidden},
                   {0, "handP2", kHidden},
                   {0, "soapW", kShown},
                   {0.5 + kFrame, "soapW", kHidden, -1, 0, kSoapHome},
                   {0.5 + kFrame, "grid/soap", kShown}}},
        {.step = Tap,
         .tap = "rect3",
         .groups = {{0, {girl("handWash"), kShower, effect("sounds/scene1/mood on_Happy.mp3")}},
                    {2, {girl("ani1"), kEffectsStop, kBreathing, kCompletion, part2("towelAni", kLoop)}}},
         .opens = 2,
         .bursts = {2},
         .looks = {{0, "handP", kHidden},
                   {0, "2ndPart/girl/nullBone/Particle1", kShown},
                   {0, "2ndPart/girl/nullBone/Particle2", kShown},
                   // fading for 2 s: half way after one
                   {1, kLeftArm + "dirt1", -1, 128, 9},
                   {1, kRightArm + "dirt2", -1, 128, 9},
                   {1, kLeftArm + "handDrop1", -1, 128, 9},
                   {2 + kFrame, kLeftArm + "soap1", -1, 0},
                   {2 + kFrame, kRightArm + "soap2", -1, 0},
                   {2 + kFrame, kLeftArm + "dirt1", -1, 0},
                   {2 + kFrame, kRightArm + "dirt2", -1, 0},
                   {2 + kFrame, kLeftArm + "handDrop1", -1, 255},
                   {2 + kFrame, kRightArm + "handDrop2", -1, 255},
                   {2 + kFrame, "2ndPart/girl/nullBone/Particle1", kHidden},
                   {2 + kFrame, "2ndPart/girl/nullBone/Particle2", kHidden}}},
        {.step = ArmTowel,
         .tap = nullptr,
         .groups = {{0,
                     {kEffectsStop, kApplyTowel, kCompletion, girl("ani1"), kBreathing,
                      part2("soap2Ani", kLoop)}},
                    {2, {kBreathing}}},
         .opens = 0,
         .bursts = {0},
         .looks = {{0, "handP1", kHidden},
                   {0, "handP2", kHidden},
                   {0.5 + kFrame, "towelW", kHidden, -1, 0, kTowelHome},
                   {0.5 + kFrame, "grid/towel", kShown}}},
        {.step = FaceSoap,
         .tap = nullptr,
         .groups = {{0, {kEffectsStop, kApplySoap, kCompletion, girl("ani2"), part2("shower2Ani", kLoop)}},
                    {2, {kBreathing}}},
         .opens = 0,
         .bursts = {0},
         .looks = {{0, "handPFace", kHidden},
                   {0.5 + kFrame, "soapW", kHidden, -1, 0, kSoapHome},
                   {0.5 + kFrame, "grid/soap", kShown}}},
        {.step = Shower,
         .tap = "showerRect",
         .groups = {{0, {part2("shower2W"), kShower}},
                    {3, {kEffectsStop, kBreathing, kCompletion, part2("towel2Ani", kLoop)}}},
         .opens = 3,
         .bursts = {3},
         .looks = {{0, "grid/shower", kHidden},
                   {1.5, kFace + "faceDrop", -1, 128, 9},
                   {3 + kFrame, "grid/shower", kShown},
                   {3 + kFrame, kFace + "faceSoap", -1, 0},
                   {3 + kFrame, kFace + "faceDrop", -1, 255}}},
        {.step = FaceTowel,
         .tap = nullptr,
         .groups = {{0, {kEffectsStop, kApplyTowel, kCompletion, girl("ani0")}},
                    {0.5, {kPopUpOpen, part2("toothBrushCome")}},
                    {1.5, {part2("toothBrushAni", kLoop)}},
                    {2, {kBreathing}}},
         .opens = 1.5,
         .bursts = {0},
         .looks = {{0, "handPFace", kHidden},
                   {0.5 + kFrame, "towelW", kHidden, -1, 0, kTowelHome},
                   {0.5 + kFrame, "grid/towel", kShown}}},
        {.step = Paste,
         .tap = "tube",
         .groups = {{0, {part2("toothBrushW"), effect("sounds/scene1/tooth paste apply.mp3")}},
                    {2.67, {kCompletion, part2("toothBrushGirlHand", kLoop)}}},
         .opens = 2.67,
         .bursts = {2.67},
         .looks = {}},
        {.step = Brush,
         .tap = "toothBrush",
         .groups = {{0, {girl("toothBrush", kLoop), effect("sounds/scene1/Brush clean.mp3", kLoop)}},
                    {4, {kEffectsStop, kBreathing, kCompletion, part2("glassCome")}},
                    {5, {part2("glassAni", kLoop)}}},
         .opens = 5,
         .bursts = {4},
         .looks = {{0, "handP", -1, 0},
                   {0, "toothBrush", kHidden},
                   {2, kFace + "paste", -1, 128, 9},
                   {4 + kFrame, kFace + "paste", -1, 255}}},
        {.step = Glass,
         .tap = "glass",
         .groups = {{0, {part2("glassW"), effect("sounds/drink_juice.mp3", kLoop)}},
                    {2.25, {kEffectsStop, girl("qule")}},
                    {2.65, {effect("sounds/scene1/Gargle.mp3")}},
                    {5.95,
                     {kEffectsStop, kBreathing, effect("when-finalized.mp3"), effect("congratulation2.mp3"),
                      effect("completion.mp3"), kCompletion, popup(1)}}},
         .opens = 5.95,
         .bursts = {5.95},
         .looks = {{0.5 - kFrame, kFace + "paste", -1, 255},
                   {0.5 + 0.875, kFace + "paste", -1, 128, 9}, // fading from 0.5 s for 1.75 s
                   {2.25 + kFrame, kFace + "paste", -1, 0}}},
    };
}

ChainRow rowOf(Step step)
{
    for (const ChainRow& row : chain())
        if (row.step == step)
            return row;
    ADD_FAILURE() << "no row for step " << step;
    return {};
}
// Until the row's last event: a child waits for the girl before going on.
double settled(const ChainRow& row)
{
    double last = row.opens;
    for (const Group& g : row.groups)
        last = std::max(last, g.at);
    return last;
}

class Bathroom : public GameHarness {
protected:
    void SetUp() override
    {
        GameHarness::SetUp();
        clearTrace();
        show<BathroomActivity>(); // no fade: entered at once
        entered_ = timeOf("entered GamePlayScene1st");
        ASSERT_GE(entered_, 0);
    }

    // Holds the row's item and rubs it over its zones until the step is done; returns when the
    // finger has lifted, at the time of the completing move.
    void rubThrough(const RubRow& r)
    {
        Driver::down(centre(r.item));
        const std::vector<int> perZone = movesPerZone(r);
        for (std::size_t z = 0; z < perZone.size(); ++z)
            moves(centre(r.zones[z].zone), perZone[z]);
        Driver::up(centre(r.zones[perZone.size() - 1].zone));
    }
    // The pick-up sound and the rubbing sounds that come before a rubbing step's completion.
    static std::vector<std::string> rubbingEvents(const RubRow& r)
    {
        std::vector<std::string> out{kSelection};
        int overlaps = 0;
        for (int n : movesPerZone(r))
            overlaps += n;
        out.insert(out.end(), overlaps / kRubSoundEvery, r.rubbingSound);
        return out;
    }
    // The row's events, the pick-up and rubbing first for a rubbing step.
    static std::vector<Group> expectedGroups(const ChainRow& row)
    {
        std::vector<Group> groups = row.groups;
        if (const RubRow* r = rubRow(row.step)) {
            std::vector<std::string> first = rubbingEvents(*r);
            first.insert(first.end(), groups[0].events.begin(), groups[0].events.end());
            groups[0].events = first;
        }
        return groups;
    }

    ActivityFrame* frame() { return runningScreen<ActivityFrame>(); }
    bool bursting() { return frame()->explosion()->particleCount() > 0; }

    // Plays one step as a child would, and waits until its last event; with `check`, compares
    // everything the row says as it comes.
    void play(const ChainRow& row, bool check)
    {
        SCOPED_TRACE("step " + std::to_string(row.step));
        std::vector<std::pair<double, std::function<void()>>> checks;
        if (check) {
            for (const Look& look : row.looks)
                checks.emplace_back(look.at, [this, look] { expect(look); });
            for (double b : row.bursts) {
                if (b > 0)
                    checks.emplace_back(b - 2 * kFrame,
                                        [this, b] { EXPECT_FALSE(bursting()) << "before " << b; });
                checks.emplace_back(b + 2 * kFrame,
                                    [this, b] { EXPECT_TRUE(bursting()) << "burst at " << b; });
            }
            std::stable_sort(checks.begin(), checks.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            // A child may go on at once; here the last step's burst dies out first, so that each
            // burst of this step is seen to start.
            for (int i = 0; i < 60 && bursting(); ++i)
                wait(kFrame);
            ASSERT_FALSE(bursting()) << "the last step's burst never ended";
        }
        if (check) {
            // A strict chain: the row's step, and it alone, is open.
            ASSERT_EQ(frame()->stepFlags().firstOpen(), row.step);
            EXPECT_EQ(frame()->stepFlags().openCount(), 1);
        }
        const double before = now();
        if (row.tap)
            tap(row.tap);
        else
            rubThrough(*rubRow(row.step));
        const double t = now();
        EXPECT_NEAR(t, before, 1e-9) << "touches take no time";
        if (check) {
            EXPECT_FALSE(frame()->stepFlags().isOpen(row.step)) << "done: closed";
            EXPECT_EQ(frame()->stepFlags().isOpen(row.step + 1), row.opens == 0)
                << "the next opens at once or later";
        }
        for (const auto& [at, run] : checks) {
            wait(t + at - now());
            run();
        }
        wait(t + settled(row) + kFrame - now());
        if (!check)
            return;
        expectMoments(t, expectedGroups(row));
    }
    void play(Step step) { play(rowOf(step), false); }
    // From entry to the moment `step` is open.
    void playUntil(Step step)
    {
        wait(1 + kFrame);
        for (int s = Toilet; s < step; ++s)
            play(static_cast<Step>(s));
    }

    void expect(const Look& look)
    {
        engine::Node* n = node(look.path);
        if (look.shown >= 0) {
            EXPECT_EQ(n->isVisible(), look.shown == kShown) << look.path << " at " << look.at;
        }
        if (look.opacity >= 0) {
            EXPECT_NEAR(n->getOpacity(), look.opacity, look.within) << look.path << " at " << look.at;
        }
        if (look.position) {
            EXPECT_NEAR(n->getPosition().x, look.position->x, 0.01) << look.path;
            EXPECT_NEAR(n->getPosition().y, look.position->y, 0.01) << look.path;
        }
    }

    double entered_ = 0;
};

// Each step on its own, reached by playing the ones before without looking: a wrong wait, sound
// or picture in one step fails that step's test alone.
class BathroomStep : public Bathroom, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(BathroomStep, PlaysAsItsRowSays)
{
    const auto rows = chain();
    const auto untilOpen = [this](Step step) {
        for (double waited = 0; !frame()->stepOpen(step) && waited < 10; waited += kFrame)
            wait(kFrame);
        ASSERT_TRUE(frame()->stepOpen(step)) << "step " << step << " did not open";
        wait(2 * kFrame); // past the frame that opened it
    };
    for (std::size_t k = 0; k < GetParam(); ++k) {
        untilOpen(rows[k].step);
        play(rows[k], false);
    }
    untilOpen(rows[GetParam()].step);
    play(rows[GetParam()], true);
}

INSTANTIATE_TEST_SUITE_P(Bathroom, BathroomStep, ::testing::Range<std::size_t>(0, chain().size()),
                         [](const auto& p) { return "step" + std::to_string(p.param); });

TEST_F(Bathroom, PlaysTheWholeChainFromTheToiletToThePopup)
{
    // The toilet hint comes 1 s after the entry.
    wait(1 + kFrame);
    // Made: both girls breathe. Entered: the pop-up sound as the girl comes in.
    std::vector<std::string> expected = {kBreathing, kBreathing, kPopUpOpen, part1("girlCome")};
    EXPECT_EQ(seenOrHeardBetween(entered_, entered_ + kWithinFrame), expected);
    EXPECT_TRUE(cameAt(part1("indi0", kLoop), entered_, 1));
    expected.push_back(part1("indi0", kLoop));

    for (const ChainRow& row : chain()) {
        play(row, true);
        for (const Group& g : expectedGroups(row))
            expected.insert(expected.end(), g.events.begin(), g.events.end());
        if (row.step == Flush) {
            // The washbasin has arrived: its space is the screen's.
            EXPECT_EQ(node("2ndPart")->getPosition(), (engine::Vec2{0, 0}));
            EXPECT_FLOAT_EQ(node("2ndPart")->getScaleX(), 1);
            EXPECT_FLOAT_EQ(node("2ndPart")->getScaleY(), 1);
        }
    }
    EXPECT_FLOAT_EQ(node("home")->getScaleX(), 0);

    // Everything the child heard and saw, in order, and nothing else.
    const std::vector<std::string> all = seenOrHeardBetween(entered_, now());
    const auto end = std::find(all.begin(), all.end(), popup(1));
    ASSERT_NE(end, all.end());
    EXPECT_EQ(std::vector<std::string>(all.begin(), end + 1), expected);
    wait(5);
    EXPECT_EQ(count("popup *"), 1) << "exactly one popup";
}

TEST_F(Bathroom, StartsWithItemsOnTheShelfAndTheGirlUnwashed)
{
    EXPECT_FALSE(shown("soapW"));
    EXPECT_FALSE(shown("towelW"));
    for (const char* pointer : {"handP1", "handP2", "handPFace", "handP"})
        EXPECT_FALSE(shown(pointer)) << pointer;
    for (const std::string& path :
         {kLeftArm + "soap1", kLeftArm + "handDrop1", kRightArm + "soap2", kRightArm + "handDrop2",
          kFace + "faceSoap", kFace + "faceDrop", kFace + "paste"})
        EXPECT_EQ(opacity(path), 0) << path;
    EXPECT_EQ(opacity(kLeftArm + "dirt1"), 255);
    // Each item rests where it goes home to, over its shelf picture.
    for (const RubRow& r : kRubRows) {
        expectNear(node(r.item)->getPosition(), r.home);
        EXPECT_TRUE(node(r.item)->getBoundingBox().intersectsRect(node(r.shelf)->getBoundingBox())) << r.item;
    }
}

// Seated on the toilet she sits as a child does: her dress over the seat's edge and her legs
// hanging in front of the bowl, drawn over its front, from the moment she lands on the seat until
// she gets up again.
TEST_F(Bathroom, SeatedHerLegsHangInFrontOfTheBowl)
{
    auto* legs = dynamic_cast<engine::Sprite*>(node("seatedLegs"));
    auto* front = dynamic_cast<engine::Sprite*>(node("toiletFront"));
    ASSERT_TRUE(legs && front);
    const auto drawnOrder = [&] {
        engine::DrawList frame;
        engine::buildSceneFrame(engine::Director::instance(), frame);
        int legsAt = -1, frontAt = -1;
        const auto quads = frame.quads();
        for (std::size_t i = 0; i < quads.size(); ++i) {
            if (quads[i].texture == legs->texture())
                legsAt = static_cast<int>(i);
            if (quads[i].texture == front->texture())
                frontAt = static_cast<int>(i);
        }
        return std::pair{legsAt, frontAt};
    };
    EXPECT_EQ(drawnOrder().first, -1) << "standing: no seated legs";
    wait(2.5); // she has walked in and the toilet is offered
    tap("rect");
    const double tapped = now();
    bool sawSeated = false, sawStandingAgain = false;
    for (int frame = 0; frame < 150; ++frame) {
        wait(kFrame);
        const auto [legsAt, frontAt] = drawnOrder();
        if (legsAt >= 0) {
            sawSeated = true;
            EXPECT_GT(legsAt, frontAt) << "over the bowl's front, at " << now() - tapped << " s";
            // Where she sits: the dress's edge over the rim, the shoes off the floor.
            const engine::Rect box = headless::Driver::worldBox(legs);
            const engine::Rect bowl = headless::Driver::worldBox(front);
            EXPECT_GT(box.maxY(), bowl.maxY() - 45) << "the dress reaches the rim";
            EXPECT_GT(box.minY(), bowl.minY()) << "her shoes hang above the floor";
            EXPECT_NEAR(box.midX(), bowl.midX(), 2) << "in the middle of the seat";
        } else if (sawSeated) {
            sawStandingAgain = true;
        }
    }
    EXPECT_TRUE(sawSeated);
    EXPECT_TRUE(sawStandingAgain) << "the legs go when she gets up";
}

// The washbasin slides in with its shelf things small and they pop up from there: no frame shows
// them whole and then snapped to a third.
TEST_F(Bathroom, TheShelfThingsPopInFromTheSizeTheyRestAt)
{
    playUntil(Flush);
    engine::Node* soap = node("grid/soap");
    EXPECT_FLOAT_EQ(soap->getScaleX(), 0.3f);
    tap("cumondButton");
    float last = soap->getScaleX();
    // They pop in 5 s after the flush; a second later the soap starts pulsing as its step opens.
    for (double t = 0; t < 5.9; t += kFrame) {
        wait(kFrame);
        EXPECT_GE(soap->getScaleX(), last - 0.1f) << "the soap snapped smaller at " << t << " s";
        last = soap->getScaleX();
    }
    EXPECT_FLOAT_EQ(last, 1.0f) << "they come to rest at their size";
}

TEST_F(Bathroom, RubbingSoundOnEvery30thOverlapOverBothZonesRestartingAfterARelease)
{
    playUntil(ArmSoap);
    clearTrace();
    Driver::down(centre("soapW"));
    EXPECT_EQ(eventsSince(0, "effect"), std::vector<std::string>{kSelection});
    EXPECT_TRUE(shown("handP1"));
    EXPECT_TRUE(shown("handP2"));
    EXPECT_FALSE(shown("grid/soap"));
    EXPECT_TRUE(shown("soapW"));
    // Between the arms the soap touches both zones: each move counts twice.
    const engine::Vec2 between = (centre("rect1") + centre("rect2")) * 0.5f;
    moves(between, 14);
    EXPECT_EQ(count(kRubbingSoap), 0) << "28 overlaps";
    moves(between, 1);
    EXPECT_EQ(count(kRubbingSoap), 1) << "30 overlaps";
    EXPECT_EQ(opacity(kLeftArm + "soap1"), 15);
    EXPECT_EQ(opacity(kRightArm + "soap2"), 15);
    moves(centre("rect1"), 29);
    EXPECT_EQ(count(kRubbingSoap), 1) << "59 overlaps";
    moves({600, 100}, 5); // away from the girl: not counted
    EXPECT_EQ(count(kRubbingSoap), 1);
    moves(centre("rect1"), 1);
    EXPECT_EQ(count(kRubbingSoap), 2) << "60 overlaps";

    Driver::up(centre("rect1"));
    wait(0.6);
    Driver::down(centre("soapW"));
    moves(centre("rect1"), 29);
    EXPECT_EQ(count(kRubbingSoap), 2) << "the count starts again after a release";
    moves(centre("rect1"), 1);
    EXPECT_EQ(count(kRubbingSoap), 3);
    Driver::up(centre("rect1"));
    EXPECT_EQ(count(kCommonPick), 2) << "each release is heard";
}

class RubSteps : public Bathroom, public ::testing::WithParamInterface<RubRow> {};

// An arm's pointer goes on the move after the arm has passed the pointer limit; an arm step
// completes on the move that takes the second arm past the completion limit, with a pointer
// perhaps still shown; a face step completes on the move after the face has passed its limit.
TEST_P(RubSteps, EndAtTheMoveTheLimitsSay)
{
    const RubRow r = GetParam();
    playUntil(r.step);
    clearTrace();
    for (const RubZone& z : r.zones)
        ASSERT_EQ(opacity(z.progress), r.start) << z.progress;
    Driver::down(centre(r.item));
    for (const std::string& pointer : r.pointers)
        EXPECT_TRUE(shown(pointer)) << pointer;

    const RubZone& last = r.zones.back();
    if (!isFace(r)) {
        const RubZone& first = r.zones.front();
        const int toPointer = movesToPass(r, r.pointerLimit);
        moves(centre(first.zone), toPointer);
        EXPECT_EQ(opacity(first.progress), r.start + r.change * toPointer);
        EXPECT_TRUE(shown(first.pointer)) << "the pointer goes on the move after its arm has passed";
        moves(centre(first.zone), 1);
        EXPECT_FALSE(shown(first.pointer));
        EXPECT_EQ(opacity(first.progress), r.start + r.change * toPointer)
            << "no change past the pointer limit";

        const int toDone = movesToPass(r, r.doneLimit);
        moves(centre(last.zone), toDone - 1);
        EXPECT_FALSE(saw(r.doneSound));
        EXPECT_TRUE(shown(last.pointer));
        moves(centre(last.zone), 1);
        EXPECT_EQ(opacity(last.progress), r.start + r.change * toDone);
    } else {
        const int toDone = movesToPass(r, r.doneLimit);
        moves(centre(last.zone), toDone);
        EXPECT_EQ(opacity(last.progress), r.start + r.change * toDone);
        EXPECT_FALSE(saw(r.doneSound)) << "past the limit, but done only on the next move";
        EXPECT_TRUE(shown("handPFace"));
        moves(centre(last.zone), 1);
        EXPECT_EQ(opacity(last.progress), r.start + r.change * toDone)
            << "the completing move changes nothing";
    }
    EXPECT_EQ(count(r.doneSound), 1);
    for (const std::string& pointer : r.pointers)
        EXPECT_FALSE(shown(pointer)) << "completion hides " << pointer;
    moves(centre(last.zone), 5);
    EXPECT_EQ(count(r.doneSound), 1) << "nothing is held any more";
    Driver::up(centre(last.zone));
    EXPECT_FALSE(saw(kCommonPick)) << "the step was done: lifting the finger is no release";
}

INSTANTIATE_TEST_SUITE_P(Bathroom, RubSteps, ::testing::ValuesIn(kRubRows), [](const auto& p) {
    return std::string(p.param.item) + "_" + p.param.zones.front().zone;
});

// A release before the work is done keeps the progress and sends the item home.
class Releases : public Bathroom, public ::testing::WithParamInterface<RubRow> {};

TEST_P(Releases, KeepTheProgressAndSendTheItemHome)
{
    const RubRow r = GetParam();
    const RubZone& zone = r.zones.back();
    playUntil(r.step);
    clearTrace();
    Driver::down(centre(r.item));
    moves(centre(zone.zone), 51);
    const int reached = r.start + r.change * 51;
    EXPECT_EQ(opacity(zone.progress), reached);
    const engine::Vec2 from = node(r.item)->getPosition();
    const double released = now();
    clearTrace();
    Driver::up(centre(zone.zone));
    EXPECT_EQ(eventsSince(released, "effect"), (std::vector<std::string>{kEffectsStop, kCommonPick}));
    for (const std::string& pointer : r.pointers)
        EXPECT_FALSE(shown(pointer)) << pointer;

    wait(0.25); // half way home, still shown
    EXPECT_TRUE(shown(r.item));
    const engine::Vec2 halfway = node(r.item)->getPosition();
    EXPECT_GT(std::abs(halfway.x - from.x) + std::abs(halfway.y - from.y), 1) << "it has left the finger";
    EXPECT_GT(std::abs(halfway.x - r.home.x) + std::abs(halfway.y - r.home.y), 1) << "not home yet";
    EXPECT_FALSE(shown(r.shelf));
    wait(0.25 + kFrame);
    expectNear(node(r.item)->getPosition(), r.home);
    EXPECT_FALSE(shown(r.item));
    EXPECT_TRUE(shown(r.shelf));
    EXPECT_EQ(opacity(zone.progress), reached) << "nothing undone";

    rub(r.item, zone.zone, 9); // and the child carries on from there
    EXPECT_EQ(opacity(zone.progress), reached + r.change * 10);
}

INSTANTIATE_TEST_SUITE_P(Bathroom, Releases, ::testing::ValuesIn(kRubRows), [](const auto& p) {
    return std::string(p.param.item) + "_" + p.param.zones.back().zone;
});

TEST_F(Bathroom, AnItemPickedUpAgainWhileEasingHomeStaysInTheHand)
{
    playUntil(ArmSoap);
    rub("soapW", "rect1", 10);
    wait(0.2);
    Driver::down(centre("soapW")); // caught on its way home
    Driver::move(centre("rect1"));
    wait(0.5);
    EXPECT_TRUE(shown("soapW"));
    EXPECT_FALSE(shown("grid/soap"));
    expectNear(node("soapW")->getPosition(), centre("rect1")); // the finger holds it, not the move home
    Driver::up(centre("rect1"));
}

TEST_F(Bathroom, ReleasingTheSoapRightAfterTheArmTowelCancelsTheTowelsReturnToTheShelf)
{
    playUntil(ArmTowel);
    rubThrough(*rubRow(ArmTowel)); // done: the face soap opens at once
    const double pending = now();
    wait(0.2);
    rub("soapW", "rectFace", 5); // released while the towel's sequence is pending
    wait(2.5);
    EXPECT_TRUE(shown("towelW"));
    expectNear(node("towelW")->getPosition(), kTowelHome);
    EXPECT_FALSE(shown("grid/towel"));
    EXPECT_TRUE(shown("grid/soap"));
    EXPECT_EQ(eventsBetween(pending + 2, pending + 2 + kWithinFrame), std::vector<std::string>{})
        << "the towel's last callback was cancelled too";
}

// A second tap on a target while its step's sequence runs does nothing.
class SecondTaps : public Bathroom, public ::testing::WithParamInterface<Step> {};

TEST_P(SecondTaps, AreIgnored)
{
    const ChainRow row = rowOf(GetParam());
    playUntil(row.step);
    clearTrace();
    tap(row.tap);
    wait(0.5);
    tap(row.tap); // the brush is hidden at the tap, but its box still lies under the finger
    wait(settled(row) + kFrame);
    std::vector<std::string> once;
    for (const Group& g : row.groups)
        once.insert(once.end(), g.events.begin(), g.events.end());
    std::vector<std::string> seen;
    for (const std::string& e : seenOrHeardBetween(0, now()))
        if (seen.empty() || seen.back() != popup(1)) // the popup's own come after
            seen.push_back(e);
    EXPECT_EQ(seen, once) << row.tap << ": the step ran once";
}

INSTANTIATE_TEST_SUITE_P(Bathroom, SecondTaps,
                         ::testing::Values(Toilet, Flush, Tap, Shower, Paste, Brush, Glass),
                         [](const auto& p) { return std::string(rowOf(p.param).tap); });

} // namespace
