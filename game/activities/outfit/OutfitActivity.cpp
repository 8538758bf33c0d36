#include "game/activities/outfit/OutfitActivity.h"

#include "engine/platform/Log.h"
#include "game/activities/ActivityNodes.h"
#include "game/activities/Praise.h"
#include "game/activities/TimelinePlay.h"
#include "game/common/Sounds.h"
#include "game/factory/ScreenFactory.h"

#include <string>

using namespace engine;
using Step = OutfitActivity::Step;

namespace {

// What putting a thing on changes inside the girl: a bone path and the sprite's new picture, or
// (no picture) a part that is shown.
struct Change {
    const char* bone = nullptr;
    const char* picture = nullptr;
};

struct GuidedItem {
    Step step;
    const char* node;
    const char* hint; // looped on the indicator while it is the current step
    const char* voice;
    const char* reaction;
    Vec2 home;
    Change changes[2];
};

const GuidedItem kGuided[OutfitActivity::kGuidedCount] = {
    {.step = Step::Dress,
     .node = "dress",
     .hint = "indi0",
     .voice = "sounds/speaking/19.mp3",
     .reaction = "ani0",
     .home = {50.53f, 658.91f},
     .changes = {{"mainBone/upperDress", "scene4/dress1.png"}, {"mainBone/lowerDress", "scene4/dress2.png"}}},
    {.step = Step::Glasses,
     .node = "glasses",
     .hint = "indi1",
     .voice = "sounds/speaking/18.mp3",
     .reaction = "ani1",
     .home = {53.61f, 556.09f},
     .changes = {{"mainBone/faceBone/glassess"}}},
    {.step = Step::Ribbon,
     .node = "ribbon",
     .hint = "indi2",
     .voice = "sounds/speaking/17.mp3",
     .reaction = "ani1",
     .home = {52.49f, 463.1f},
     .changes = {{"mainBone/faceBone/rightHairBone/rightRibbon", "scene4/hair1.png"},
                 {"mainBone/faceBone/leftHairBone/leftRibbon", "scene4/hair2.png"}}},
    {.step = Step::Shoe,
     .node = "shoe",
     .hint = "indi3",
     .voice = "sounds/speaking/16.mp3",
     .reaction = "ani2",
     .home = {48.67f, 349.06f},
     .changes = {{"mainBone/rightLeg1Bone/rightLeg2Bone/rightShoe", "scene4/shoe2.png"},
                 {"mainBone/leftLeg1Bone/leftLeg2Bone/leftShoe", "scene4/shoe1.png"}}},
};

// Where the twenty free items rest on the rug ("item0".."item19" of part 2).
const Vec2 kFreeHomes[OutfitActivity::kFreeCount] = {
    {80.3f, 185.56f},   {170.24f, 199.49f}, {124.57f, 121.19f}, {522.56f, 123.37f}, {449.71f, 137.5f},
    {553.02f, 257.12f}, {450.8f, 261.47f},  {344.23f, 170.13f}, {257.24f, 302.79f}, {98.47f, 289.74f},
    {257.24f, 167.95f}, {355.1f, 250.6f},   {598.68f, 146.2f},  {313.78f, 104.88f}, {209.39f, 61.38f},
    {59.33f, 67.91f},   {392.08f, 72.26f},  {496.47f, 54.86f},  {402.95f, 196.22f}, {259.41f, 224.5f},
};

const char* const kBackHomeSound = "sounds/scene4/selection sound.mp3";
constexpr double kHomeTime = 0.5;
constexpr double kPutOnAfter = 0.25; // the hop's way up
constexpr double kNextAfter = 2.0;
constexpr float kPlaceTurn = 360;
constexpr double kPlaceTurnTime = 0.5;
constexpr int kHeldZ = 5;

} // namespace

engine::RefPtr<engine::Scene> OutfitActivity::createScene()
{
    return makeScene<OutfitActivity>();
}

OutfitActivity::OutfitActivity() : ActivityFrame("scene4.csb", 4, Ending::LevelEnd) {}

void OutfitActivity::initActivity()
{
    Node* root = rootNode();
    girl_.setUp(root, "girl", "scene4girl.csb");

    part2_ = childOrStandIn(root, "part2");
    part2Timeline_ = runTimeline(part2_, "scene4Part2.csb");

    window_.setUp(root, "scene2Curtain1.csb", "scene2Curtain2.csb");
    indicator_.setUp(root, "indication", "scene4Indication.csb");

    // Every node the steps need is looked up here, so a missing name shows when the screen is made.
    rect_ = childOrStandIn(root, "rect");
    for (int i = 0; i < kGuidedCount; ++i)
        guidedItems_[i] = DragItem(childOrStandIn(root, kGuided[i].node), kGuided[i].home, sounds::selection);
    for (int i = 0; i < kFreeCount; ++i) {
        const std::string number = std::to_string(i);
        freeItems_[i] = DragItem(childOrStandIn(part2_, "item" + number), kFreeHomes[i]);
        places_[i] = childOrStandIn(part2_, "placed" + number);
    }
}

void OutfitActivity::onEnterTransitionDidFinish()
{
    ActivityFrame::onEnterTransitionDidFinish();
    once(mainTimeline(), "btn1stCome");
    window_.startFlights();
    runSequence({{1.0, [this] {
                      indicator_.hint(kGuided[0].hint);
                      guided_.open(Step::Dress);
                  }}});
}

std::vector<ActivityFrame::StepGesture> OutfitActivity::openStepGestures() const
{
    using Kind = StepGesture::Kind;
    std::vector<StepGesture> gestures;
    for (int i = 0; i < kGuidedCount; ++i)
        if (guided_.isOpen(kGuided[i].step))
            gestures.push_back({Kind::Drag, guidedItems_[i].node(), rect_});
    for (int i = 0; i < kFreeCount; ++i)
        if (freeOpen_.isOpen(i))
            gestures.push_back({Kind::Drag, freeItems_[i].node(), places_[i]});
    return gestures;
}

const StepFlags& OutfitActivity::stepFlags() const
{
    if (freeChoice_)
        return freeOpen_;
    return guided_;
}

// --- touches ---------------------------------------------------------------------------------

void OutfitActivity::stepsTouchBegan(Touch*, Vec2 point)
{
    for (int i = 0; i < kGuidedCount; ++i) {
        DragItem& item = guidedItems_[i];
        if (!guided_.isOpen(kGuided[i].step) || !item.hit(item.followPoint(this, point)))
            continue;
        item.takeUp(*this);
        indicator_.freeze(); // nothing points while the child holds it
    }

    // Free items may overlap on the rug: the lowest number under the finger is the one taken.
    for (int i = 0; i < kFreeCount; ++i) {
        DragItem& item = freeItems_[i];
        if (!freeOpen_.isOpen(i) || !item.hit(item.followPoint(this, point)))
            continue;
        item.takeUp(*this);
        setShown(places_[i], true); // where it belongs shows while it is held
        part2Timeline_->pause();
        item.node()->setLocalZOrder(kHeldZ);
        break;
    }
}

void OutfitActivity::stepsTouchMoved(Touch*, Vec2 point)
{
    for (int i = 0; i < kGuidedCount; ++i) {
        DragItem& item = guidedItems_[i];
        if (!item.held())
            continue;
        item.follow(item.followPoint(this, point));
        if (!item.over(rect_))
            continue;
        guided_.close(kGuided[i].step);
        item.drop();
        item.hop();
        runSequence({{kPutOnAfter, [this, i] { putOn(i); }}, {kNextAfter, [this, i] { next(i); }}});
    }

    for (int i = 0; i < kFreeCount; ++i) {
        DragItem& item = freeItems_[i];
        if (!item.held())
            continue;
        item.follow(item.followPoint(this, point));
        if (item.over(places_[i]))
            place(i);
        break; // one item under the finger
    }
}

void OutfitActivity::stepsTouchEnded(Touch*, Vec2)
{
    for (int i = 0; i < kGuidedCount; ++i) {
        DragItem& item = guidedItems_[i];
        if (!item.held())
            continue;
        // It stays the current step; its hint comes back once it is home, unless the child has
        // taken it up again (or put it on) in the meantime.
        sendHome(item, kHomeTime, [this, i] {
            if (!guided_.isOpen(kGuided[i].step) || guidedItems_[i].held())
                return;
            playEffect(kBackHomeSound);
            indicator_.hint(kGuided[i].hint);
        });
    }

    for (int i = 0; i < kFreeCount; ++i) {
        if (freeItems_[i].held())
            setShown(places_[i], false);
        // Those at home stay put; placed ones are see-through wherever they go.
        freeItems_[i].easeHome(kHomeTime);
    }
    runSequence({{kHomeTime, [this] {
                      if (!anyFreeItemHeld())
                          looped(part2Timeline_, "ani0");
                  }}});
}

// --- the four things she puts on -------------------------------------------------------------

void OutfitActivity::putOn(int item)
{
    const GuidedItem& row = kGuided[item];
    playEffect(row.voice);
    setShown(guidedItems_[item].node(), false);
    for (const Change& change : row.changes) {
        if (!change.bone)
            continue;
        if (change.picture)
            girl_.setPicture(change.bone, change.picture);
        else
            girl_.show(change.bone, true);
    }
    react(girl_, row.reaction);
    if (row.step == Step::Shoe)
        once(mainTimeline(), "btnBack");
}

void OutfitActivity::next(int item)
{
    girl_.breathe();
    if (item + 1 == kGuidedCount) {
        openFreeChoice();
        return;
    }
    indicator_.hint(kGuided[item + 1].hint);
    guided_.open(kGuided[item + 1].step);
}

// --- the twenty free items -------------------------------------------------------------------

void OutfitActivity::openFreeChoice()
{
    once(mainTimeline(), "part2Come");
    looped(part2Timeline_, "ani0");
    for (int i = 0; i < kFreeCount; ++i)
        freeOpen_.open(i);
    freeChoice_ = true;
}

void OutfitActivity::place(int item)
{
    playEffect(praiseVoice(PraiseSet::Speaking));
    playEffect(sounds::finale);
    explosion()->resetSystem();
    freeOpen_.close(item);
    freeItems_[item].drop();
    places_[item]->runAction(act::rotateBy(kPlaceTurnTime, kPlaceTurn));
    freeItems_[item].node()->setOpacity(0);

    ++placed_;
    if (placed_ == kFreeCount) {
        log::debugf("level Done %i", placed_);
        handOverToPopup();
    }
}

bool OutfitActivity::anyFreeItemHeld() const
{
    for (const DragItem& item : freeItems_) {
        if (item.held())
            return true;
    }
    return false;
}
