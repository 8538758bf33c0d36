/*
 * Runs a chain of fourteen drag steps, then two taps on the bag, from one table and a set of
 * flags. A touch marks an enabled item as dragged, moves carry it, and the moment it overlaps its
 * target its flags are cleared and runFollowUp starts a timed sequence. That sequence swaps the
 * pictures, lets the girl react and ends by enabling the next item, so between steps nothing can
 * be picked up. The comb leaves this path: it is finished by a number of strokes, not by a drop.
 * The last packed item opens the bag taps, and the second of these leads to the popup.
 */
#include "game/activities/GamePlayScene2nd.h"

#include "game/activities/ActivityNodes.h"
#include "game/screens/ScreenFactory.h"

using namespace engine;

namespace {

// The items in step order: where each rests on the panel and where it must be dropped.
struct ItemStep {
    // Child of the root node that the finger drags. It is looked up by this name in initActivity,
    // so the string has to match the node file.
    const char* node;
    const char* hint;      // looped on the indicator timeline while the item is offered
    const char* target;    // child of the root node
    Vec2 home;             // where a released item eases back to
    const char* dropSound; // played at once on the drop; nullptr: none
    // True makes stepsTouchBegan hand takeUp a null sound; the pencil is the one row that sets it.
    bool silentPickUp;
};

// The row number is the item's identity: the cases of runFollowUp, the arguments of offer and
// kComb all use it, so moving a row means changing them too. The home positions reuse four places
// on the panel, one above the other. Rows 0, 4, 8 and 12, for instance, all rest near y 655,
// because a new group takes the places that the group before has left.
const ItemStep kItems[GamePlayScene2nd::kItemCount] = {
    {"dress", "indi0", "rect", {53.74f, 659.29f}, nullptr, false},
    {"socks", "indi1", "rect", {56.22f, 554.92f}, "scene2/Dressup_Laugh.mp3", false},
    {"shoe", "indi2", "rect", {50.85f, 456.74f}, nullptr, false},
    {"skateBoard", "indi3", "rect", {52.69f, 344.14f}, nullptr, false},
    {"glasses", "indi4", "rect", {45.69f, 653.33f}, nullptr, false},
    {"handWatch", "indi5", "rect", {52.29f, 553.58f}, "scene2/Dressup_Hat_Action.mp3", false},
    {"ribbon", "indi6", "rect", {53.89f, 452.03f}, nullptr, false},
    {"comb", "indi7", "rectHair", {52.41f, 346.1f}, nullptr, false},
    {"tiffon", "indi8", "bag", {52.38f, 660.44f}, nullptr, false},
    {"sharpner", "indi9", "bag", {52.49f, 550.12f}, nullptr, false},
    {"pencil", "indi10", "bag", {56.26f, 457.26f}, nullptr, true},
    {"book", "indi11", "bag", {54, 344.81f}, nullptr, false},
    {"rubber", "indi12", "bag", {57.48f, 656.18f}, nullptr, false},
    {"book2", "indi13", "bag", {53.53f, 555.53f}, nullptr, false},
};

const char* const kPickSound = "scene1/common pick.mp3";
const char* const kCombSound = "sounds/scene2/comb.mp3";
// The comb's home mirrored to negative x, past the left edge, at the same height, so the comb
// leaves sideways.
const Vec2 kCombOutOfSight{-52.41f, 346.1f};
// Hair that starts at 255 needs 55 strokes to reach 200, and the 56th finds nothing left to fade
// and ends the step. A lower value means longer combing.
constexpr int kCombedOpacity = 200; // "rectHair" fades one unit per stroke down to this
// Counted in overlapping touch moves. A full combing of 56 strokes without letting go plays the
// sound once, at stroke 30.
constexpr int kCombSoundEvery = 30;
constexpr double kHomeTime = 0.5;
constexpr float kHop = 30;

} // namespace

engine::RefPtr<engine::Scene> GamePlayScene2nd::createScene()
{
    return makeScene<GamePlayScene2nd>();
}

GamePlayScene2nd::GamePlayScene2nd() : ActivityFrame("scene2.csb", 2, Ending::LevelEnd) {}

void GamePlayScene2nd::initActivity()
{
    // The handles fetched here are used by the touch handlers and the timed callbacks without
    // another lookup, so this has to run before the first item is enabled.
    Node* root = rootNode();
    girl_ = childOrStandIn(root, "girl");
    girlTimeline_ = runTimeline(girl_, "scene2Girl.csb");
    girlTimeline_->play("breathing", true);

    window_.setUp(root, "scene2Curtain1.csb", "scene2Curtain2.csb");

    indicator_ = childOrStandIn(root, "indication");
    indicatorTimeline_ = runTimeline(indicator_, "scene2Indication.csb");

    // Taken once here so that every name the steps need is checked when the screen is made.
    // Items, targets and the bag are children of the root node, which lies at the origin unscaled:
    // touch points in the layer's space compare with their boxes directly.
    for (int i = 0; i < kItemCount; ++i) {
        items_[i] = childOrStandIn(root, kItems[i].node);
        // Several rows name the same target, so entries 0 to 6 hold one node and entries 8 to 13
        // another. Changing a target node in one step therefore changes it for its neighbours.
        targets_[i] = childOrStandIn(root, kItems[i].target);
    }
    bag_ = childOrStandIn(root, "bag");
    hand_ = childOrStandIn(root, "handP");
}

void GamePlayScene2nd::onEnterTransitionDidFinish()
{
    // The base class does its own work for the event first; the opening animation and the first
    // item build on it.
    ActivityFrame::onEnterTransitionDidFinish();
    mainTimeline()->play("btn1stCome", false);
    playEffect("pop_up_open.mp3");

    window_.startFlights();

    // The first item is held back for a second while the panel animation plays, so that it can't
    // be grabbed while the panel is still coming in.
    runSequence({{1.0, [this] {
                      playHint(0);
                      itemEnabled_[0] = true;
                  }}});
}

// --- touches ---------------------------------------------------------------------------------

void GamePlayScene2nd::stepsTouchBegan(Touch*, Vec2 point)
{
    for (int i = 0; i < kItemCount; ++i) {
        // An item that has landed has its enabled flag cleared, and a later one has not had it set
        // yet, so touching either does nothing. The flag stays set during a drag, which is what
        // lets a released item be taken up again.
        if (!itemEnabled_[i] || !touches(items_[i], point))
            continue;
        itemDragging_[i] = true;
        indicatorTimeline_->gotoFrameAndPause(0); // the hint freezes while the item is held
        takeUp(items_[i], kItems[i].silentPickUp ? nullptr : kPickSound);
    }
    // One touch can't trigger both taps: closeBag clears its own flag at once, but bagWearOpen_ is
    // set by a callback more than two seconds later.
    if (bagCloseOpen_ && touches(bag_, point))
        closeBag();
    if (bagWearOpen_ && touches(bag_, point))
        wearBag();
}

void GamePlayScene2nd::stepsTouchMoved(Touch*, Vec2 point)
{
    // Landing is decided here, during the drag, and not on release: the first move that brings the
    // item over its target completes the step.
    for (int i = 0; i < kItemCount; ++i) {
        if (!itemDragging_[i])
            continue;
        Node* held = items_[i];
        held->setPosition(point);
        // The comb follows the finger like the others but stays in the hand over its target, since
        // it has to be rubbed there many times.
        if (i == kComb) {
            comb();
            continue;
        }
        if (!overlaps(held, targets_[i]))
            continue;
        // Both flags go before the follow-up starts. Otherwise the next move over the target would
        // start the sequence again, and lifting the finger would send the landed item home.
        itemEnabled_[i] = false;
        itemDragging_[i] = false;
        if (kItems[i].dropSound)
            playEffect(kItems[i].dropSound);
        // Half a second up and down again, but the follow-up hides the item after 0.25 s, so what
        // shows is mostly the rise.
        held->runAction(act::sequence({act::moveBy(0.25, {0, kHop}), act::moveBy(0.25, {0, -kHop})}));
        runFollowUp(i);
    }
}

void GamePlayScene2nd::stepsTouchEnded(Touch*, Vec2)
{
    for (int i = 0; i < kItemCount; ++i) {
        // An item that landed during the drag is no longer marked, so it is left where it is; the
        // ones sent home are those let go short of the target.
        if (!itemDragging_[i])
            continue;
        // Restarts the rhythm of the comb sound only. The progress lives in the hair's opacity,
        // which is kept, so combing may be done in several goes.
        combCount_ = 0;
        itemDragging_[i] = false;
        // The item stays the current step; its hint comes back once it is home, unless the child
        // has taken it up again (or dropped it) in the meantime.
        sendHome(items_[i], kItems[i].home, kHomeTime, [this, i] {
            if (itemEnabled_[i] && !itemDragging_[i])
                playHint(i);
        });
    }
}

// --- combing ---------------------------------------------------------------------------------

void GamePlayScene2nd::comb()
{
    // Called for each move while the comb is held; moves beside the hair count for nothing.
    Node* hair = targets_[kComb];
    if (!overlaps(items_[kComb], hair))
        return;
    ++combCount_;
    if (combCount_ % kCombSoundEvery == 0)
        playEffect(kCombSound);
    // The opacity doubles as the progress counter. At 201 a stroke sets it to 200, and the stroke
    // after that takes the other branch and ends the combing.
    if (hair->getOpacity() > kCombedOpacity)
        hair->setOpacity(hair->getOpacity() - 1);
    else
        hairCombed();
}

void GamePlayScene2nd::hairCombed()
{
    Node* combNode = items_[kComb];
    // Silences the comb before reward is called below; the other way round, the stop could cut the
    // reward's own sound.
    stopAllEffect();
    combCount_ = 0;
    // The combed parts appear and the uncombed hair goes in the same call, so the two styles are
    // not seen together.
    showGirlPart("mainBone/faceBone/rightHairBone/hair", true);
    showGirlPart("mainBone/faceBone/leftHairBone/hair", true);
    showGirlPart("mainBone/faceBone/upperHair", true);
    showGirlPart("mainBone/faceBone/unCombHair", false);
    // Needed because the finger is usually still down: with the flags left set, the next stroke
    // would find the opacity at its limit and end the combing a second time.
    itemEnabled_[kComb] = false;
    itemDragging_[kComb] = false;
    girlTimeline_->play("ani1", false);
    reward();
    // stepsTouchEnded will now skip the comb, as it is no longer being dragged, so it has to be
    // sent back from here.
    combNode->runAction(act::moveTo(kHomeTime, kItems[kComb].home));
    runSequence({
        {2.0,
         [this, combNode] {
             // The comb is moved off the panel rather than hidden, while the third group of items
             // comes in.
             combNode->runAction(act::moveTo(kHomeTime, kCombOutOfSight));
             girlTimeline_->play("breathing", true);
             mainTimeline()->play("btn3rdCome", false);
         }},
        {1.0,
         [this] {
             // Does the work of offer(8) without restarting the breathing, which the callback
             // before has already started.
             playHint(8);
             itemEnabled_[8] = true;
         }},
    });
}

// --- the bag ---------------------------------------------------------------------------------

void GamePlayScene2nd::closeBag()
{
    // Cleared at once so that a second tap during the sequence can't start it again.
    bagCloseOpen_ = false;
    // The pointer is made transparent while no tap is wanted and comes back at 255 together with
    // the wear hint.
    hand_->setOpacity(0);
    runSequence({
        {0.25,
         [this] {
             playEffect("speaking/10.mp3");
             setShown(bagPart("bagFront"), true);
             setShown(bagPart("bagOpen"), false);
             react("ani0");
         }},
        {2.0,
         [this] {
             girlTimeline_->play("breathing", true);
             mainTimeline()->play("bagWearIndi", true);
             // The same bag node now answers a different tap: from here on a touch reaches
             // wearBag.
             bagWearOpen_ = true;
             hand_->setOpacity(255);
         }},
    });
}

void GamePlayScene2nd::wearBag()
{
    bagWearOpen_ = false;
    hand_->setOpacity(0);
    runSequence({
        {0.25,
         [this] {
             playEffect("speaking/9.mp3");
             // The bag on the floor disappears as the bag parts on the girl appear, so that there
             // are never two bags in view.
             setShown(bag_, false);
             showGirlPart("mainBone/bagBone", true);
             showGirlPart("mainBone/rightBagFrontBone", true);
             showGirlPart("mainBone/leftBagFrontBone", true);
             react("ani1");
         }},
        {3.0, [this] { finish(); }},
    });
}

void GamePlayScene2nd::finish()
{
    // The reaction was played once, not looped, so the breathing has to be started again before
    // the popup takes over.
    girlTimeline_->play("breathing", true);
    mainTimeline()->play("buttonBack", false);
    handOverToPopup();
}

// --- what follows each drop ------------------------------------------------------------------

void GamePlayScene2nd::runFollowUp(int item)
{
    // Most cases share one shape: after 0.25 s the item is hidden, its counterpart appears and the
    // girl reacts, then 2 s later offer opens the next item. The ones that differ bring in a new
    // group, delay the reaction or end the packing.
    switch (item) {
    case 0:
        runSequence({
            {0.25,
             [this] {
                 playEffect("scene2/Dressup_Goggles_Action.mp3");
                 hideItem(0);
                 // The upper dress changes its picture on a part that stays in place, while the
                 // lower one is replaced by a different part.
                 setGirlPicture("mainBone/upperDress", "scene2/upper.png");
                 showGirlPart("mainBone/lowerDress", false);
                 showGirlPart("mainBone/lowerBone", true);
                 showGirlPart("mainBone/rightShoulderBone/dress", true);
                 showGirlPart("mainBone/leftShoulderBone/dress", true);
                 react("ani0");
             }},
            {2.0, [this] { offer(1); }},
        });
        break;
    case 1:
        runSequence({
            {0.25,
             [this] {
                 // No sound is started here, because the socks carry a dropSound in the table and
                 // it was played at the drop. The watch in case 5 works the same way.
                 hideItem(1);
                 showGirlPart("mainBone/rightLeg1Bone/rightLeg2Bone/rightSocks", true);
                 showGirlPart("mainBone/leftLeg1Bone/leftLeg2Bone/leftSocks", true);
                 react("ani1");
             }},
            {2.0, [this] { offer(2); }},
        });
        break;
    case 2:
        runSequence({
            {0.25,
             [this] {
                 playEffect("scene2/Dressup_Shoes.mp3");
                 hideItem(2);
                 setGirlPicture("mainBone/rightLeg1Bone/rightLeg2Bone/rightShoe", "scene2/rightShoe.png");
                 setGirlPicture("mainBone/leftLeg1Bone/leftLeg2Bone/leftShoe", "scene2/leftShoe.png");
             }},
            {0.25, [this] { react("ani1"); }},
            {2.0, [this] { offer(3); }},
        });
        break;
    case 3:
        runSequence({
            {0.25,
             [this] {
                 playEffect("scene2/Dressup_Dress_Up_2.mp3");
                 hideItem(3);
                 showGirlPart("mainBone/skateboardBone", true);
                 react("ani2");
             }},
            {2.0,
             [this] {
                 // The panel's first group is used up, so offer(4) is split in two: breathing and
                 // the new group first, then a second later the hint and the flag, once the items
                 // have had time to arrive.
                 girlTimeline_->play("breathing", true);
                 mainTimeline()->play("btn2ndCome", false);
             }},
            {1.0,
             [this] {
                 playHint(4);
                 itemEnabled_[4] = true;
             }},
        });
        break;
    case 4:
        runSequence({
            {0.25,
             [this] {
                 playEffect("scene2/Dressup_Goggles.mp3");
                 hideItem(4);
                 showGirlPart("mainBone/faceBone/glasses", true);
                 react("ani1");
             }},
            {2.0, [this] { offer(5); }},
        });
        break;
    case 5:
        runSequence({
            {0.25,
             [this] {
                 hideItem(5);
                 showGirlPart("mainBone/rightShoulderBone/rightArmBone/watch", true);
                 react("ani0");
             }},
            {2.0, [this] { offer(6); }},
        });
        break;
    case 6:
        runSequence({
            {0.25,
             [this] {
                 playEffect("scene2/Dressup_Hair.mp3");
                 hideItem(6);
                 showGirlPart("mainBone/faceBone/rightHairBone/ribbon", true);
                 showGirlPart("mainBone/faceBone/leftHairBone/ribbon", true);
                 react("ani1");
             }},
            {2.0, [this] { offer(7); }},
        });
        break;
    case 8:
        runSequence({
            {0.25,
             [this] {
                 playEffect("sounds/scene2/Dressup_Down.mp3");
                 hideItem(8);
                 // Slots in the bag are named from "0" by packing order, which is the item number
                 // less 8: item 8 fills "0" and item 13 fills "5".
                 showInBag("0");
                 react("ani0");
             }},
            {2.0, [this] { offer(9); }},
        });
        break;
    case 9:
        runSequence({
            {0.25,
             [this] {
                 playEffect("sounds/scene2/Dressup_Dress_Up_2.mp3");
                 hideItem(9);
                 showInBag("1");
                 react("ani1");
             }},
            {2.0, [this] { offer(10); }},
        });
        break;
    case 10:
        runSequence({
            {0.25,
             [this] {
                 playEffect("sounds/speaking/10.mp3");
                 hideItem(10);
                 showInBag("2");
                 react("ani0");
             }},
            {2.0, [this] { offer(11); }},
        });
        break;
    case 11:
        runSequence({
            {0.25,
             [this] {
                 playEffect("sounds/speaking/11.mp3");
                 hideItem(11);
                 showInBag("3");
                 react("ani1");
                 // The last two items come in during the reaction, so the usual 2 s wait covers
                 // their arrival and offer(12) needs no extra pause.
                 mainTimeline()->play("btn4thCome", false);
             }},
            {2.0, [this] { offer(12); }},
        });
        break;
    case 12:
        runSequence({
            {0.25,
             [this] {
                 playEffect("sounds/speaking/12.mp3");
                 hideItem(12);
                 showInBag("4");
                 react("ani0");
             }},
            {2.0, [this] { offer(13); }},
        });
        break;
    case 13:
        runSequence({
            {0.25,
             [this] {
                 playEffect("sounds/speaking/13.mp3");
                 hideItem(13);
                 showInBag("5");
                 react("ani1");
             }},
            {2.0,
             [this] {
                 // There is no item left to offer. The looping hint points to the bag instead, and
                 // the flag lets the next touch on it reach closeBag.
                 girlTimeline_->play("breathing", true);
                 mainTimeline()->play("closeBag", true);
                 bagCloseOpen_ = true;
             }},
        });
        break;
    default:
        break; // the comb has no drop: combing finishes it
    }
}

// --- small helpers ---------------------------------------------------------------------------

void GamePlayScene2nd::react(const char* animation)
{
    // Played once, so whatever follows a reaction has to restart the breathing, as offer does.
    girlTimeline_->play(animation, false);
    reward();
}

void GamePlayScene2nd::offer(int item)
{
    girlTimeline_->play("breathing", true);
    playHint(item);
    // This flag is what opens the step; without it the hint would play but the item could not be
    // picked up.
    itemEnabled_[item] = true;
}

void GamePlayScene2nd::playHint(int item)
{
    indicatorTimeline_->play(kItems[item].hint, true);
}

Node* GamePlayScene2nd::girlPart(const std::string& path) const
{
    return descendant(girl_, path);
}

Node* GamePlayScene2nd::bagPart(const std::string& name) const
{
    return bag_->getChildByName(name);
}

void GamePlayScene2nd::showGirlPart(const std::string& path, bool shown) const
{
    setShown(girlPart(path), shown);
}

void GamePlayScene2nd::setGirlPicture(const std::string& path, const std::string& picture) const
{
    // The cast gives null for a missing part as well as for one that is not a sprite, and then
    // nothing happens. Visibility isn't touched, so a hidden part stays hidden after its picture
    // changes.
    if (auto* sprite = dynamic_cast<Sprite*>(girlPart(path)))
        sprite->setPicture(picture);
}

void GamePlayScene2nd::hideItem(int index) const
{
    setShown(items_[index], false);
}

void GamePlayScene2nd::showInBag(const std::string& slot) const
{
    setShown(bagPart(slot), true);
}
