#include "game/activities/bedtime/BedtimeActivity.h"

#include "game/activities/ActivityNodes.h"
#include "game/activities/Praise.h"
#include "game/activities/TimelinePlay.h"
#include "game/common/Sounds.h"
#include "game/factory/ScreenFactory.h"

using namespace engine;
using Step = BedtimeActivity::Step;

namespace {

// The things picked up, in chain order: where each rests and goes home to, and the hints that
// come back when the child lets it go before it is done.
struct ToolRow {
    Step step;
    bool inBath;      // a child of "part2", else of the root
    const char* rest; // touched to pick it up
    const char* held; // follows the finger
    const char* drop; // clothes: the root child they go onto; the rubbing tools have none
    Vec2 home;        // of the held node
    const char* hint; // indicator
    const char* bathHint;
};

const ToolRow kTools[] = {
    {.step = Step::UpperClothes,
     .inBath = false,
     .rest = "tool0",
     .held = "tool0W",
     .drop = "dessRect1",
     .home = {54.12f, 688.77f},
     .hint = "ani1",
     .bathHint = nullptr},
    {.step = Step::LowerClothes,
     .inBath = false,
     .rest = "tool1",
     .held = "tool1W",
     .drop = "dessRect2",
     .home = {57.44f, 548.12f},
     .hint = "ani2",
     .bathHint = nullptr},
    {.step = Step::Soap,
     .inBath = true,
     .rest = "tool0",
     .held = "tool0W",
     .drop = nullptr,
     .home = {53.95f, 776.96f},
     .hint = "ani3",
     .bathHint = "tool0Ani"},
    {.step = Step::Towel,
     .inBath = true,
     .rest = "tool3",
     .held = "tool4W",
     .drop = nullptr,
     .home = {73.24f, 462.11f},
     .hint = "ani4",
     .bathHint = "tool3Ani"},
};

// Her clothes, under "girl".
const char* const kUpperDress = "mainBone/upperDress";
const char* const kUpperSwim = "mainBone/uperDressBone/uperDress1";
const char* const kLowerDress = "mainBone/lowerDress";
const char* const kLowerSwim = "mainBone/lowerDressBone/lowerDress1";
// In the bath, under "girl2".
const char* const kHairShampoo = "mainBone/faceBone/rightHairBone/shampoo";
const char* const kFaceFoam = "mainBone/faceBone/faceShoap";
const char* const kBodyFoam = "mainBone/waterBone/bodySoap";
const char* const kWaterDrops = "mainBone/waterBone/waterDrop";

// Soap foam builds up one step a stroke until past 249; the towel dries the drops down to 10.
const RubZone::Rule kSoaping{.change = +1, .limit = 249};
const RubZone::Rule kDrying{.change = -1, .limit = 10};
const char* const kRubbingSoap = "sounds/scene7/rubbing_soap.mp3";
const char* const kRubbingTowel = "sounds/scene7/towel.mp3";
constexpr int kSoapSoundEvery = 30;
constexpr int kTowelSoundEvery = 10;

const char* const kShampooDrops = "sounds/scene7/shampoo drop.mp3";
const char* const kShowerWater = "sounds/scene7/shower.mp3";
const char* const kSleeping = "scene7/sleeping.mp3";

constexpr double kHome = 0.5;     // a tool easing home
constexpr double kWashing = 6.67; // the shampoo and the shower
constexpr double kBeat = 0.25;    // between a touch and what it starts

} // namespace

RefPtr<Scene> BedtimeActivity::createScene()
{
    return makeScene<BedtimeActivity>();
}

BedtimeActivity::BedtimeActivity() : ActivityFrame("scene7th.csb", 7, Ending::GameEnd) {}

void BedtimeActivity::initActivity()
{
    Node* root = rootNode();
    girl_.setUp(root, "girl", "scene7girl1.csb");

    part2_ = childOrStandIn(root, "part2");
    part2Timeline_ = runTimeline(part2_, "scene7thPart2.csb");
    bathGirl_.setUp(part2_, "girl2", "scene7girl2.csb");

    part3_ = childOrStandIn(root, "part3");
    part3Timeline_ = runTimeline(part3_, "scene7thPart3.csb");
    bedGirl_.setUp(part3_, "girl3", "scene7girl3.csb");
    sleepGirl_.setUp(part3_, "girl4", "scene7girl4.csb");
    cotton1Timeline_ = runTimeline(childOrStandIn(part3_, "cottonW1"), "cotton1.csb");
    cotton2Timeline_ = runTimeline(childOrStandIn(part3_, "cottonW2"), "cotton2.csb");

    indicator_.setUp(root, "Indication", "7thSceneIndication.csb");

    for (int i = 0; i < kToolCount; ++i) {
        const ToolRow& row = kTools[i];
        Node* parent = row.inBath ? part2_ : root;
        Carried& tool = tools_[i];
        tool.item = DragItem(childOrStandIn(parent, row.held), row.home, sounds::popUpOpen);
        tool.rest = childOrStandIn(parent, row.rest);
        if (row.drop)
            tool.drop = childOrStandIn(root, row.drop);
    }
    Node* faceRect = childOrStandIn(part2_, "faceRect");
    tools_[SoapTool].face =
        RubZone(faceRect, bathGirl_.part(kFaceFoam), kSoaping, {bathGirl_.part(kBodyFoam)});
    tools_[SoapTool].strokes = RubCounter(kRubbingSoap, kSoapSoundEvery);
    tools_[TowelTool].face = RubZone(faceRect, bathGirl_.part(kWaterDrops), kDrying);
    tools_[TowelTool].strokes = RubCounter(kRubbingTowel, kTowelSoundEvery);

    shampoo_ = childOrStandIn(part2_, "tool1");
    shower_ = childOrStandIn(part2_, "tool2");
    girlRect_ = childOrStandIn(part3_, "girlRect");
    bedRect_ = childOrStandIn(part3_, "bedRect");
    // Looked up now so that a damaged bedroom file is reported when the screen is made.
    for (const char* name : {"sho", "lamp2", "lamp3", "bedSheet0", "bedSheet", "dark"})
        childOrStandIn(part3_, name);
}

void BedtimeActivity::onEnterTransitionDidFinish()
{
    ActivityFrame::onEnterTransitionDidFinish();
    once(mainTimeline(), "girlCome");
    playEffect(sounds::popUpOpen);
    runSequence({
        {1.0,
         [this] {
             once(mainTimeline(), "girdCome");
             playEffect(sounds::popUpOpen);
         }},
        {1.0,
         [this] {
             indicator_.hint("ani1");
             looped(mainTimeline(), "tool0Ani");
             steps_.open(Step::UpperClothes);
         }},
    });
}

// --- touches ------------------------------------------------------------------------------------

bool BedtimeActivity::hit(Step step, const Node* target, Vec2 point) const
{
    if (!steps_.isOpen(step) || !target)
        return false;
    const Node* parent = target->getParent();
    return touches(target, parent ? parent->convertToNodeSpace(convertToWorldSpace(point)) : point);
}

std::vector<ActivityFrame::StepGesture> BedtimeActivity::openStepGestures() const
{
    using Kind = StepGesture::Kind;
    std::vector<StepGesture> gestures;
    for (int i = 0; i < kToolCount; ++i) {
        const Carried& tool = tools_[i];
        if (steps_.isOpen(kTools[i].step))
            gestures.push_back(tool.drop ? StepGesture{Kind::Drag, tool.rest, tool.drop}
                                         : StepGesture{Kind::Rub, tool.rest, tool.face.zone()});
    }
    const std::pair<Step, Node*> taps[] = {
        {Step::Shampoo, shampoo_}, {Step::Shower, shower_}, {Step::Girl, girlRect_}, {Step::Bed, bedRect_}};
    for (const auto& [step, node] : taps)
        if (steps_.isOpen(step))
            gestures.push_back({Kind::Tap, node, nullptr});
    return gestures;
}

void BedtimeActivity::stepsTouchBegan(Touch*, Vec2 point)
{
    for (Tool tool : {UpperTool, LowerTool, SoapTool})
        if (hit(kTools[tool].step, tools_[tool].rest, point))
            pickUp(tool);
    if (hit(Step::Shampoo, shampoo_, point))
        tapShampoo();
    if (hit(Step::Shower, shower_, point))
        tapShower();
    if (hit(Step::Towel, tools_[TowelTool].rest, point))
        pickUp(TowelTool);
    if (hit(Step::Girl, girlRect_, point))
        tapGirl();
    if (hit(Step::Bed, bedRect_, point))
        tapBed();
}

void BedtimeActivity::stepsTouchMoved(Touch*, Vec2 point)
{
    for (int i = 0; i < kToolCount; ++i)
        if (tools_[i].item.held())
            carry(static_cast<Tool>(i), point);
}

void BedtimeActivity::stepsTouchEnded(Touch*, Vec2)
{
    for (int i = 0; i < kToolCount; ++i)
        if (tools_[i].item.held())
            letGo(static_cast<Tool>(i));
}

// --- the four tools -----------------------------------------------------------------------------

void BedtimeActivity::pickUp(Tool tool)
{
    Carried& carried = tools_[tool];
    if (carried.item.held())
        return;
    carried.item.takeUp(*this);
    indicator_.freeze();
    setShown(carried.rest, false);
    setShown(carried.item.node(), true);
    if (kTools[tool].inBath)
        part2Timeline_->pause();
}

void BedtimeActivity::carry(Tool tool, Vec2 point)
{
    Carried& carried = tools_[tool];
    carried.item.follow(carried.item.followPoint(this, point));
    if (carried.drop) {
        if (!carried.item.over(carried.drop))
            return;
        steps_.close(kTools[tool].step);
        carried.item.drop();
        playEffect(praiseVoice(PraiseSet::Dressing));
        if (tool == UpperTool)
            upperClothesOn();
        else
            lowerClothesOn();
        return;
    }
    if (rubOnce(carried.face, carried.strokes, carried.item.node(), *this) != RubMove::Done)
        return;
    if (tool == SoapTool)
        faceSoaped();
    else
        faceDried();
}

void BedtimeActivity::letGo(Tool tool)
{
    Carried& carried = tools_[tool];
    carried.strokes.reset();
    sendHome(carried.item, kHome, [this, tool] {
        const ToolRow& row = kTools[tool];
        Carried& back = tools_[tool];
        // Taken up again on its way home, or done since: the hand keeps it, the chain has moved on.
        if (back.item.held() || !steps_.isOpen(row.step))
            return;
        setShown(back.item.node(), false);
        setShown(back.rest, true);
        if (row.bathHint)
            looped(part2Timeline_, row.bathHint);
        indicator_.hint(row.hint);
    });
    playEffect(sounds::popUpClose);
}

// --- changing for the bath ----------------------------------------------------------------------

void BedtimeActivity::upperClothesOn()
{
    runSequence({
        {kBeat,
         [this] {
             setShown(tools_[UpperTool].item.node(), false);
             girl_.show(kUpperDress, false);
             girl_.show(kUpperSwim, true);
             reward();
         }},
        {0.5,
         [this] {
             looped(mainTimeline(), "tool1Ani");
             indicator_.hint("ani2");
             steps_.open(Step::LowerClothes);
         }},
    });
}

void BedtimeActivity::lowerClothesOn()
{
    runSequence({
        {kBeat,
         [this] {
             setShown(tools_[LowerTool].item.node(), false);
             girl_.show(kLowerDress, false);
             girl_.show(kLowerSwim, true);
             reward();
         }},
        {0.5,
         [this] {
             once(mainTimeline(), "girlOut");
             playEffect(sounds::popUpClose);
         }},
        {1.0, [this] { setShown(part2_, true); }},
        {kBeat,
         [this] {
             once(part2Timeline_, "gridCome");
             playEffect(sounds::popUpOpen);
         }},
        {1.0,
         [this] {
             looped(part2Timeline_, "tool0Ani");
             indicator_.hint("ani3");
             steps_.open(Step::Soap);
         }},
    });
}

// --- the bath -----------------------------------------------------------------------------------

void BedtimeActivity::faceSoaped()
{
    stopAllEffect();
    playEffect("sounds/expression/awesome.mp3");
    reward();
    steps_.close(Step::Soap);
    tools_[SoapTool].item.easeHome(kHome);
    runSequence({{kHome, [this] {
                      setShown(tools_[SoapTool].item.node(), false);
                      setShown(tools_[SoapTool].rest, true);
                      looped(part2Timeline_, "tool1Ani");
                      steps_.open(Step::Shampoo);
                  }}});
}

void BedtimeActivity::tapShampoo()
{
    playEffect(sounds::popUpOpen);
    steps_.close(Step::Shampoo);
    setShown(shampoo_, false);
    runSequence({
        {kBeat,
         [this] {
             once(part2Timeline_, "tool1W");
             playEffect(kShampooDrops, true);
             if (Node* foam = bathGirl_.part(kHairShampoo))
                 foam->runAction(act::fadeTo(kWashing, 255));
         }},
        {kWashing,
         [this] {
             stopAllEffect();
             setShown(shampoo_, true);
             looped(part2Timeline_, "tool2Ani");
             steps_.open(Step::Shower);
         }},
    });
}

void BedtimeActivity::tapShower()
{
    steps_.close(Step::Shower);
    setShown(shower_, false);
    runSequence({
        {kBeat,
         [this] {
             once(part2Timeline_, "tool2W");
             playEffect(kShowerWater, true);
             for (const char* washedOff : {kHairShampoo, kFaceFoam, kBodyFoam})
                 if (Node* node = bathGirl_.part(washedOff))
                     node->runAction(act::fadeTo(kWashing, 0));
             if (Node* drops = bathGirl_.part(kWaterDrops))
                 drops->runAction(act::fadeTo(kWashing, 255));
         }},
        {kWashing,
         [this] {
             stopAllEffect();
             setShown(shower_, true);
             looped(part2Timeline_, "tool3Ani");
             indicator_.hint("ani4");
             steps_.open(Step::Towel);
         }},
    });
}

void BedtimeActivity::faceDried()
{
    stopAllEffect();
    playEffect("sounds/expression/impressive.mp3");
    reward();
    steps_.close(Step::Towel);
    tools_[TowelTool].item.easeHome(kHome);
    runSequence({
        {kHome,
         [this] {
             setShown(tools_[TowelTool].item.node(), false);
             setShown(tools_[TowelTool].rest, true);
         }},
        {0.5,
         [this] {
             setShown(part3_, true);
             looped(cotton1Timeline_, "ctmove");
             looped(cotton2Timeline_, "ctMove2");
         }},
        {kBeat,
         [this] {
             once(part3Timeline_, "girlCome");
             playEffect(sounds::popUpOpen);
         }},
        {1.0,
         [this] {
             steps_.open(Step::Girl);
             indicator_.hint("ani5");
         }},
    });
}

// --- the bedroom --------------------------------------------------------------------------------

void BedtimeActivity::tapGirl()
{
    playEffect(sounds::popUpOpen);
    indicator_.freeze();
    steps_.close(Step::Girl);
    runSequence({
        {kBeat,
         [this] {
             once(part3Timeline_, "girlMove");
             setShown(part3_->getChildByName("sho"), true);
         }},
        {0.67,
         [this] {
             setShown(bedGirl_.node(), false);
             setShown(sleepGirl_.node(), true);
             sleepGirl_.breathe();
         }},
        {kBeat,
         [this] {
             indicator_.hint("ani6");
             steps_.open(Step::Bed);
         }},
    });
}

void BedtimeActivity::tapBed()
{
    playEffect(sounds::popUpOpen);
    indicator_.freeze();
    steps_.close(Step::Bed);
    runSequence({
        {kBeat,
         [this] {
             looped(sleepGirl_.timeline(), "close");
             for (const char* shown : {"lamp2", "lamp3", "bedSheet"})
                 setShown(part3_->getChildByName(shown), true);
             setShown(part3_->getChildByName("bedSheet0"), false);
             playEffect(kSleeping, true);
         }},
        {2.0, [this] { setShown(part3_->getChildByName("dark"), true); }},
        {2.0, [this] { handOverToPopup(); }},
    });
}
