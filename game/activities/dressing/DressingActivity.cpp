/*
 * Dresses the girl item by item, packs her bag and puts it on her, as one chain of step rows. Most
 * rows are written as an Item, which row() turns into a drag with its beats in a fixed order:
 * land, vanish, appear on the girl or in the bag, react, then offer the next. The comb and the two
 * taps on the bag do not fit that shape and are written out in full. Items come in panel groups,
 * brought in on the main timeline, while the girl's reactions and breathing play on her own.
 */
#include "game/activities/dressing/DressingActivity.h"

#include "game/activities/ActivityNodes.h"
#include "game/activities/TimelinePlay.h"
#include "game/factory/ScreenFactory.h"

using namespace engine;
using namespace beat;

namespace {

using Step = DressingActivity::Step;
using Part = DressingActivity::Part;
constexpr int kMain = 0; // timelines: the root node file's, then the girl's
constexpr int kGirl = 1;

constexpr const char* kPickSound = "scene1/common pick.mp3"; // as this screen names it
// Also the extra wait before the reaction to the shoes, and the pause after each tap on the bag.
constexpr double kLand = 0.25;                               // from the drop to the item vanishing
constexpr double kNextItem = 2.0;                            // from the reaction to the next offer
constexpr double kPanelLead = 1.0; // a new panel group comes in before its first item is offered

// Brings her back to idling after a reaction. row() does not add it, so whatever an Item gives as
// "then" has to begin with it, as offerNext() and newPanel() do; otherwise she is left in the
// reaction.
Do breathe()
{
    return loop(kGirl, "breathing");
}
NodeName girl(const char* bonePath)
{
    return {Part::Girl, bonePath};
}
// The bag holds a hidden copy of each packed item, named "0" to "5" in packing order, besides its
// open and front pictures.
NodeName bagPart(const char* name)
{
    return {Part::Bag, name};
}

// One item dragged onto the girl or into the bag, with what its landing brings.
struct Item {
    // The rows name these fields in designated initialisers, which C++ requires in declaration
    // order, so moving a field here breaks the rows below.
    const char* node;
    const char* hint;   // the indicator's animation while it is offered
    // "rect" for what she wears, "bag" for what is packed.
    const char* target; // child of the root node
    Vec2 home;          // where a released item eases back to
    bool silentPickUp = false;
    const char* dropSound = nullptr;         // at once on the drop
    const char* landSound = nullptr;         // as the item vanishes, 0.25 s later
    Beats puts{};                            // what the girl shows then, or the copy shown in the bag
    bool reactLater = false;                 // the reaction waits another 0.25 s (the shoes)
    // Left out, it stays null, and row() hands it to play() without a test, unlike the sounds and
    // the panel; every row must therefore give one.
    const char* reaction = nullptr;          // girl animation
    // Used by the book alone: its panel comes in during the 2 s of the reaction, so the next item
    // needs no further lead and follows with offerNext().
    const char* panelWithReaction = nullptr; // main timeline, with the reaction
    Beats then{};                            // 2 s after the reaction
};

StepRow row(const Item& item)
{
    const NodeName node{Part::Root, item.node};
    Beats beats;
    if (item.dropSound)
        beats.push_back(sound(item.dropSound));
    beats.push_back(wait(kLand));
    if (item.landSound)
        beats.push_back(sound(item.landSound));
    // No wait stands between this and the item's "puts", so the dragged piece goes and the worn or
    // packed one appears in the same moment.
    beats.push_back(hide(node));
    append(beats, item.puts);
    if (item.reactLater)
        beats.push_back(wait(kLand));
    append(beats, {play(kGirl, item.reaction), reward()});
    if (item.panelWithReaction)
        beats.push_back(play(kMain, item.panelWithReaction));
    beats.push_back(wait(kNextItem));
    append(beats, item.then);
    // The item is itself what moves, with no separate resting copy as at bedtime, hence no grab or
    // rest node. Its target is looked up under the root, the bag included.
    return {.gesture = Gesture::Drag,
            .target = {Part::Root, item.target},
            .item = node,
            .home = item.home,
            .pickUpSound = item.silentPickUp ? nullptr : kPickSound,
            .hop = true,
            .hint = {.indicator = item.hint},
            .beats = std::move(beats)};
}

Beats offerNext(Step next)
{
    return {breathe(), offer(next)};
}
// A new panel group comes in first, and the next item a second later.
Beats newPanel(const char* panel, Step next)
{
    // With the 2 s already waited in row(), the next item is offered 3 s after the reaction began.
    // The comb's row writes the same beats out itself, because it first sends the comb off to the
    // left, its home x of 52.41 turned into -52.41.
    return {breathe(), play(kMain, panel), wait(kPanelLead), offer(next)};
}

// Both the place to rub and the counter: its own opacity drops as the comb moves. The hair does
// not change until the limit is reached, when the combed pieces are shown and the uncombed one is
// hidden in one go.
const NodeName kHairZone{Part::Root, "rectHair"};
// The target of the last two steps, first to close it and then to put it on; the second tap hides
// it and shows the bag pieces on the girl's bones.
const NodeName kBag{Part::Root, "bag"};
// Made invisible by each tap on the bag and brought back when the second one is offered. After
// that last tap it stays invisible.
const NodeName kBagHand{Part::Root, "handP"};

// clang-format off
const std::vector<StepRow> kSteps = {
    row({.node = "dress", .hint = "indi0", .target = "rect", .home = {53.74f, 659.29f},
         .landSound = "scene2/Dressup_Goggles_Action.mp3",
         .puts = {picture(girl("mainBone/upperDress"), "scene2/upper.png"), hide(girl("mainBone/lowerDress")),
                  show(girl("mainBone/lowerBone")), show(girl("mainBone/rightShoulderBone/dress")),
                  show(girl("mainBone/leftShoulderBone/dress"))},
         .reaction = "ani0", .then = offerNext(Step::Socks)}),
    row({.node = "socks", .hint = "indi1", .target = "rect", .home = {56.22f, 554.92f},
         .dropSound = "scene2/Dressup_Laugh.mp3",
         .puts = {show(girl("mainBone/rightLeg1Bone/rightLeg2Bone/rightSocks")),
                  show(girl("mainBone/leftLeg1Bone/leftLeg2Bone/leftSocks"))},
         .reaction = "ani1", .then = offerNext(Step::Shoe)}),
    row({.node = "shoe", .hint = "indi2", .target = "rect", .home = {50.85f, 456.74f},
         .landSound = "scene2/Dressup_Shoes.mp3",
         .puts = {picture(girl("mainBone/rightLeg1Bone/rightLeg2Bone/rightShoe"), "scene2/rightShoe.png"),
                  picture(girl("mainBone/leftLeg1Bone/leftLeg2Bone/leftShoe"), "scene2/leftShoe.png")},
         .reactLater = true, .reaction = "ani1", .then = offerNext(Step::SkateBoard)}),
    row({.node = "skateBoard", .hint = "indi3", .target = "rect", .home = {52.69f, 344.14f},
         .landSound = "scene2/Dressup_Dress_Up_2.mp3", .puts = {show(girl("mainBone/skateboardBone"))},
         .reaction = "ani2", .then = newPanel("btn2ndCome", Step::Glasses)}),
    row({.node = "glasses", .hint = "indi4", .target = "rect", .home = {45.69f, 653.33f},
         .landSound = "scene2/Dressup_Goggles.mp3", .puts = {show(girl("mainBone/faceBone/glasses"))},
         .reaction = "ani1", .then = offerNext(Step::HandWatch)}),
    row({.node = "handWatch", .hint = "indi5", .target = "rect", .home = {52.29f, 553.58f},
         .dropSound = "scene2/Dressup_Hat_Action.mp3",
         .puts = {show(girl("mainBone/rightShoulderBone/rightArmBone/watch"))},
         .reaction = "ani0", .then = offerNext(Step::Ribbon)}),
    row({.node = "ribbon", .hint = "indi6", .target = "rect", .home = {53.89f, 452.03f},
         .landSound = "scene2/Dressup_Hair.mp3",
         .puts = {show(girl("mainBone/faceBone/rightHairBone/ribbon")),
                  show(girl("mainBone/faceBone/leftHairBone/ribbon"))},
         .reaction = "ani1", .then = offerNext(Step::Comb)}),
    // The comb is rubbed over the hair, one unit of "rectHair"'s opacity a stroke down to 200.
    {.gesture = Gesture::Rub, .item = {Part::Root, "comb"}, .home = {52.41f, 346.1f}, .pickUpSound = kPickSound,
     .hint = {.indicator = "indi7"},
     .rub = {.areas = {{{.zone = kHairZone, .progress = kHairZone}}}, .change = -1, .limit = 200,
             .sound = "sounds/scene2/comb.mp3", .every = 30},
     .beats = {stopSounds(), show(girl("mainBone/faceBone/rightHairBone/hair")),
               show(girl("mainBone/faceBone/leftHairBone/hair")), show(girl("mainBone/faceBone/upperHair")),
               hide(girl("mainBone/faceBone/unCombHair")), play(kGirl, "ani1"), reward(), wait(kNextItem),
               moveTo({Part::Root, "comb"}, DressingActivity::kHomeSeconds, {-52.41f, 346.1f}), breathe(),
               play(kMain, "btn3rdCome"), wait(kPanelLead), offer(Step::Tiffon)}},
    row({.node = "tiffon", .hint = "indi8", .target = "bag", .home = {52.38f, 660.44f},
         .landSound = "sounds/scene2/Dressup_Down.mp3", .puts = {show(bagPart("0"))}, .reaction = "ani0",
         .then = offerNext(Step::Sharpner)}),
    row({.node = "sharpner", .hint = "indi9", .target = "bag", .home = {52.49f, 550.12f},
         .landSound = "sounds/scene2/Dressup_Dress_Up_2.mp3", .puts = {show(bagPart("1"))}, .reaction = "ani1",
         .then = offerNext(Step::Pencil)}),
    row({.node = "pencil", .hint = "indi10", .target = "bag", .home = {56.26f, 457.26f}, .silentPickUp = true,
         .landSound = "sounds/speaking/10.mp3", .puts = {show(bagPart("2"))}, .reaction = "ani0",
         .then = offerNext(Step::Book)}),
    row({.node = "book", .hint = "indi11", .target = "bag", .home = {54, 344.81f},
         .landSound = "sounds/speaking/11.mp3", .puts = {show(bagPart("3"))}, .reaction = "ani1",
         .panelWithReaction = "btn4thCome", .then = offerNext(Step::Rubber)}),
    row({.node = "rubber", .hint = "indi12", .target = "bag", .home = {57.48f, 656.18f},
         .landSound = "sounds/speaking/12.mp3", .puts = {show(bagPart("4"))}, .reaction = "ani0",
         .then = offerNext(Step::Book2)}),
    // The last: the bag waits for its first tap.
    row({.node = "book2", .hint = "indi13", .target = "bag", .home = {53.53f, 555.53f},
         .landSound = "sounds/speaking/13.mp3", .puts = {show(bagPart("5"))}, .reaction = "ani1",
         .then = {breathe(), offer(Step::CloseBag)}}),
    {.target = kBag, .hint = {.timeline = kMain, .loop = "closeBag"},
     .beats = {opacity(kBagHand, 0), wait(kLand), sound("speaking/10.mp3"), show(bagPart("bagFront")),
               hide(bagPart("bagOpen")), play(kGirl, "ani0"), reward(), wait(kNextItem), breathe(),
               offer(Step::WearBag), opacity(kBagHand, 255)}},
    {.target = kBag, .hint = {.timeline = kMain, .loop = "bagWearIndi"},
     .beats = {opacity(kBagHand, 0), wait(kLand), sound("speaking/9.mp3"), hide(kBag), show(girl("mainBone/bagBone")),
               show(girl("mainBone/rightBagFrontBone")), show(girl("mainBone/leftBagFrontBone")),
               play(kGirl, "ani1"), reward(), wait(3.0), breathe(), play(kMain, "buttonBack"), finish()}},
};
// clang-format on

const Beats kEntry = {wait(1.0), offer(Step::Dress)};

} // namespace

engine::RefPtr<engine::Scene> DressingActivity::createScene()
{
    return makeScene<DressingActivity>();
}

// The ending applies when the last row, putting on the bag, reaches its finish() beat.
DressingActivity::DressingActivity() : ActivityFrame("scene2.csb", 2, Ending::LevelEnd) {}

void DressingActivity::initActivity()
{
    Node* root = rootNode();
    girl_.setUp(root, "girl", "scene2Girl.csb");
    window_.setUp(root, "scene2Curtain1.csb", "scene2Curtain2.csb");
    // Plays the hints "indi0" to "indi13", one for each item and one for the comb; the two steps
    // on the bag hint on the main timeline instead.
    useIndicator(root, "indication", "scene2Indication.csb");
    // The bag is registered as a part so that rows can name the pictures inside it, while kBag
    // reaches the same child through the root to tap or hide it whole.
    useParts({root, girl_.node(), childOrStandIn(root, "bag")});
    // In the order of kMain and kGirl, which are positions in this list.
    useTimelines({mainTimeline(), girl_.timeline()});
    addSteps(kSteps, steps_);
}

// The first panel comes in at once and the entry beats offer the dress a second later, the same
// lead a later panel gets from newPanel().
void DressingActivity::onEnterTransitionDidFinish()
{
    ActivityFrame::onEnterTransitionDidFinish();
    once(mainTimeline(), "btn1stCome");
    playEffect("pop_up_open.mp3");
    window_.startFlights();
    runBeats(kEntry);
}
