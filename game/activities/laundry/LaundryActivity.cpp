#include "game/activities/laundry/LaundryActivity.h"

#include "game/activities/ActivityNodes.h"
#include "game/activities/Praise.h"
#include "game/activities/TimelinePlay.h"
#include "game/common/Sounds.h"
#include "game/factory/ScreenFactory.h"

using namespace engine;
using Step = LaundryActivity::Step;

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

constexpr double kHomeTime = 0.5; // a cloth let go off target eases home in this

Step nth(Step first, int k)
{
    return static_cast<Step>(static_cast<int>(first) + k);
}

// The dirty clothes, in step order; nodes are children of the root.
struct DirtyCloth {
    const char* node;
    const char* picture; // shown by "changeDress" as it goes in
    const char* inDrum;  // child of the machine
    const char* reaction;
    Vec2 home;
};
const DirtyCloth kDirty[LaundryActivity::kDirtyCount] = {
    {.node = "cloth0",
     .picture = "scene5/dress0.png",
     .inDrum = "mCloth0",
     .reaction = "ani0",
     .home = {476.67f, 162.39f}},
    {.node = "cloth1",
     .picture = "scene5/dress1.png",
     .inDrum = "mCloth1",
     .reaction = "ani1",
     .home = {411.76f, 166.21f}},
    {.node = "cloth2",
     .picture = "scene5/dress2.png",
     .inDrum = "mCloth2",
     .reaction = "ani0",
     .home = {280.02f, 149.02f}},
    {.node = "cloth3",
     .picture = "scene5/dress3.png",
     .inDrum = "mCloth3",
     .reaction = "ani1",
     .home = {383.12f, 114.66f}},
    {.node = "cloth4",
     .picture = "scene5/dress4.png",
     .inDrum = "mCloth4",
     .reaction = "ani0",
     .home = {387.58f, 124.32f}},
    {.node = "cloth5",
     .picture = "scene5/dress5.png",
     .inDrum = "mCloth5",
     .reaction = "ani1",
     .home = {410.55f, 143.17f}},
};

// The washed clothes, in step order; homes are in the machine's space.
struct WashedCloth {
    const char* inDrum;
    const char* washed;   // its picture once washed
    const char* inBasket; // child of the root
    float turn;           // the basket cloth turns by this as it lands
    Vec2 home;
};
const WashedCloth kWashed[LaundryActivity::kWashedCount] = {
    {.inDrum = "mCloth0",
     .washed = "scene5/dress6.png",
     .inBasket = "dress6",
     .turn = 30,
     .home = {210.23f, 168.94f}},
    {.inDrum = "mCloth1",
     .washed = "scene5/dress7.png",
     .inBasket = "dress7",
     .turn = 30,
     .home = {233.58f, 156.88f}},
    {.inDrum = "mCloth2",
     .washed = "scene5/dress8.png",
     .inBasket = "dress8",
     .turn = 30,
     .home = {190.03f, 175.51f}},
    {.inDrum = "mCloth3",
     .washed = "scene5/dress9.png",
     .inBasket = "dress9",
     .turn = 30,
     .home = {204.28f, 169.09f}},
    {.inDrum = "mCloth4",
     .washed = "scene5/dress10.png",
     .inBasket = "dress10",
     .turn = 30,
     .home = {233.77f, 194.25f}},
    {.inDrum = "mCloth5",
     .washed = "scene5/dress11.png",
     .inBasket = "dress11",
     .turn = 10,
     .home = {250.3f, 208.03f}},
};

// The clothes for the rack, in step order; children of the rack group, homes in its space.
struct RackCloth {
    const char* node;
    const char* marker;
    const char* place;
    const char* hanging;
    const char* reaction = nullptr; // none
    Vec2 home;
};
const RackCloth kRack[LaundryActivity::kRackCount] = {
    {.node = "dress0",
     .marker = "pointer0",
     .place = "DRect0",
     .hanging = "hangdress0",
     .reaction = "ani0",
     .home = {438.48f, 239.76f}},
    {.node = "dress1",
     .marker = "pointer1",
     .place = "DRect1",
     .hanging = "hangdress1",
     .reaction = "ani1",
     .home = {444.55f, 195.8f}},
    {.node = "dress2",
     .marker = "pointer2",
     .place = "DRect2",
     .hanging = "hangdress2",
     .reaction = "ani0",
     .home = {509.73f, 215.5f}},
    {.node = "dress3",
     .marker = "pointer3",
     .place = "DRect3",
     .hanging = "hangdress3",
     .reaction = "ani1",
     .home = {490.73f, 188.89f}},
    {.node = "dress4",
     .marker = "pointer4",
     .place = "DRect4",
     .hanging = "hangdress4",
     .reaction = "ani0",
     .home = {418.54f, 173.89f}},
    {.node = "dress5",
     .marker = "pointer5",
     .place = "DRect5",
     .hanging = "hangdress5",
     .reaction = "ani1",
     .home = {522.98f, 141.18f}},
    {.node = "dress6",
     .marker = "pointer6",
     .place = "DRect6",
     .hanging = "hangdress6",
     .reaction = nullptr,
     .home = {415.9f, 106.46f}},
};

// The dry clothes, in step order; children of the fold group, homes in its space.
struct DryCloth {
    Step table; // open while it may be taken to the table
    const char* node;
    const char* laidOut;   // the cloth spread on the table
    const char* firstMark; // the fold mark shown once it lies there
    Step firstFold;
    Vec2 home;
};
const DryCloth kDry[LaundryActivity::kDryCount] = {
    {.table = Step::Table0,
     .node = "dressB0",
     .laidOut = "FDress0",
     .firstMark = "FDress0Dr1",
     .firstFold = Step::Fold0First,
     .home = {227.09f, 279.28f}},
    {.table = Step::Table1,
     .node = "dressB1",
     .laidOut = "FDress1",
     .firstMark = "FDress1Dr1",
     .firstFold = Step::Fold1First,
     .home = {161.54f, 300.35f}},
    {.table = Step::Table2,
     .node = "dressB2",
     .laidOut = "FDress2",
     .firstMark = "FDress2Dr1",
     .firstFold = Step::Fold2,
     .home = {285.62f, 223.67f}},
    {.table = Step::Table3,
     .node = "dressB3",
     .laidOut = "FDress3",
     .firstMark = "FDress3Dr1",
     .firstFold = Step::Fold3First,
     .home = {176.85f, 218.04f}},
};

// What a fold or put-away tap leads to, one second after it.
enum class Then {
    NextFold, // the cloth's next fold mark is open
    Folded,   // "Fold it perfectly!", and the folded cloth may be put away
    PutAway,  // praise, the door closes, and the next dry cloth is offered (or the finish)
};

// The fold and cupboard taps in chain order; every node is a child of the fold group.
struct FoldTap {
    Step step;
    const char* target;
    std::array<const char*, 2> shown{};  // nullptr: none
    std::array<const char*, 2> hidden{}; // nullptr: none
    const char* sound = nullptr;         // nullptr: silent
    Then then;
    Step next;                          // opened after the second; Step::Count: the finish
    const char* hint = nullptr;         // Folded: the put-away hint
    const char* door = nullptr;         // PutAway: the open cupboard door, shown at the tap
    const char* intoCupboard = nullptr; // PutAway: the fold group's animation
};
const FoldTap kFoldTaps[LaundryActivity::kFoldTapCount] = {
    {.step = Step::Fold0First,
     .target = "FDress0Dr1",
     .shown = {"FDress0_1", "FDress0Dr2"},
     .hidden = {"FDress0", "FDress0Dr1"},
     .sound = kFolding,
     .then = Then::NextFold,
     .next = Step::Fold0Second},
    {.step = Step::Fold0Second,
     .target = "FDress0Dr2",
     .shown = {"FDress0_2"},
     .hidden = {"FDress0_1", "FDress0Dr2"},
     .sound = kFolding,
     .then = Then::Folded,
     .next = Step::PutAway0,
     .hint = "ani7"},
    {.step = Step::PutAway0,
     .target = "FDress0_2",
     .hidden = {"FDress0_2"},
     .sound = kObjectPick,
     .then = Then::PutAway,
     .next = Step::Table1,
     .door = "openCub4",
     .intoCupboard = "dress1"},

    {.step = Step::Fold1First,
     .target = "FDress1Dr1",
     .shown = {"FDress1_1", "FDress1Dr2"},
     .hidden = {"FDress1", "FDress1Dr1"},
     .sound = kFolding,
     .then = Then::NextFold,
     .next = Step::Fold1Second},
    {.step = Step::Fold1Second,
     .target = "FDress1Dr2",
     .shown = {"FDress1_2"},
     .hidden = {"FDress1_1", "FDress1Dr2"},
     .sound = nullptr,
     .then = Then::Folded,
     .next = Step::PutAway1,
     .hint = "ani7"},
    {.step = Step::PutAway1,
     .target = "FDress1_2",
     .hidden = {"FDress1_2"},
     .sound = kObjectPick,
     .then = Then::PutAway,
     .next = Step::Table2,
     .door = "openCub3",
     .intoCupboard = "dress2"},

    {.step = Step::Fold2,
     .target = "FDress2Dr1",
     .shown = {"FDress2_1"},
     .hidden = {"FDress2", "FDress2Dr1"},
     .sound = kFolding,
     .then = Then::Folded,
     .next = Step::PutAway2,
     .hint = "ani8"},
    {.step = Step::PutAway2,
     .target = "FDress2_1",
     .hidden = {"FDress2_1"},
     .sound = nullptr,
     .then = Then::PutAway,
     .next = Step::Table3,
     .door = "openCub1",
     .intoCupboard = "dress3"},

    {.step = Step::Fold3First,
     .target = "FDress3Dr1",
     .shown = {"FDress3_1", "FDress3Dr2"},
     .hidden = {"FDress3", "FDress3Dr1"},
     .sound = kFolding,
     .then = Then::NextFold,
     .next = Step::Fold3Second},
    {.step = Step::Fold3Second,
     .target = "FDress3Dr2",
     .shown = {"FDress3_2"},
     .hidden = {"FDress3_1", "FDress3Dr2"},
     .sound = kObjectPick,
     .then = Then::Folded,
     .next = Step::PutAway3,
     .hint = "ani9"},
    {.step = Step::PutAway3,
     .target = "FDress3_2",
     .hidden = {"FDress3_2"},
     .sound = nullptr,
     .then = Then::PutAway,
     .next = Step::Count,
     .door = "openCub2",
     .intoCupboard = "dress4"},
};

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

    machine_ = childOrStandIn(root, "washMachin");
    machineTimeline_ = runTimeline(machine_, "washingMachine.csb");

    rack_ = childOrStandIn(root, "3rdpart");
    rackTimeline_ = runTimeline(rack_, "scene5th3rdPart.csb");
    folding_ = childOrStandIn(root, "part4");
    foldingTimeline_ = runTimeline(folding_, "scene5th4part.csb");

    for (int i = 0; i < 4; ++i) {
        const std::string tree = "tree" + std::to_string(i + 1);
        treeTimelines_[i] = runTimeline(childOrStandIn(rack_, tree), tree + ".csb");
    }
    tree5Timeline_ = runTimeline(childOrStandIn(folding_, "tree5"), "tree5.csb");
    cotton1Timeline_ = runTimeline(childOrStandIn(folding_, "cotton1"), "cutton1.csb");
    cotton2Timeline_ = runTimeline(childOrStandIn(folding_, "cotton2"), "cutton2.csb");

    girl2_.setUp(rack_, "girl2", "scene5girl2.csb");
    girl3_.setUp(folding_, "girl3", "scene5girl3.csb");

    indicator_.setUp(root, "Indication", "scene5thIndication.csb");

    // Washing stage.
    pipe_ = childOrStandIn(root, "pipe");
    water_ = childOrStandIn(pipe_, "water");
    powder_ = childOrStandIn(root, "surf");
    washButton_ = childOrStandIn(root, "btnRect");
    changeDress_ = dynamic_cast<Sprite*>(childOrStandIn(root, "changeDress"));
    doorOpen_ = childOrStandIn(machine_, "doorOpen");
    doorClose_ = childOrStandIn(machine_, "doorClose");
    Node* dressRect = childOrStandIn(root, "dressRect");
    Node* basket = childOrStandIn(root, "baskitRect");
    Node* table = childOrStandIn(folding_, "DressRect");

    // The drags in chain order: each carries its step, its cloth and its drop target.
    int d = 0;
    for (int i = 0; i < kDirtyCount; ++i) {
        inDrum_[i] = childOrStandIn(machine_, kDirty[i].inDrum);
        drags_[d++] = {.kind = Kind::Dirty,
                       .row = i,
                       .step = nth(Step::Dirty0, i),
                       .item =
                           DragItem(childOrStandIn(root, kDirty[i].node), kDirty[i].home, sounds::popUpOpen),
                       .target = dressRect,
                       .hint = "ani2"};
    }
    for (int i = 0; i < kWashedCount; ++i) {
        inBasket_[i] = childOrStandIn(root, kWashed[i].inBasket);
        drags_[d++] = {
            .kind = Kind::Washed,
            .row = i,
            .step = nth(Step::Unload0, i),
            .item = DragItem(childOrStandIn(machine_, kWashed[i].inDrum), kWashed[i].home, kObjectPick),
            .target = basket,
            .hint = "ani4"};
    }
    for (int i = 0; i < kRackCount; ++i) {
        hanging_[i] = childOrStandIn(rack_, kRack[i].hanging);
        drags_[d++] = {.kind = Kind::Rack,
                       .row = i,
                       .step = nth(Step::Hang0, i),
                       .item = DragItem(childOrStandIn(rack_, kRack[i].node), kRack[i].home, kObjectPick),
                       .target = childOrStandIn(rack_, kRack[i].place),
                       .hint = "ani5",
                       .marker = childOrStandIn(rack_, kRack[i].marker)};
    }
    for (int i = 0; i < kDryCount; ++i) {
        laid_[i] = childOrStandIn(folding_, kDry[i].laidOut);
        firstMark_[i] = childOrStandIn(folding_, kDry[i].firstMark);
        drags_[d++] = {.kind = Kind::Dry,
                       .row = i,
                       .step = kDry[i].table,
                       .item = DragItem(childOrStandIn(folding_, kDry[i].node), kDry[i].home, kObjectPick),
                       .target = table,
                       .hint = "ani6"};
    }

    for (int t = 0; t < kFoldTapCount; ++t) {
        const FoldTap& tap = kFoldTaps[t];
        FoldNodes& nodes = foldNodes_[t];
        nodes.target = childOrStandIn(folding_, tap.target);
        for (int k = 0; k < 2; ++k) {
            nodes.shown[k] = tap.shown[k] ? childOrStandIn(folding_, tap.shown[k]) : nullptr;
            nodes.hidden[k] = tap.hidden[k] ? childOrStandIn(folding_, tap.hidden[k]) : nullptr;
        }
        nodes.door = tap.door ? childOrStandIn(folding_, tap.door) : nullptr;
    }
}

void LaundryActivity::onEnterTransitionDidFinish()
{
    ActivityFrame::onEnterTransitionDidFinish();
    once(mainTimeline(), "girlCome");
    playEffect(sounds::popUpOpen);
    runSequence({
        {1.0,
         [this] {
             once(mainTimeline(), "pipCome");
             playEffect(sounds::popUpOpen);
         }},
        {0.67, [this] { offer(Step::Pipe, "ani0"); }},
    });
}

// --- touches ---------------------------------------------------------------------------------

std::vector<ActivityFrame::StepGesture> LaundryActivity::openStepGestures() const
{
    using GestureKind = StepGesture::Kind;
    std::vector<StepGesture> gestures;
    const struct {
        Step step;
        Node* target;
    } taps[] = {{Step::Pipe, pipe_}, {Step::Powder, powder_}, {Step::WashButton, washButton_}};
    for (const auto& tap : taps)
        if (steps_.isOpen(tap.step))
            gestures.push_back({GestureKind::Tap, tap.target, nullptr});
    for (const Drag& drag : drags_)
        if (steps_.isOpen(drag.step))
            gestures.push_back({GestureKind::Drag, drag.item.node(), drag.target});
    for (int t = 0; t < kFoldTapCount; ++t)
        if (steps_.isOpen(kFoldTaps[t].step))
            gestures.push_back({GestureKind::Tap, foldNodes_[t].target, nullptr});
    return gestures;
}

void LaundryActivity::stepsTouchBegan(Touch*, Vec2 point)
{
    // At most one step is open, so at most one of these reacts.
    if (steps_.isOpen(Step::Pipe) && touches(pipe_, point))
        tapPipe();
    if (steps_.isOpen(Step::Powder) && touches(powder_, point))
        tapPowder();
    if (steps_.isOpen(Step::WashButton) && touches(washButton_, point))
        tapWashButton();
    for (Drag& drag : drags_) {
        if (steps_.isOpen(drag.step) && !drag.item.held() &&
            drag.item.hit(drag.item.followPoint(this, point)))
            pickUp(drag);
    }
    for (int t = 0; t < kFoldTapCount; ++t) {
        if (steps_.isOpen(kFoldTaps[t].step) && touches(foldNodes_[t].target, point))
            foldTap(t);
    }
}

void LaundryActivity::stepsTouchMoved(Touch*, Vec2 point)
{
    for (Drag& drag : drags_) {
        if (!drag.item.held())
            continue;
        drag.item.follow(drag.item.followPoint(this, point));
        if (drag.kind == Kind::Dirty || drag.kind == Kind::Washed)
            showDoor(true); // the door stands open while a cloth goes in or comes out
        if (lands(drag))
            land(drag);
    }
}

void LaundryActivity::stepsTouchEnded(Touch*, Vec2)
{
    for (Drag& drag : drags_) {
        if (drag.item.held())
            letGo(drag);
    }
}

void LaundryActivity::pickUp(Drag& drag)
{
    drag.item.takeUp(*this);
    indicator_.freeze();
    if (drag.kind == Kind::Washed)
        drag.item.node()->setLocalZOrder(1); // in front of the drum's other clothes
    setShown(drag.marker, true);
}

bool LaundryActivity::lands(const Drag& drag)
{
    if (drag.kind == Kind::Washed) // held in the machine's space; the basket is the root's
        return overlaps(getChildRect(machine_, drag.item.node()), drag.target);
    return drag.item.over(drag.target);
}

void LaundryActivity::land(Drag& drag)
{
    steps_.close(drag.step);
    drag.item.drop();
    setShown(drag.marker, false);
    praise();
    switch (drag.kind) {
    case Kind::Dirty:
        dirtyIn(drag.row);
        break;
    case Kind::Washed:
        washedOut(drag.row);
        break;
    case Kind::Rack:
        hung(drag.row);
        break;
    case Kind::Dry:
        laidOut(drag.row);
        break;
    }
}

void LaundryActivity::letGo(Drag& drag)
{
    const Step step = drag.step;
    DragItem* item = &drag.item;
    // The cloth stays the current step; its hint comes back once it is home, unless the child has
    // taken it up again (or dropped it) in the meantime.
    sendHome(drag.item, kHomeTime, [this, step, item, hint = drag.hint] {
        if (steps_.isOpen(step) && !item->held())
            indicator_.hint(hint);
    });
    playEffect(sounds::popUpClose);
    setShown(drag.marker, false);
    if (drag.kind == Kind::Washed) {
        // Back into the drum behind the open door.
        drag.item.node()->setLocalZOrder(0);
        doorOpen_->setLocalZOrder(2);
    }
}

// --- washing ---------------------------------------------------------------------------------

void LaundryActivity::tapPipe()
{
    indicator_.freeze();
    steps_.close(Step::Pipe);
    setShown(doorOpen_, true);
    playEffect(kMachineOpen);
    setShown(doorClose_, false);
    setShown(water_, true);
    playEffect(kWaterRunning, true);
    runSequence({
        {3.0,
         [this] {
             stopAllEffect();
             once(mainTimeline(), "pipOut");
             playEffect(sounds::popUpClose);
             setShown(water_, false);
         }},
        {0.67,
         [this] {
             setShown(doorClose_, true);
             playEffect(kMachineClose);
             setShown(doorOpen_, false);
             offer(Step::Powder, "ani1");
         }},
    });
}

void LaundryActivity::tapPowder()
{
    indicator_.freeze();
    steps_.close(Step::Powder);
    playEffect(kObjectPick);
    runSequence({
        {0.25, [this] { once(mainTimeline(), "surf"); }},
        {3.16, [this] { offer(Step::Dirty0, "ani2"); }},
    });
}

void LaundryActivity::dirtyIn(int row)
{
    const DirtyCloth& cloth = kDirty[row];
    Node* node = drags_[row].item.node();
    runSequence({
        {0.25,
         [this, node, &cloth] {
             setShown(node, false);
             if (changeDress_)
                 changeDress_->setPicture(cloth.picture);
             once(mainTimeline(), "dressAni");
             reward();
         }},
        {1.16,
         [this, row, &cloth] {
             setShown(inDrum_[row], true);
             if (row == kDirtyCount - 1)
                 showDoor(false); // all in: the door shuts
             girl_.play(cloth.reaction);
         }},
        {2.0,
         [this, row] {
             if (row + 1 < kDirtyCount)
                 offer(nth(Step::Dirty0, row + 1), "ani2");
             else
                 offer(Step::WashButton, "ani3");
         }},
    });
}

void LaundryActivity::tapWashButton()
{
    steps_.close(Step::WashButton);
    indicator_.freeze();
    runSequence({
        {0.25,
         [this] {
             once(machineTimeline_, "btnMove");
             playEffect(kMachineOn);
         }},
        {0.67,
         [this] {
             looped(machineTimeline_, "wash");
             playEffect(kMachineRun);
         }},
        {4.0,
         [this] {
             stopAllEffect();
             once(machineTimeline_, "btnMove2");
             playEffect(kMachineOn);
         }},
        {0.67,
         [this] {
             for (int i = 0; i < kWashedCount; ++i) {
                 if (auto* sprite = dynamic_cast<Sprite*>(inDrum_[i]))
                     sprite->setPicture(kWashed[i].washed);
             }
         }},
        {0.67,
         [this] {
             showDoor(true);
             playEffect(kMachineOpen);
             offer(Step::Unload0, "ani4");
         }},
    });
}

// --- unloading and the rack ------------------------------------------------------------------

void LaundryActivity::washedOut(int row)
{
    Node* inDrum = inDrum_[row];
    Node* inBasket = inBasket_[row];
    const float turn = kWashed[row].turn;
    auto intoBasket = [this, inDrum, inBasket, turn] {
        reward();
        setShown(inBasket, true);
        setShown(inDrum, false);
        inBasket->runAction(act::rotateBy(0.5, turn));
    };
    if (row == kWashedCount - 1) {
        runSequence({
            {0.25, intoBasket},
            {0.25, [this] { showDoor(false); }},
            {0.5, [this] { showRack(); }},
        });
        return;
    }
    runSequence({
        {0.25, intoBasket},
        {0.25,
         [this, row] {
             const Step next = nth(Step::Unload0, row + 1);
             if (row == 0)
                 steps_.open(next); // the second cloth gets no hint of its own
             else
                 offer(next, "ani4");
         }},
    });
}

void LaundryActivity::showRack()
{
    setShown(rack_, true);
    runSequence({
        {0.25,
         [this] {
             for (int i = 0; i < 4; ++i)
                 looped(treeTimelines_[i], ("ani" + std::to_string(i + 1)).c_str());
         }},
        {0.25, [this] { once(rackTimeline_, "girl2Come"); }},
        {1.0,
         [this] {
             offer(Step::Hang0, "ani5");
             playEffect(kHangInstruction);
         }},
    });
}

void LaundryActivity::hung(int row)
{
    const RackCloth& cloth = kRack[row];
    Node* node = drags_[kDirtyCount + kWashedCount + row].item.node();
    auto onTheRack = [this, row, node, &cloth] {
        setShown(hanging_[row], true);
        setShown(node, false);
        reward();
        if (cloth.reaction)
            girl2_.play(cloth.reaction);
    };
    if (row == kRackCount - 1) {
        runSequence({
            {0.25, onTheRack},
            {0.5, [this] { showFolding(); }},
        });
        return;
    }
    runSequence({
        {0.25, onTheRack},
        {2.0, nullptr},
        {0.25,
         [this, row] {
             offer(nth(Step::Hang0, row + 1), "ani5");
             playEffect(kHangInstruction);
         }},
    });
}

void LaundryActivity::showFolding()
{
    setShown(folding_, true);
    runSequence({
        {0.25,
         [this] {
             looped(tree5Timeline_, "move3");
             looped(cotton1Timeline_, "move1");
             looped(cotton2Timeline_, "move2");
         }},
        {0.25, [this] { once(foldingTimeline_, "girl3Come"); }},
        {1.0,
         [this] {
             offer(Step::Table0, "ani6");
             playEffect(kFoldInstruction);
         }},
    });
}

// --- folding and the cupboard ----------------------------------------------------------------

void LaundryActivity::laidOut(int row)
{
    Node* node = drags_[kDragCount - kDryCount + row].item.node();
    runSequence({
        {0.25,
         [this, row, node] {
             setShown(node, false);
             setShown(laid_[row], true);
             react(girl3_, "ani1");
         }},
        {2.0, nullptr},
        {0.25,
         [this, row] {
             setShown(firstMark_[row], true);
             steps_.open(kDry[row].firstFold); // the hint stays away while the cloth is folded
         }},
    });
}

void LaundryActivity::foldTap(int index)
{
    const FoldTap& tap = kFoldTaps[index];
    const FoldNodes& nodes = foldNodes_[index];
    steps_.close(tap.step);
    if (tap.sound)
        playEffect(tap.sound);
    if (tap.then == Then::PutAway) {
        indicator_.freeze();
        setShown(nodes.door, true);
        once(foldingTimeline_, tap.intoCupboard);
    }
    for (Node* node : nodes.shown)
        setShown(node, true);
    for (Node* node : nodes.hidden)
        setShown(node, false);
    runSequence({{1.0, [this, index] { afterFoldTap(index); }}});
}

void LaundryActivity::afterFoldTap(int index)
{
    const FoldTap& tap = kFoldTaps[index];
    switch (tap.then) {
    case Then::NextFold:
        steps_.open(tap.next);
        break;
    case Then::Folded:
        playEffect(kFoldPerfectly);
        offer(tap.next, tap.hint);
        break;
    case Then::PutAway:
        praise();
        setShown(foldNodes_[index].door, false);
        if (tap.next == Step::Count) {
            handOverToPopup(); // level 5
            break;
        }
        offer(tap.next, "ani6");
        playEffect(kFoldInstruction);
        break;
    }
}

// --- small helpers ---------------------------------------------------------------------------

void LaundryActivity::showDoor(bool open) const
{
    setShown(doorOpen_, open);
    setShown(doorClose_, !open);
}

void LaundryActivity::praise()
{
    playEffect(praiseVoice(PraiseSet::Dressing));
}

void LaundryActivity::offer(Step step, const char* hint)
{
    indicator_.hint(hint);
    steps_.open(step);
}
