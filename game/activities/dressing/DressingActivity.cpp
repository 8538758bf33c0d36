#include "game/activities/dressing/DressingActivity.h"

#include "game/activities/ActivityNodes.h"
#include "game/activities/TimelinePlay.h"
#include "game/factory/ScreenFactory.h"

using namespace engine;

namespace {

using Step = DressingActivity::Step;

// A change on the girl once an item is on her, by bone path.
struct Wear {
    enum Kind { None, Show, Hide, Picture } kind = None;
    const char* path = nullptr;
    const char* picture = nullptr;
};

// What comes 2 s after the girl's reaction.
enum class Then {
    OfferNext,  // the next item is offered
    NewPanel,   // a new panel group comes in first, and the next item a second later
    BagToClose, // the bag waits for its first tap
};

struct ItemStep {
    const char* node;
    const char* hint;   // looped on the indicator timeline while the item is offered
    const char* target; // child of the root node
    Vec2 home;          // where a released item eases back to
    bool silentPickUp = false;
    const char* dropSound = nullptr;   // at once on the drop
    const char* landSound = nullptr;   // as the item vanishes, 0.25 s later
    std::array<Wear, 5> wear{};        // what the girl shows then
    const char* bagSlot = nullptr;     // or the copy shown in the bag
    bool reactLater = false;           // the reaction waits another 0.25 s (the shoes)
    const char* reaction = nullptr;    // girl animation
    const char* panelWithReaction = nullptr; // main timeline, with the reaction
    Then then = Then::OfferNext;
    const char* newPanel = nullptr;    // Then::NewPanel: main timeline
};

constexpr const char* kPickSound = "scene1/common pick.mp3"; // as this screen names it

const ItemStep kItems[DressingActivity::kItemCount] = {
    {.node = "dress", .hint = "indi0", .target = "rect", .home = {53.74f, 659.29f},
     .landSound = "scene2/Dressup_Goggles_Action.mp3",
     .wear = {{{Wear::Picture, "mainBone/upperDress", "scene2/upper.png"},
               {Wear::Hide, "mainBone/lowerDress"},
               {Wear::Show, "mainBone/lowerBone"},
               {Wear::Show, "mainBone/rightShoulderBone/dress"},
               {Wear::Show, "mainBone/leftShoulderBone/dress"}}},
     .reaction = "ani0"},
    {.node = "socks", .hint = "indi1", .target = "rect", .home = {56.22f, 554.92f},
     .dropSound = "scene2/Dressup_Laugh.mp3",
     .wear = {{{Wear::Show, "mainBone/rightLeg1Bone/rightLeg2Bone/rightSocks"},
               {Wear::Show, "mainBone/leftLeg1Bone/leftLeg2Bone/leftSocks"}}},
     .reaction = "ani1"},
    {.node = "shoe", .hint = "indi2", .target = "rect", .home = {50.85f, 456.74f},
     .landSound = "scene2/Dressup_Shoes.mp3",
     .wear = {{{Wear::Picture, "mainBone/rightLeg1Bone/rightLeg2Bone/rightShoe", "scene2/rightShoe.png"},
               {Wear::Picture, "mainBone/leftLeg1Bone/leftLeg2Bone/leftShoe", "scene2/leftShoe.png"}}},
     .reactLater = true, .reaction = "ani1"},
    {.node = "skateBoard", .hint = "indi3", .target = "rect", .home = {52.69f, 344.14f},
     .landSound = "scene2/Dressup_Dress_Up_2.mp3",
     .wear = {{{Wear::Show, "mainBone/skateboardBone"}}},
     .reaction = "ani2", .then = Then::NewPanel, .newPanel = "btn2ndCome"},
    {.node = "glasses", .hint = "indi4", .target = "rect", .home = {45.69f, 653.33f},
     .landSound = "scene2/Dressup_Goggles.mp3",
     .wear = {{{Wear::Show, "mainBone/faceBone/glasses"}}},
     .reaction = "ani1"},
    {.node = "handWatch", .hint = "indi5", .target = "rect", .home = {52.29f, 553.58f},
     .dropSound = "scene2/Dressup_Hat_Action.mp3",
     .wear = {{{Wear::Show, "mainBone/rightShoulderBone/rightArmBone/watch"}}},
     .reaction = "ani0"},
    {.node = "ribbon", .hint = "indi6", .target = "rect", .home = {53.89f, 452.03f},
     .landSound = "scene2/Dressup_Hair.mp3",
     .wear = {{{Wear::Show, "mainBone/faceBone/rightHairBone/ribbon"},
               {Wear::Show, "mainBone/faceBone/leftHairBone/ribbon"}}},
     .reaction = "ani1"},
    // The comb is rubbed over the hair, not dropped: combing finishes it.
    {.node = "comb", .hint = "indi7", .target = "rectHair", .home = {52.41f, 346.1f}},
    {.node = "tiffon", .hint = "indi8", .target = "bag", .home = {52.38f, 660.44f},
     .landSound = "sounds/scene2/Dressup_Down.mp3", .bagSlot = "0", .reaction = "ani0"},
    {.node = "sharpner", .hint = "indi9", .target = "bag", .home = {52.49f, 550.12f},
     .landSound = "sounds/scene2/Dressup_Dress_Up_2.mp3", .bagSlot = "1", .reaction = "ani1"},
    {.node = "pencil", .hint = "indi10", .target = "bag", .home = {56.26f, 457.26f}, .silentPickUp = true,
     .landSound = "sounds/speaking/10.mp3", .bagSlot = "2", .reaction = "ani0"},
    {.node = "book", .hint = "indi11", .target = "bag", .home = {54, 344.81f},
     .landSound = "sounds/speaking/11.mp3", .bagSlot = "3", .reaction = "ani1",
     .panelWithReaction = "btn4thCome"},
    {.node = "rubber", .hint = "indi12", .target = "bag", .home = {57.48f, 656.18f},
     .landSound = "sounds/speaking/12.mp3", .bagSlot = "4", .reaction = "ani0"},
    {.node = "book2", .hint = "indi13", .target = "bag", .home = {53.53f, 555.53f},
     .landSound = "sounds/speaking/13.mp3", .bagSlot = "5", .reaction = "ani1", .then = Then::BagToClose},
};

constexpr int kComb = static_cast<int>(Step::Comb);
constexpr const char* kCombSound = "sounds/scene2/comb.mp3";
const Vec2 kCombOutOfSight{-52.41f, 346.1f};
constexpr int kCombedOpacity = 200; // "rectHair" fades one unit per stroke down to this
constexpr int kCombSoundEvery = 30;
constexpr double kHomeTime = 0.5;
constexpr double kLand = 0.25;       // from the drop to the item vanishing
constexpr double kNextItem = 2.0;    // from the reaction to the next offer
constexpr double kPanelLead = 1.0;   // a new panel group comes in before its first item is offered

} // namespace

engine::RefPtr<engine::Scene> DressingActivity::createScene()
{
    return makeScene<DressingActivity>();
}

DressingActivity::DressingActivity() : ActivityFrame("scene2.csb", 2, Ending::LevelEnd) {}

void DressingActivity::initActivity()
{
    Node* root = rootNode();
    girl_.setUp(root, "girl", "scene2Girl.csb");
    window_.setUp(root, "scene2Curtain1.csb", "scene2Curtain2.csb");
    indicator_.setUp(root, "indication", "scene2Indication.csb");

    // Taken once here so that every name the steps need is checked when the screen is made.
    // Items, targets and the bag are children of the root node, which lies at the origin unscaled:
    // touch points in the layer's space compare with their boxes directly.
    for (int i = 0; i < kItemCount; ++i) {
        const ItemStep& row = kItems[i];
        items_[i] = DragItem(childOrStandIn(root, row.node), row.home, row.silentPickUp ? nullptr : kPickSound);
        targets_[i] = childOrStandIn(root, row.target);
    }
    bag_ = childOrStandIn(root, "bag");
    hand_ = childOrStandIn(root, "handP");
}

void DressingActivity::onEnterTransitionDidFinish()
{
    ActivityFrame::onEnterTransitionDidFinish();
    once(mainTimeline(), "btn1stCome");
    playEffect("pop_up_open.mp3");

    window_.startFlights();

    runSequence({{1.0, [this] {
                      playHint(0);
                      steps_.open(0);
                  }}});
}

std::vector<ActivityFrame::StepGesture> DressingActivity::openStepGestures() const
{
    using Kind = StepGesture::Kind;
    std::vector<StepGesture> gestures;
    for (int i = 0; i < kItemCount; ++i)
        if (steps_.isOpen(i))
            gestures.push_back({i == kComb ? Kind::Rub : Kind::Drag, items_[i].node(), targets_[i]});
    if (steps_.isOpen(Step::CloseBag) || steps_.isOpen(Step::WearBag))
        gestures.push_back({Kind::Tap, bag_, nullptr});
    return gestures;
}

// --- touches ---------------------------------------------------------------------------------

void DressingActivity::stepsTouchBegan(Touch*, Vec2 point)
{
    for (int i = 0; i < kItemCount; ++i) {
        if (!steps_.isOpen(i) || !items_[i].hit(point))
            continue;
        indicator_.freeze(); // the hint freezes while the item is held
        items_[i].takeUp(*this);
    }
    if (steps_.isOpen(Step::CloseBag) && touches(bag_, point))
        closeBag();
    if (steps_.isOpen(Step::WearBag) && touches(bag_, point))
        wearBag();
}

void DressingActivity::stepsTouchMoved(Touch*, Vec2 point)
{
    for (int i = 0; i < kItemCount; ++i) {
        DragItem& item = items_[i];
        if (!item.held())
            continue;
        item.follow(point);
        if (i == kComb) {
            comb();
            continue;
        }
        if (!item.over(targets_[i]))
            continue;
        steps_.close(i);
        item.drop();
        if (kItems[i].dropSound)
            playEffect(kItems[i].dropSound);
        item.hop();
        landed(i);
    }
}

void DressingActivity::stepsTouchEnded(Touch*, Vec2)
{
    for (int i = 0; i < kItemCount; ++i) {
        if (!items_[i].held())
            continue;
        combCount_ = 0;
        // The item stays the current step; its hint comes back once it is home, unless the child
        // has taken it up again (or dropped it) in the meantime.
        sendHome(items_[i], kHomeTime, [this, i] {
            if (steps_.isOpen(i) && !items_[i].held())
                playHint(i);
        });
    }
}

// --- what follows each drop ------------------------------------------------------------------

void DressingActivity::landed(int item)
{
    const ItemStep& row = kItems[item];
    auto putOn = [this, item, &row] {
        if (row.landSound)
            playEffect(row.landSound);
        setShown(items_[item].node(), false);
        for (const Wear& change : row.wear) {
            if (change.kind == Wear::Picture)
                girl_.setPicture(change.path, change.picture);
            else if (change.kind != Wear::None)
                girl_.show(change.path, change.kind == Wear::Show);
        }
        if (row.bagSlot)
            setShown(bagPart(row.bagSlot), true);
    };
    auto reactToIt = [this, &row] {
        react(girl_, row.reaction);
        if (row.panelWithReaction)
            once(mainTimeline(), row.panelWithReaction);
    };

    std::vector<act::Step> sequence;
    if (row.reactLater) {
        sequence.push_back({kLand, putOn});
        sequence.push_back({kLand, reactToIt});
    } else {
        sequence.push_back({kLand, [putOn, reactToIt] {
                                putOn();
                                reactToIt();
                            }});
    }
    switch (row.then) {
    case Then::OfferNext:
        sequence.push_back({kNextItem, [this, item] { offer(item + 1); }});
        break;
    case Then::NewPanel:
        sequence.push_back({kNextItem, [this, &row] {
                                girl_.breathe();
                                once(mainTimeline(), row.newPanel);
                            }});
        sequence.push_back({kPanelLead, [this, item] {
                                playHint(item + 1);
                                steps_.open(item + 1);
                            }});
        break;
    case Then::BagToClose:
        sequence.push_back({kNextItem, [this] {
                                girl_.breathe();
                                looped(mainTimeline(), "closeBag");
                                steps_.open(Step::CloseBag);
                            }});
        break;
    }
    runSequence(sequence);
}

// --- combing ---------------------------------------------------------------------------------

void DressingActivity::comb()
{
    Node* hair = targets_[kComb];
    if (!items_[kComb].over(hair))
        return;
    ++combCount_;
    if (combCount_ % kCombSoundEvery == 0)
        playEffect(kCombSound);
    if (hair->getOpacity() > kCombedOpacity)
        hair->setOpacity(hair->getOpacity() - 1);
    else
        hairCombed();
}

void DressingActivity::hairCombed()
{
    DragItem& combItem = items_[kComb];
    stopAllEffect();
    combCount_ = 0;
    girl_.show("mainBone/faceBone/rightHairBone/hair", true);
    girl_.show("mainBone/faceBone/leftHairBone/hair", true);
    girl_.show("mainBone/faceBone/upperHair", true);
    girl_.show("mainBone/faceBone/unCombHair", false);
    steps_.close(Step::Comb);
    react(girl_, "ani1");
    combItem.easeHome(kHomeTime);
    runSequence({
        {kNextItem,
         [this, comb = combItem.node()] {
             comb->runAction(act::moveTo(kHomeTime, kCombOutOfSight));
             girl_.breathe();
             once(mainTimeline(), "btn3rdCome");
         }},
        {kPanelLead,
         [this] {
             playHint(kComb + 1);
             steps_.open(kComb + 1);
         }},
    });
}

// --- the bag ---------------------------------------------------------------------------------

void DressingActivity::closeBag()
{
    steps_.close(Step::CloseBag);
    hand_->setOpacity(0);
    runSequence({
        {kLand,
         [this] {
             playEffect("speaking/10.mp3");
             setShown(bagPart("bagFront"), true);
             setShown(bagPart("bagOpen"), false);
             react(girl_, "ani0");
         }},
        {kNextItem,
         [this] {
             girl_.breathe();
             looped(mainTimeline(), "bagWearIndi");
             steps_.open(Step::WearBag);
             hand_->setOpacity(255);
         }},
    });
}

void DressingActivity::wearBag()
{
    steps_.close(Step::WearBag);
    hand_->setOpacity(0);
    runSequence({
        {kLand,
         [this] {
             playEffect("speaking/9.mp3");
             setShown(bag_, false);
             girl_.show("mainBone/bagBone", true);
             girl_.show("mainBone/rightBagFrontBone", true);
             girl_.show("mainBone/leftBagFrontBone", true);
             react(girl_, "ani1");
         }},
        {3.0, [this] { finish(); }},
    });
}

void DressingActivity::finish()
{
    girl_.breathe();
    once(mainTimeline(), "buttonBack");
    handOverToPopup();
}

// --- small helpers ---------------------------------------------------------------------------

void DressingActivity::offer(int item)
{
    girl_.breathe();
    playHint(item);
    steps_.open(item);
}

void DressingActivity::playHint(int item)
{
    indicator_.hint(kItems[item].hint);
}

Node* DressingActivity::bagPart(const char* name) const
{
    return bag_->getChildByName(name);
}
