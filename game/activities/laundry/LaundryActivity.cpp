/*
 * Turns the laundry game into one table of rows, each pairing a tap or a drag with the timed beats
 * that follow it. Small builders make the rows of a stage from constant tables, and steps()
 * strings them together. initActivity() hands over the nodes and timelines that rows refer to by
 * index, then adds the rows. Entering the scene runs a short opening that offers the first step;
 * from then on the beats of one row open the next. The drag hooks pick their rows by position and
 * adjust only the machine's door and the drawing order.
 */
#include "game/activities/laundry/LaundryActivity.h"

#include "game/activities/ActivityNodes.h"
#include "game/activities/TimelinePlay.h"
#include "game/common/Sounds.h"
#include "game/factory/ScreenFactory.h"

#include <string>

using namespace engine;
using namespace beat;
using Step = LaundryActivity::Step;
using Part = LaundryActivity::Part;
using Tl = LaundryActivity::Timelines;

namespace {

const char* const kMachineOpen = "sounds/scene50/washing machine open.mp3";
const char* const kMachineClose = "sounds/scene50/washing machine close.mp3";
const char* const kMachineOn = "sounds/scene50/Washing machine On.mp3";
const char* const kMachineRun = "sounds/scene50/washing machine run.mp3";
const char* const kObjectPick = "sounds/scene50/object pick.mp3";
const char* const kFolding = "sounds/scene50/folding sound.mp3";
const char* const kFoldPerfectly = "sounds/scene50/Fold it perfectly.mp3";
const char* const kHangInstruction = "sounds/scene50/Tap on the clothes and hang it on drying rack.mp3";
const char* const kFoldInstruction = "sounds/scene50/Tap on the clothes to fold it.mp3";
const char* const kWaterRunning = "sounds/scene7/shower.mp3";

// Works because the enum numbers the steps of a run consecutively: nth(Step::Hang0, 3) is Hang3.
// Nothing checks the range, so callers treat the last of a run separately.
Step nth(Step first, int k)
{
    return static_cast<Step>(static_cast<int>(first) + k);
}
// For names put together at run time, such as "cloth" + n, whose string is gone once the row
// builder returns; literals go straight into a NodeName.
NodeName at(Part part, const std::string& name)
{
    return lastingName(part, name);
}

const NodeName kDoorOpen{Part::Machine, "doorOpen"};
const NodeName kDoorClose{Part::Machine, "doorClose"};
Beats doorShut()
{
    return {hide(kDoorOpen), show(kDoorClose)};
}

// A cloth dragged to where its stage wants it: the hint of the stage comes back when it is let go
// off target and home again.
StepRow cloth(NodeName item, Vec2 home, const char* pickUp, NodeName target, const char* hint, Beats beats)
{
    // The praise goes in front of the caller's beats, so it comes before their opening
    // quarter-second wait and before the cloth is hidden.
    beats.insert(beats.begin(), praise(PraiseSet::Dressing));
    return {.gesture = Gesture::Drag,
            .target = target,
            .item = item,
            .home = home,
            .pickUpSound = pickUp,
            .releaseSound = sounds::popUpClose,
            .hint = {.indicator = hint},
            .beats = std::move(beats)};
}

// --- washing --------------------------------------------------------------------------------------

struct DirtyCloth {
    const char* picture; // shown by "changeDress" as it goes in
    const char* reaction;
    Vec2 home;
};
const DirtyCloth kDirty[LaundryActivity::kDirtyCount] = {
    {"scene5/dress0.png", "ani0", {476.67f, 162.39f}}, {"scene5/dress1.png", "ani1", {411.76f, 166.21f}},
    {"scene5/dress2.png", "ani0", {280.02f, 149.02f}}, {"scene5/dress3.png", "ani1", {383.12f, 114.66f}},
    {"scene5/dress4.png", "ani0", {387.58f, 124.32f}}, {"scene5/dress5.png", "ani1", {410.55f, 143.17f}},
};
// The washed pictures, the drum's clothes turn to once the wash is over.
const char* const kWashedPictures[LaundryActivity::kWashedCount] = {
    "scene5/dress6.png", "scene5/dress7.png",  "scene5/dress8.png",
    "scene5/dress9.png", "scene5/dress10.png", "scene5/dress11.png",
};

// Three nodes play one cloth: the dragged one is hidden, "changeDress" takes on its picture and
// plays "dressAni", then mCloth<k> appears in the machine. All six clothes share "changeDress", so
// its picture must be set before the animation starts. washing() and washed() go on using the same
// mCloth nodes.
StepRow dirty(int k)
{
    const std::string n = std::to_string(k);
    const NodeName item = at(Part::Root, "cloth" + n);
    Beats beats = {wait(0.25),
                   hide(item),
                   picture({Part::Root, "changeDress"}, kDirty[k].picture),
                   play(Tl::Main, "dressAni"),
                   reward(),
                   wait(1.16),
                   show(at(Part::Machine, "mCloth" + n))};
    if (k == LaundryActivity::kDirtyCount - 1) {
        const Beats shut = doorShut(); // all in
        append(beats, shut);
    }
    // k = 2 offers Dirty3, k = 5 the button. The waits add up to 3.41 seconds between the drop and
    // the next step: 0.25 + 1.16 + 2.0.
    append(beats, {play(Tl::Girl, kDirty[k].reaction), wait(2.0),
                   k + 1 < LaundryActivity::kDirtyCount ? offer(nth(Step::Dirty0, k + 1))
                                                        : offer(Step::WashButton)});
    return cloth(item, kDirty[k].home, sounds::popUpOpen, {Part::Root, "dressRect"}, "ani2",
                 std::move(beats));
}

// The three animations share the machine's timeline, so each wait gives the one before it time to
// play: 0.67, 4.0 and 0.67 seconds. With the first 0.25 and the last 0.67 the door opens after
// 6.26 seconds.
Beats washing()
{
    Beats beats = {wait(0.25),
                   play(Tl::MachineTimeline, "btnMove"),
                   sound(kMachineOn),
                   wait(0.67),
                   loop(Tl::MachineTimeline, "wash"),
                   sound(kMachineRun),
                   wait(4.0),
                   stopSounds(),
                   play(Tl::MachineTimeline, "btnMove2"),
                   sound(kMachineOn),
                   wait(0.67)};
    // The pictures change from dirty to washed while the door is still shut, 0.67 seconds before
    // it opens.
    for (int k = 0; k < LaundryActivity::kWashedCount; ++k)
        beats.push_back(picture(at(Part::Machine, "mCloth" + std::to_string(k)), kWashedPictures[k]));
    append(beats, {wait(0.67), show(kDoorOpen), hide(kDoorClose), sound(kMachineOpen), offer(Step::Unload0)});
    return beats;
}

// --- unloading and the rack -----------------------------------------------------------------------

// The washed clothes: homes in the machine's space; the basket's copy turns as it lands.
struct WashedCloth {
    float turn;
    Vec2 home;
};
const WashedCloth kWashed[LaundryActivity::kWashedCount] = {
    {30, {210.23f, 168.94f}}, {30, {233.58f, 156.88f}}, {30, {190.03f, 175.51f}},
    {30, {204.28f, 169.09f}}, {30, {233.77f, 194.25f}}, {10, {250.3f, 208.03f}},
};

// The rack comes in once the basket is full.
Beats rackComes()
{
    Beats beats = {show({Part::Root, "3rdpart"}), wait(0.25)};
    // Tree1 to Tree4 are consecutive in Timelines, so adding 0 to 3 picks the tree; an entry put
    // between them would send these loops to the wrong timeline.
    for (int tree = 0; tree < 4; ++tree)
        beats.push_back(loop(Tl::Tree1 + tree, tree == 0   ? "ani1"
                                               : tree == 1 ? "ani2"
                                               : tree == 2 ? "ani3"
                                                           : "ani4"));
    append(beats, {wait(0.25), play(Tl::RackTimeline, "girl2Come"), wait(1.0), offer(Step::Hang0),
                   sound(kHangInstruction)});
    return beats;
}

// The cloth keeps its parent: the dragged node in the machine is hidden and a second node under
// the root is shown instead. Those are numbered on from six, so mCloth0 becomes dress6 and mCloth5
// becomes dress11.
StepRow washed(int k)
{
    const std::string n = std::to_string(k);
    const NodeName item = at(Part::Machine, "mCloth" + n);
    const NodeName inBasket = at(Part::Root, "dress" + std::to_string(k + 6));
    Beats beats = {wait(0.25), reward(), show(inBasket), hide(item), rotateBy(inBasket, 0.5, kWashed[k].turn),
                   wait(0.25)};
    if (k == LaundryActivity::kWashedCount - 1) {
        const Beats shut = doorShut();
        append(beats, shut);
        append(beats, {wait(0.5), anew()});
        const Beats rack = rackComes();
        append(beats, rack);
    } else if (k == 0) {
        beats.push_back(open(Step::Unload1)); // the second cloth gets no hint of its own
    } else {
        beats.push_back(offer(nth(Step::Unload0, k + 1)));
    }
    return cloth(item, kWashed[k].home, kObjectPick, {Part::Root, "baskitRect"}, "ani4", std::move(beats));
}

// The clothes for the rack: children of the rack group, homes in its space.
struct RackCloth {
    const char* reaction; // the girl at the rack; none for the last
    Vec2 home;
};
const RackCloth kRack[LaundryActivity::kRackCount] = {
    {"ani0", {438.48f, 239.76f}}, {"ani1", {444.55f, 195.8f}},  {"ani0", {509.73f, 215.5f}},
    {"ani1", {490.73f, 188.89f}}, {"ani0", {418.54f, 173.89f}}, {"ani1", {522.98f, 141.18f}},
    {nullptr, {415.9f, 106.46f}},
};

// The fold group comes in once the rack is full.
Beats foldingComes()
{
    return {show({Part::Root, "part4"}),
            wait(0.25),
            loop(Tl::Tree5, "move3"),
            loop(Tl::Cotton1, "move1"),
            loop(Tl::Cotton2, "move2"),
            wait(0.25),
            play(Tl::FoldingTimeline, "girl3Come"),
            wait(1.0),
            offer(Step::Table0),
            sound(kFoldInstruction)};
}

// Each cloth has its own place: dress<n> is dragged to DRect<n>, where hangdress<n> replaces it.
StepRow hang(int k)
{
    const std::string n = std::to_string(k);
    const NodeName item = at(Part::Rack, "dress" + n);
    Beats beats = {wait(0.25), show(at(Part::Rack, "hangdress" + n)), hide(item), reward()};
    // The last cloth's reaction is null, so there is no animation name to play.
    if (kRack[k].reaction)
        beats.push_back(play(Tl::Girl2, kRack[k].reaction));
    if (k == LaundryActivity::kRackCount - 1) {
        append(beats, {wait(0.5), anew()});
        const Beats folding = foldingComes();
        append(beats, folding);
    } else {
        append(beats, {wait(2.0), wait(0.25), offer(nth(Step::Hang0, k + 1)), sound(kHangInstruction)});
    }
    StepRow row =
        cloth(item, kRack[k].home, kObjectPick, at(Part::Rack, "DRect" + n), "ani5", std::move(beats));
    row.marker = at(Part::Rack, "pointer" + n);
    return row;
}

// --- folding and the cupboard ---------------------------------------------------------------------

const Vec2 kDryHomes[LaundryActivity::kDryCount] = {
    {227.09f, 279.28f}, {161.54f, 300.35f}, {285.62f, 223.67f}, {176.85f, 218.04f}};
// Cloth 2 has one fold and the others two, so the first fold cannot be found by adding k to a base
// step as nth() does.
const Step kFirstFolds[LaundryActivity::kDryCount] = {Step::Fold0First, Step::Fold1First, Step::Fold2,
                                                      Step::Fold3First};

// FDress<n> shows as soon as the dragged cloth is hidden, but FDress<n>Dr1, the node to tap,
// follows 2.25 seconds later, together with the opening of the fold that waits for that tap.
StepRow dry(int k)
{
    const std::string n = std::to_string(k);
    const NodeName item = at(Part::Folding, "dressB" + n);
    return cloth(item, kDryHomes[k], kObjectPick, {Part::Folding, "DressRect"}, "ani6",
                 {wait(0.25), hide(item), show(at(Part::Folding, "FDress" + n)), play(Tl::Girl3, "ani1"),
                  reward(), wait(2.0), wait(0.25), show(at(Part::Folding, "FDress" + n + "Dr1")),
                  open(kFirstFolds[k])}); // the hint stays away while the cloth is folded
}

NodeName fold(const char* name)
{
    return {Part::Folding, name};
}

// A fold tap: what shows and hides at once, and a second later the next fold, or the folded cloth
// offered to the cupboard.
StepRow foldTap(const char* target, const char* folding, std::vector<const char*> shown,
                std::vector<const char*> hidden, Beats then)
{
    Beats beats;
    if (folding)
        beats.push_back(sound(folding));
    // The tapped node is itself among the hidden ones. Tapping FDress0Dr1 hides it with FDress0
    // and shows FDress0_1 with FDress0Dr2, the target of the second fold.
    for (const char* name : shown)
        beats.push_back(show(fold(name)));
    for (const char* name : hidden)
        beats.push_back(hide(fold(name)));
    beats.push_back(wait(1.0));
    append(beats, then);
    return {.target = fold(target), .beats = std::move(beats)};
}
// Uses offer() where the step between two folds uses open(), because the put-away row carries a
// hint and the fold rows do not.
Beats folded(Step putAway)
{
    return {sound(kFoldPerfectly), offer(putAway)};
}

// The folded cloth into the cupboard through its open door; then the next dry cloth is offered.
StepRow putAway(const char* target, const char* hint, const char* pick, const char* door, const char* into,
                Step next)
{
    Beats beats;
    if (pick)
        beats.push_back(sound(pick));
    // The door is shown before the cloth's animation starts and hidden only after the one-second
    // wait, so it stands open during the move.
    append(beats, {show(fold(door)), play(Tl::FoldingTimeline, into), hide(fold(target)), wait(1.0),
                   praise(PraiseSet::Dressing), hide(fold(door))});
    // Step::Count is no step: passed as next it marks the end of the chain, and the activity
    // finishes instead of offering anything.
    if (next == Step::Count)
        beats.push_back(finish());
    else
        append(beats, {offer(next), sound(kFoldInstruction)});
    return {.target = fold(target), .hint = {.indicator = hint}, .beats = std::move(beats)};
}

// A row's position is its Step value, and the drag hooks rely on that, so rows must be pushed in
// exact enum order. The first 2 + 6 + 1 + 6 + 7 rows put Table0 at 22; the 15 folding rows end at
// 36, one below Step::Count.
std::vector<StepRow> steps()
{
    // The shower sound loops, so it plays until stopSounds() ends it after 3 seconds. The door is
    // shut again before Powder is offered; dragging the first dirty cloth reopens it through
    // afterMove().
    std::vector<StepRow> rows = {
        {.target = {Part::Root, "pipe"},
         .hint = {.indicator = "ani0"},
         .beats = {show(kDoorOpen), sound(kMachineOpen), hide(kDoorClose), show({Part::Root, "pipe/water"}),
                   loopSound(kWaterRunning), wait(3.0), stopSounds(), play(Tl::Main, "pipOut"),
                   sound(sounds::popUpClose), hide({Part::Root, "pipe/water"}), wait(0.67), show(kDoorClose),
                   sound(kMachineClose), hide(kDoorOpen), offer(Step::Powder)}},
        {.target = {Part::Root, "surf"},
         .hint = {.indicator = "ani1"},
         .beats = {sound(kObjectPick), wait(0.25), play(Tl::Main, "surf"), wait(3.16), offer(Step::Dirty0)}},
    };
    for (int k = 0; k < LaundryActivity::kDirtyCount; ++k)
        rows.push_back(dirty(k));
    rows.push_back({.target = {Part::Root, "btnRect"}, .hint = {.indicator = "ani3"}, .beats = washing()});
    for (int k = 0; k < LaundryActivity::kWashedCount; ++k)
        rows.push_back(washed(k));
    for (int k = 0; k < LaundryActivity::kRackCount; ++k)
        rows.push_back(hang(k));
    // The dry clothes cannot be added in one loop like the other stages, because the folds and the
    // put-away of one cloth come before the next cloth.
    const auto table = [&rows](int k) { rows.push_back(dry(k)); };
    table(0);
    rows.push_back(foldTap("FDress0Dr1", kFolding, {"FDress0_1", "FDress0Dr2"}, {"FDress0", "FDress0Dr1"},
                           {open(Step::Fold0Second)}));
    rows.push_back(
        foldTap("FDress0Dr2", kFolding, {"FDress0_2"}, {"FDress0_1", "FDress0Dr2"}, folded(Step::PutAway0)));
    rows.push_back(putAway("FDress0_2", "ani7", kObjectPick, "openCub4", "dress1", Step::Table1));
    table(1);
    rows.push_back(foldTap("FDress1Dr1", kFolding, {"FDress1_1", "FDress1Dr2"}, {"FDress1", "FDress1Dr1"},
                           {open(Step::Fold1Second)}));
    rows.push_back(
        foldTap("FDress1Dr2", nullptr, {"FDress1_2"}, {"FDress1_1", "FDress1Dr2"}, folded(Step::PutAway1)));
    rows.push_back(putAway("FDress1_2", "ani7", kObjectPick, "openCub3", "dress2", Step::Table2));
    table(2);
    rows.push_back(
        foldTap("FDress2Dr1", kFolding, {"FDress2_1"}, {"FDress2", "FDress2Dr1"}, folded(Step::PutAway2)));
    rows.push_back(putAway("FDress2_1", "ani8", nullptr, "openCub1", "dress3", Step::Table3));
    table(3);
    rows.push_back(foldTap("FDress3Dr1", kFolding, {"FDress3_1", "FDress3Dr2"}, {"FDress3", "FDress3Dr1"},
                           {open(Step::Fold3Second)}));
    rows.push_back(foldTap("FDress3Dr2", kObjectPick, {"FDress3_2"}, {"FDress3_1", "FDress3Dr2"},
                           folded(Step::PutAway3)));
    rows.push_back(putAway("FDress3_2", "ani9", nullptr, "openCub2", "dress4", Step::Count));
    return rows;
}
// Built during static initialisation, which runs in order of definition, so the tables and door
// names it reads have to stay above it.
const std::vector<StepRow> kSteps = steps();

// The first wait gives "girlCome", started just before on the same main timeline, a second to play
// before "pipCome" starts there.
const Beats kEntry = {wait(1.0), play(Tl::Main, "pipCome"), sound(sounds::popUpOpen), wait(0.67),
                      offer(Step::Pipe)};

// Rows 2 to 14 except 8, the button: the drags into and out of the drum.
bool inMachine(int row)
{
    return row >= static_cast<int>(Step::Dirty0) && row < static_cast<int>(Step::Hang0) &&
           row != static_cast<int>(Step::WashButton);
}
bool washedCloth(int row)
{
    return row >= static_cast<int>(Step::Unload0) && row < static_cast<int>(Step::Hang0);
}

} // namespace

engine::RefPtr<engine::Scene> LaundryActivity::createScene()
{
    return makeScene<LaundryActivity>();
}

LaundryActivity::LaundryActivity() : ActivityFrame("5thScene.csb", 5, Ending::LevelEnd) {}

void LaundryActivity::initActivity()
{
    Node* root = rootNode();
    girl_.setUp(root, "girl", "scene5girl.csb");
    Node* machine = childOrStandIn(root, "washMachin");
    Timeline* machineTimeline = runTimeline(machine, "washingMachine.csb");
    Node* rack = childOrStandIn(root, "3rdpart");
    Timeline* rackTimeline = runTimeline(rack, "scene5th3rdPart.csb");
    Node* folding = childOrStandIn(root, "part4");
    Timeline* foldingTimeline = runTimeline(folding, "scene5th4part.csb");
    // Beats name a timeline by index, so the order must match the Timelines enum: these four at 0
    // to 3, the rack's trees at 4 to 7, tree5 and the cottons at 8 to 10, the girls at 11 to 13.
    std::vector<Timeline*> timelines = {mainTimeline(), machineTimeline, rackTimeline, foldingTimeline};
    for (int i = 0; i < 4; ++i) {
        const std::string tree = "tree" + std::to_string(i + 1);
        timelines.push_back(runTimeline(childOrStandIn(rack, tree), tree + ".csb"));
    }
    timelines.push_back(runTimeline(childOrStandIn(folding, "tree5"), "tree5.csb"));
    timelines.push_back(runTimeline(childOrStandIn(folding, "cotton1"), "cutton1.csb"));
    timelines.push_back(runTimeline(childOrStandIn(folding, "cotton2"), "cutton2.csb"));
    girl2_.setUp(rack, "girl2", "scene5girl2.csb");
    girl3_.setUp(folding, "girl3", "scene5girl3.csb");
    timelines.insert(timelines.end(), {girl_.timeline(), girl2_.timeline(), girl3_.timeline()});
    useTimelines(std::move(timelines));
    // Same order as the Part enum: a name with Part::Rack belongs to the third node here.
    useParts({root, machine, rack, folding});
    useIndicator(root, "Indication", "scene5thIndication.csb");
    addSteps(kSteps, steps_);
    // These are the nodes that kDoorOpen and kDoorClose name in the beats, kept as pointers for
    // the drag hooks, so both routes change the same door.
    doorOpen_ = childOrStandIn(machine, "doorOpen");
    doorClose_ = childOrStandIn(machine, "doorClose");
}

void LaundryActivity::onEnterTransitionDidFinish()
{
    ActivityFrame::onEnterTransitionDidFinish();
    once(mainTimeline(), "girlCome");
    playEffect(sounds::popUpOpen);
    runBeats(kEntry);
}

// The washed clothes are siblings under the machine, and at equal order a later one could cover
// the one being held. Dirty clothes hang under the root and are left alone.
void LaundryActivity::afterPickUp(int row)
{
    if (washedCloth(row))
        stepItem(row)->setLocalZOrder(1);
}

// Repeating this on further moves changes nothing. Waiting for a move means that merely picking a
// cloth up leaves the door as it was.
void LaundryActivity::afterMove(int row)
{
    if (!inMachine(row))
        return;
    setShown(doorOpen_, true);
    setShown(doorClose_, false);
}

// The door's order of 2 puts it above a resting cloth at 0 and also above a held one at 1; nothing
// here lowers it again after the first release.
void LaundryActivity::afterLetGo(int row)
{
    if (!washedCloth(row))
        return;
    stepItem(row)->setLocalZOrder(0);
    doorOpen_->setLocalZOrder(2);
}
