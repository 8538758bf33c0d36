/*
 * Plays a dressing scene in two phases, both driven by tables of rows that pair a drag with the
 * beats that follow it. The four guided rows come first, each ending in the offer of the next, and
 * the last one opens the twenty free rows through a special beat. Row numbers run on through both
 * tables, so the touch hooks tell a free item by a row of kGuidedCount or more. Each placed free
 * item adds to a count, and the twentieth hands over to the popup. Every touch that ends also
 * sends stray free items home and restarts the rug's wave.
 */
#include "game/activities/outfit/OutfitActivity.h"

#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "game/activities/ActivityNodes.h"
#include "game/activities/TimelinePlay.h"
#include "game/common/Sounds.h"
#include "game/factory/ScreenFactory.h"

#include <algorithm>
#include <string>

using namespace engine;
using namespace beat;
using Step = OutfitActivity::Step;
using Part = OutfitActivity::Part;

namespace {

constexpr int kMain = 0; // timelines: the root's, the rug's, the girl's
constexpr int kRug = 1;
constexpr int kGirl = 2;
constexpr double kPutOnAfter = 0.25; // the hop's way up
constexpr double kNextAfter = 2.0;
constexpr int kHeldZ = 5;

NodeName girl(const char* bonePath)
{
    return {Part::Girl, bonePath};
}

// One thing she puts on: dragged onto her ("rect"), her voice and her reaction, what changes on
// her, and after it the next thing (or, after the shoes, the rug).
StepRow guided(const char* node, const char* hint, Vec2 home, const char* voice, const char* reaction,
               Beats changes, Beats then)
{
    const NodeName item{Part::Root, node};
    // The drag's own beats go in front of the caller's: the picture on her changes only once the
    // item is hidden, and `then` comes last because it opens what follows.
    Beats beats = {wait(kPutOnAfter), sound(voice), hide(item)};
    beats.insert(beats.end(), changes.begin(), changes.end());
    beats.insert(beats.end(), {play(kGirl, reaction), reward()});
    beats.insert(beats.end(), then.begin(), then.end());
    return {.gesture = Gesture::Drag,
            .target = {Part::Root, "rect"},
            .item = item,
            .home = home,
            .pickUpSound = sounds::selection,
            .hop = true,
            .backSound = "sounds/scene4/selection sound.mp3",
            .hint = {.indicator = hint},
            .beats = std::move(beats)};
}
// The offer stands behind the pause and the breathing loop, so the next drag opens only when her
// reaction has had its two seconds.
Beats next(Step step)
{
    return {wait(kNextAfter), loop(kGirl, "breathing"), offer(step)};
}

const std::vector<StepRow> kGuided = {
    guided("dress", "indi0", {50.53f, 658.91f}, "sounds/speaking/19.mp3", "ani0",
           {picture(girl("mainBone/upperDress"), "scene4/dress1.png"),
            picture(girl("mainBone/lowerDress"), "scene4/dress2.png")},
           next(Step::Glasses)),
    guided("glasses", "indi1", {53.61f, 556.09f}, "sounds/speaking/18.mp3", "ani1",
           {show(girl("mainBone/faceBone/glassess"))}, next(Step::Ribbon)),
    guided("ribbon", "indi2", {52.49f, 463.1f}, "sounds/speaking/17.mp3", "ani1",
           {picture(girl("mainBone/faceBone/rightHairBone/rightRibbon"), "scene4/hair1.png"),
            picture(girl("mainBone/faceBone/leftHairBone/leftRibbon"), "scene4/hair2.png")},
           next(Step::Shoe)),
    guided("shoe", "indi3", {48.67f, 349.06f}, "sounds/speaking/16.mp3", "ani2",
           {picture(girl("mainBone/rightLeg1Bone/rightLeg2Bone/rightShoe"), "scene4/shoe2.png"),
            picture(girl("mainBone/leftLeg1Bone/leftLeg2Bone/leftShoe"), "scene4/shoe1.png")},
           {play(kMain, "btnBack"), wait(kNextAfter), loop(kGirl, "breathing"), play(kMain, "part2Come"),
            loop(kRug, "ani0"), special(OutfitActivity::OpenFreeChoice)}),
};

// Where the twenty free items rest on the rug ("item0".."item19" of part 2).
const Vec2 kFreeHomes[OutfitActivity::kFreeCount] = {
    {80.3f, 185.56f},   {170.24f, 199.49f}, {124.57f, 121.19f}, {522.56f, 123.37f}, {449.71f, 137.5f},
    {553.02f, 257.12f}, {450.8f, 261.47f},  {344.23f, 170.13f}, {257.24f, 302.79f}, {98.47f, 289.74f},
    {257.24f, 167.95f}, {355.1f, 250.6f},   {598.68f, 146.2f},  {313.78f, 104.88f}, {209.39f, 61.38f},
    {59.33f, 67.91f},   {392.08f, 72.26f},  {496.47f, 54.86f},  {402.95f, 196.22f}, {259.41f, 224.5f},
};

// A free item: dragged to its spot ("placedN"), which shows while it is held and turns once as the
// item goes into it. Let go elsewhere, it eases home without stopping anything else.
std::vector<StepRow> freeItems()
{
    std::vector<StepRow> rows;
    for (int i = 0; i < OutfitActivity::kFreeCount; ++i) {
        // The joined strings are temporaries that end with the statement, while the rows last as
        // long as the program, hence lastingName. For i = 7 the pair is "item7" and "placed7",
        // with its home at (344.23, 170.13).
        const NodeName item = lastingName(Part::Rug, "item" + std::to_string(i));
        const NodeName place = lastingName(Part::Rug, "placed" + std::to_string(i));
        rows.push_back(
            {.gesture = Gesture::Drag,
             .target = place,
             .item = item,
             .marker = place,
             .home = kFreeHomes[i],
             .quietRelease = true,
             .hint = {.timeline = kRug, .loop = "ani0", .pauses = true},
             .beats = {show(place), praise(PraiseSet::Speaking), sound(sounds::finale), burst(),
                       rotateBy(place, 0.5, 360), opacity(item, 0), special(OutfitActivity::Placed)}});
    }
    return rows;
}
// Built from kFreeHomes, so it stays below that table: the globals of one file are initialized
// from top to bottom.
const std::vector<StepRow> kFree = freeItems();

const Beats kEntry = {wait(1.0), offer(Step::Dress)};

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
    Node* rug = childOrStandIn(root, "part2");
    rugTimeline_ = runTimeline(rug, "scene4Part2.csb");
    window_.setUp(root, "scene2Curtain1.csb", "scene2Curtain2.csb");
    useIndicator(root, "indication", "scene4Indication.csb");
    // Same order as the enum Part, whose values pick from this list. The girl and the rug must be
    // set up before this line, which reads their nodes.
    useParts({root, rug, girl_.node()});
    // Same order as kMain, kRug and kGirl, the numbers by which beats name a timeline.
    useTimelines({mainTimeline(), rugTimeline_, girl_.timeline()});
    // Guided rows before free ones: the hooks below take rows 0 to 3 as guided and 4 to 23 as
    // free, so swapping the two calls would mix them up.
    addSteps(kGuided, guided_);
    addSteps(kFree, freeOpen_);
}

void OutfitActivity::onEnterTransitionDidFinish()
{
    ActivityFrame::onEnterTransitionDidFinish();
    once(mainTimeline(), "btn1stCome");
    window_.startFlights();
    runBeats(kEntry);
}

const StepFlags& OutfitActivity::stepFlags() const
{
    if (freeChoice_)
        return freeOpen_;
    return guided_;
}

// Any value other than OpenFreeChoice is counted as a placed item, so a new Special needs a branch
// of its own before the count.
void OutfitActivity::specialBeat(int which)
{
    if (which == OpenFreeChoice) {
        for (int i = 0; i < kFreeCount; ++i)
            freeOpen_.open(i);
        freeChoice_ = true;
        return;
    }
    ++placed_;
    // Equality lets the handover happen at the step from 19 to 20 and at no other count.
    if (placed_ == kFreeCount) {
        log::debugf("level Done %i", placed_);
        handOverToPopup();
    }
}

void OutfitActivity::afterPickUp(int row)
{
    if (row >= kGuidedCount)
        stepItem(row)->setLocalZOrder(kHeldZ); // over the others on the rug
}

void OutfitActivity::afterLetGo(int row)
{
    // Kept until afterTouch, which must leave this row alone: its release is already being
    // handled, either into its spot or back home.
    justLetGo_ = row;
}

void OutfitActivity::afterTouch()
{
    // Free items away from home go back there, from where they are: those still on their way
    // from an earlier release start again, and a thing put away takes its see-through self home.
    for (int row = kGuidedCount; row < kGuidedCount + kFreeCount; ++row) {
        const Node* item = stepItem(row);
        // The row less kGuidedCount indexes the homes: row 11 is free item 7. The comparison is
        // exact, so an item a fraction of a point away still counts as away.
        if (row != justLetGo_ && item && item->getPosition() != kFreeHomes[row - kGuidedCount])
            easeItemHome(row);
    }
    // Cleared so that a later touch which lets go of nothing does not spare this row again.
    justLetGo_ = -1;
    bringTheWaveBack();
}

void OutfitActivity::bringTheWaveBack()
{
    // Half a second later the rug's wave starts again, unless a free item is held then.
    if (lastWaveBack_ && !lastWaveBack_->wait->isStopped() &&
        Director::instance().frames() == lastWaveFrame_ && screenRuns() == lastWaveRun_) {
        // Two touches ending in the same frame, with nothing run between them, bring this from 1
        // to 2, and the one wait then starts the wave twice.
        ++lastWaveBack_->touches;
        return;
    }
    // Drops the entries whose wait has stopped and is held by nothing but this list. An entry
    // whose wait is still held elsewhere must stay, since the wait's callback points into it.
    std::erase_if(waveBacks_, [this](const std::unique_ptr<WaveBack>& wave) {
        const bool gone = wave->wait->isStopped() && wave->wait->referenceCount() == 1;
        // The entry is about to be destroyed, and the check at the top of the next call would
        // otherwise read through a dangling pointer.
        if (gone && wave.get() == lastWaveBack_)
            lastWaveBack_ = nullptr;
        return gone;
    });
    auto idle = std::find_if(waveBacks_.begin(), waveBacks_.end(), [](const std::unique_ptr<WaveBack>& wave) {
        return wave->wait->referenceCount() == 1;
    });
    if (idle == waveBacks_.end()) {
        auto wave = std::make_unique<WaveBack>();
        // The callback keeps a raw pointer to its WaveBack. That holds when the vector grows,
        // because only the unique_ptrs move and the object stays where it is. Held rows are
        // checked when the wait ends, not now, and a row below kGuidedCount means no free item is
        // in hand.
        wave->wait = act::chain({{kHomeSeconds, [this, back = wave.get()] {
                                      for (int k = 0; k < back->touches; ++k)
                                          if (heldRow() < kGuidedCount)
                                              looped(rugTimeline_, "ani0");
                                  }}});
        waveBacks_.push_back(std::move(wave));
        // Found anew because push_back may have invalidated the old iterator.
        idle = waveBacks_.end() - 1;
    }
    lastWaveBack_ = idle->get();
    lastWaveBack_->touches = 1;
    runOnScreen(lastWaveBack_->wait);
    // Frame and run count are read after runOnScreen, so that this wait's own run is not taken for
    // something else run between two touches.
    lastWaveFrame_ = Director::instance().frames();
    lastWaveRun_ = screenRuns();
}
