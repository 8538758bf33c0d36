#include "game/activities/bathroom/BathroomActivity.h"

#include "game/activities/ActivityNodes.h"
#include "game/activities/TimelinePlay.h"
#include "game/common/Sounds.h"
#include "game/factory/ScreenFactory.h"

using namespace engine;

namespace {

// Sounds of the chain.
constexpr const char* kSelection = sounds::selection;
constexpr const char* kPopUpOpen = sounds::popUpOpen;
constexpr const char* kPopUpClose = sounds::popUpClose;
const char* const kShower = "sounds/scene1/shower.mp3";
const char* const kApplySoap = "sounds/scene1/mood on_Apply_Soap.mp3";
const char* const kApplyTowel = "sounds/scene1/mood on_Apply_Towel.mp3";
const char* const kRubbingSoap = "sounds/scene1/rubbing_soap.mp3";
const char* const kRubbingTowel = "sounds/scene1/towel.mp3";
constexpr const char* kCommonPick = sounds::commonPick;

// Bone paths under girl 2, each name a child of the one before.
const char* const kSoap1 = "mainBone/leftShoulderBone/leftArmBone/soap1";
const char* const kHandDrop1 = "mainBone/leftShoulderBone/leftArmBone/handDrop1";
const char* const kDirt1 = "mainBone/leftShoulderBone/leftArmBone/dirt1";
const char* const kSoap2 = "mainBone/rightShoulderBone/rightArmBone/soap2";
const char* const kHandDrop2 = "mainBone/rightShoulderBone/rightArmBone/handDrop2";
const char* const kDirt2 = "mainBone/rightShoulderBone/rightArmBone/dirt2";
const char* const kFaceSoap = "mainBone/faceBone/faceSoap";
const char* const kFaceDrop = "mainBone/faceBone/faceDrop";
const char* const kPaste = "mainBone/faceBone/paste";
const char* const kParticle1 = "nullBone/Particle1";
const char* const kParticle2 = "nullBone/Particle2";

// The hand pointers' hint: 7 points right and back, a quarter second each way, for good.
constexpr float kShakeDx = 7, kShakeDy = 0, kShakeSeconds = 0.25f;
// Every 30th overlapping move plays the rubbing sound.
constexpr int kRubSoundEvery = 30;
constexpr double kHomeSeconds = 0.5;

// The four rubbing steps. A zone is done when its progress sprite's opacity has passed a limit:
// above it when the step builds foam up (+1), at or below it when it dries drops away (-1).
struct RubZoneDef {
    const char* zone;     // child of part 2
    const char* progress; // bone path under girl 2
    const char* pointer;  // hidden once the zone passes pointerLimit; none on the face
};
struct RubStepDef {
    BathroomActivity::Step step;
    const char* item;  // child of part 2, the node dragged
    const char* shelf; // child of "grid"
    const char* pointers[2];
    RubZoneDef zones[2];
    int change;       // opacity per overlapping move
    int pointerLimit; // arm steps
    int doneLimit;
    bool face; // one zone; completes inside the zone test
    const char* sound;
    Vec2 home; // part-2 space
};

const Vec2 kSoapHome{51.85f, 715.51f};
const Vec2 kTowelHome{76.2f, 472.94f};

const RubStepDef kRubStepDefs[BathroomActivity::kRubStepCount] = {
    {.step = BathroomActivity::Step::ArmSoap,
     .item = "soapW",
     .shelf = "soap",
     .pointers = {"handP1", "handP2"},
     .zones = {{"rect1", kSoap1, "handP1"}, {"rect2", kSoap2, "handP2"}},
     .change = +1,
     .pointerLimit = 249,
     .doneLimit = 240,
     .face = false,
     .sound = kRubbingSoap,
     .home = kSoapHome},
    {.step = BathroomActivity::Step::ArmTowel,
     .item = "towelW",
     .shelf = "towel",
     .pointers = {"handP1", "handP2"},
     .zones = {{"rect1", kHandDrop1, "handP1"}, {"rect2", kHandDrop2, "handP2"}},
     .change = -1,
     .pointerLimit = 10,
     .doneLimit = 19,
     .face = false,
     .sound = kRubbingTowel,
     .home = kTowelHome},
    {.step = BathroomActivity::Step::FaceSoap,
     .item = "soapW",
     .shelf = "soap",
     .pointers = {"handPFace", nullptr},
     .zones = {{"rectFace", kFaceSoap, nullptr}, {}},
     .change = +1,
     .pointerLimit = 0,
     .doneLimit = 249,
     .face = true,
     .sound = kRubbingSoap,
     .home = kSoapHome},
    {.step = BathroomActivity::Step::FaceTowel,
     .item = "towelW",
     .shelf = "towel",
     .pointers = {"handPFace", nullptr},
     .zones = {{"rectFace", kFaceDrop, nullptr}, {}},
     .change = -1,
     .pointerLimit = 0,
     .doneLimit = 20,
     .face = true,
     .sound = kRubbingTowel,
     .home = kTowelHome},
};


} // namespace

RefPtr<Scene> BathroomActivity::createScene()
{
    return makeScene<BathroomActivity>();
}

BathroomActivity::BathroomActivity() : ActivityFrame("scene1Part1.csb", 1, Ending::LevelEnd) {}

Node* BathroomActivity::part2Child(const char* name) const
{
    return part2_->getChildByName(name);
}

void BathroomActivity::initActivity()
{
    Node* part1 = rootNode();
    part2_ = childOrStandIn(part1, "2ndPart");
    part2Timeline_ = runTimeline(part2_, "scene1Part2.csb");

    girl1_.setUp(part1, "girl", "scene1Part1girl.csb");
    girl2_.setUp(part2_, "girl", "scene1Part2girl.csb");

    rect_ = part1->getChildByName("rect");
    cumondButton_ = part1->getChildByName("cumondButton");
    grid_ = part2Child("grid");
    handP_ = part2Child("handP");
    rect3_ = part2Child("rect3");
    showerRect_ = part2Child("showerRect");
    tube_ = part2Child("tube");
    toothBrush_ = part2Child("toothBrush");
    glass_ = part2Child("glass");

    soap1_ = girl2_.part(kSoap1);
    soap2_ = girl2_.part(kSoap2);
    dirt1_ = girl2_.part(kDirt1);
    dirt2_ = girl2_.part(kDirt2);
    handDrop1_ = girl2_.part(kHandDrop1);
    handDrop2_ = girl2_.part(kHandDrop2);
    faceSoap_ = girl2_.part(kFaceSoap);
    faceDrop_ = girl2_.part(kFaceDrop);
    paste_ = girl2_.part(kPaste);
    particle1_ = girl2_.part(kParticle1);
    particle2_ = girl2_.part(kParticle2);

    for (int i = 0; i < kRubStepCount; ++i) {
        const RubStepDef& def = kRubStepDefs[i];
        RubNodes& nodes = rub_[i];
        nodes.item = DragItem(part2Child(def.item), def.home, kSelection);
        nodes.shelf = grid_ ? grid_->getChildByName(def.shelf) : nullptr;
        for (int p = 0; p < 2; ++p)
            nodes.pointers[p] = def.pointers[p] ? part2Child(def.pointers[p]) : nullptr;
        for (const RubZoneDef& zone : def.zones) {
            if (!zone.zone)
                continue;
            nodes.zones[nodes.zoneCount++] = {RubZone(part2Child(zone.zone), girl2_.part(zone.progress),
                                                      {.change = def.change, .limit = def.doneLimit}),
                                              zone.pointer ? part2Child(zone.pointer) : nullptr};
        }
        nodes.strokes = RubCounter(def.sound, kRubSoundEvery);
    }
}

void BathroomActivity::onEnterTransitionDidFinish()
{
    ActivityFrame::onEnterTransitionDidFinish();
    for (const char* pointer : {"handP1", "handP2", "handPFace"})
        shakeNode(part2_->getChildByName(pointer), kShakeDx, kShakeDy, kShakeSeconds);
    playEffect(kPopUpOpen);
    once(mainTimeline(), "girlCome");
    runSequence({{1.0, [this] {
                      steps_.open(Step::Toilet);
                      looped(mainTimeline(), "indi0");
                  }}});
}

// --- touches ------------------------------------------------------------------------------------

void BathroomActivity::stepsTouchBegan(Touch*, Vec2 point)
{
    const struct {
        Step step;
        Node* target;
        void (BathroomActivity::*tapped)();
    } taps[] = {
        {Step::Toilet, rect_, &BathroomActivity::tapToilet},
        {Step::Flush, cumondButton_, &BathroomActivity::tapFlush},
        {Step::Tap, rect3_, &BathroomActivity::tapTap},
        {Step::Shower, showerRect_, &BathroomActivity::tapShower},
        {Step::Paste, tube_, &BathroomActivity::tapPaste},
        {Step::Brush, toothBrush_, &BathroomActivity::tapBrush},
        {Step::Glass, glass_, &BathroomActivity::tapGlass},
    };
    for (const auto& tap : taps)
        if (steps_.isOpen(tap.step) && touches(tap.target, point)) {
            steps_.close(tap.step);
            (this->*tap.tapped)();
        }
    for (Rub step : {ArmSoap, ArmTowel, FaceSoap, FaceTowel})
        pickUp(step, point);
}

void BathroomActivity::stepsTouchMoved(Touch*, Vec2 point)
{
    for (Rub step : {ArmSoap, ArmTowel, FaceSoap, FaceTowel})
        if (rub_[step].item.held())
            rubMove(step, point);
}

void BathroomActivity::stepsTouchEnded(Touch*, Vec2)
{
    for (Rub step : {ArmSoap, ArmTowel, FaceSoap, FaceTowel})
        if (rub_[step].item.held())
            letGo(step);
}

std::vector<ActivityFrame::StepGesture> BathroomActivity::openStepGestures() const
{
    using Kind = StepGesture::Kind;
    const struct {
        Step step;
        Node* target;
    } taps[] = {{Step::Toilet, rect_},       {Step::Flush, cumondButton_}, {Step::Tap, rect3_},
                {Step::Shower, showerRect_}, {Step::Paste, tube_},         {Step::Brush, toothBrush_},
                {Step::Glass, glass_}};
    std::vector<StepGesture> gestures;
    for (const auto& tap : taps)
        if (steps_.isOpen(tap.step))
            gestures.push_back({Kind::Tap, tap.target, nullptr});
    for (Rub rub : {ArmSoap, ArmTowel, FaceSoap, FaceTowel}) {
        if (!steps_.isOpen(stepOf(rub)))
            continue;
        // The zones still to rub; both arms must be done.
        const RubNodes& nodes = rub_[rub];
        for (int z = 0; z < nodes.zoneCount; ++z)
            if (!nodes.zones[z].zone.done())
                gestures.push_back({Kind::Rub, nodes.item.node(), nodes.zones[z].zone.zone()});
    }
    return gestures;
}

// --- tap steps ----------------------------------------------------------------------------------

void BathroomActivity::tapToilet()
{
    once(mainTimeline(), "girlSitOnCumond");
    playEffect(kSelection);
    runSequence({
        {1.0,
         [this] {
             playEffect("sounds/scene1/mood on_Bath_Touch.mp3");
             playEffect("sounds/scene1/PottyView_Potty_Pressure.mp3");
             girl1_.play("ani3");
         }},
        {3.0,
         [this] {
             playEffect("sounds/scene1/mood on smell.mp3");
             reward();
             once(mainTimeline(), "girlBck");
         }},
        {1.0,
         [this] {
             girl1_.breathe();
             steps_.open(Step::Flush);
             looped(mainTimeline(), "indi1");
         }},
    });
}

void BathroomActivity::tapFlush()
{
    once(mainTimeline(), "flashW");
    playEffect("sounds/scene1/toilet flush out.mp3");
    runSequence({
        {1.0,
         [this] {
             playEffect("sounds/scene1/mood on_Water.mp3");
             once(mainTimeline(), "flashW"); // the flush once more, from its start
         }},
        {3.0,
         [this] {
             girl2_.play("ani1");
             reward();
             playEffect(kPopUpClose);
             once(mainTimeline(), "2ndPartCome");
         }},
        {1.0,
         [this] {
             girl2_.breathe();
             playEffect(kPopUpOpen);
             once(part2Timeline_, "btnCome");
         }},
        {1.0,
         [this] {
             steps_.open(Step::ArmSoap);
             looped(part2Timeline_, "soapAni");
         }},
    });
}

void BathroomActivity::tapTap()
{
    setShown(handP_, false);
    part2Timeline_->pause();
    girl2_.play("handWash");
    setShown(particle1_, true);
    setShown(particle2_, true);
    for (Node* dirty : {soap1_, soap2_, dirt1_, dirt2_})
        if (dirty)
            dirty->runAction(act::fadeTo(2.0, 0));
    for (Node* wet : {handDrop1_, handDrop2_})
        if (wet)
            wet->runAction(act::fadeTo(2.0, 255));
    playEffect(kShower, true);
    playEffect("sounds/scene1/mood on_Happy.mp3");
    runSequence({
        {2.0,
         [this] {
             girl2_.play("ani1");
             stopAllEffect();
             girl2_.breathe(); // replaces the nod at once
             setShown(particle1_, false);
             setShown(particle2_, false);
             reward();
             steps_.open(Step::ArmTowel);
             looped(part2Timeline_, "towelAni");
         }},
    });
}

void BathroomActivity::tapShower()
{
    once(part2Timeline_, "shower2W");
    playEffect(kShower, true);
    Node* shelfShower = grid_ ? grid_->getChildByName("shower") : nullptr;
    setShown(shelfShower, false);
    if (faceSoap_)
        faceSoap_->runAction(act::fadeTo(3.0, 0));
    if (faceDrop_)
        faceDrop_->runAction(act::fadeTo(3.0, 255));
    runSequence({
        {3.0,
         [this, shelfShower] {
             stopAllEffect();
             setShown(shelfShower, true);
             girl2_.breathe();
             reward();
             steps_.open(Step::FaceTowel);
             looped(part2Timeline_, "towel2Ani");
         }},
    });
}

void BathroomActivity::tapPaste()
{
    once(part2Timeline_, "toothBrushW");
    playEffect("sounds/scene1/tooth paste apply.mp3");
    runSequence({
        {2.67,
         [this] {
             reward();
             steps_.open(Step::Brush);
             looped(part2Timeline_, "toothBrushGirlHand");
         }},
    });
}

void BathroomActivity::tapBrush()
{
    looped(girl2_.timeline(), "toothBrush");
    if (handP_)
        handP_->setOpacity(0);
    playEffect("sounds/scene1/Brush clean.mp3", true);
    if (paste_)
        paste_->runAction(act::fadeTo(4.0, 255));
    setShown(toothBrush_, false);
    runSequence({
        {4.0,
         [this] {
             stopAllEffect();
             girl2_.breathe();
             reward();
             once(part2Timeline_, "glassCome");
         }},
        {1.0,
         [this] {
             steps_.open(Step::Glass);
             looped(part2Timeline_, "glassAni");
         }},
    });
}

void BathroomActivity::tapGlass()
{
    once(part2Timeline_, "glassW");
    playEffect("sounds/drink_juice.mp3", true);
    runSequence({
        {0.5,
         [this] {
             if (paste_)
                 paste_->runAction(act::fadeTo(1.75, 0));
         }},
        {1.75,
         [this] {
             stopAllEffect();
             girl2_.play("qule");
         }},
        {0.4, [this] { playEffect("sounds/scene1/Gargle.mp3"); }},
        {3.3, [this] { finish(); }},
    });
}

void BathroomActivity::finish()
{
    stopAllEffect();
    girl2_.breathe();
    explosion()->resetSystem();
    handOverToPopup();
}

// --- rubbing steps ------------------------------------------------------------------------------

BathroomActivity::Step BathroomActivity::stepOf(Rub rub)
{
    return kRubStepDefs[rub].step;
}

void BathroomActivity::pickUp(Rub step, Vec2 point)
{
    RubNodes& nodes = rub_[step];
    if (!steps_.isOpen(stepOf(step)) || !nodes.item.hit(point))
        return;
    for (Node* pointer : nodes.pointers)
        setShown(pointer, true);
    setShown(nodes.shelf, false);
    setShown(nodes.item.node(), true);
    nodes.item.takeUp(*this);
}

void BathroomActivity::rubMove(Rub step, Vec2 point)
{
    const RubStepDef& def = kRubStepDefs[step];
    RubNodes& nodes = rub_[step];
    nodes.item.follow(point);
    const Node* item = nodes.item.node();
    if (def.face) {
        if (rubOnce(nodes.zones[0].zone, nodes.strokes, item, *this) == RubMove::Done)
            complete(step);
        return;
    }
    // Both arms: the pointer over an arm goes once it is nearly there, the step ends once both are.
    for (int z = 0; z < nodes.zoneCount; ++z) {
        const RubZoneNodes& arm = nodes.zones[z];
        if (!arm.zone.under(item))
            continue;
        nodes.strokes.count(*this);
        if (arm.zone.passed(def.pointerLimit))
            setShown(arm.pointer, false);
        else
            arm.zone.advance();
    }
    for (int z = 0; z < nodes.zoneCount; ++z)
        if (!nodes.zones[z].zone.done())
            return;
    complete(step);
}

void BathroomActivity::letGo(Rub step)
{
    RubNodes& nodes = rub_[step];
    nodes.strokes.reset();
    sendHome(nodes.item, kHomeSeconds, [this, step] { putBackOnShelf(step); });
    playEffect(kCommonPick);
    for (Node* pointer : nodes.pointers)
        setShown(pointer, false);
}

void BathroomActivity::putBackOnShelf(Rub step)
{
    // Picked up again before it got home: it stays in the hand.
    if (rub_[step].item.held())
        return;
    setShown(rub_[step].item.node(), false);
    setShown(rub_[step].shelf, true);
}

void BathroomActivity::endRub(Rub step)
{
    RubNodes& nodes = rub_[step];
    nodes.strokes.reset();
    steps_.close(stepOf(step));
    for (Node* pointer : nodes.pointers)
        setShown(pointer, false);
    nodes.item.easeHome(kHomeSeconds);
}

void BathroomActivity::complete(Rub step)
{
    switch (step) {
    case ArmSoap:
        completeArmSoap();
        break;
    case ArmTowel:
        completeArmTowel();
        break;
    case FaceSoap:
        completeFaceSoap();
        break;
    case FaceTowel:
        completeFaceTowel();
        break;
    default:
        break;
    }
}

void BathroomActivity::completeArmSoap()
{
    stopAllEffect();
    girl2_.play("ani0");
    playEffect(kApplySoap);
    endRub(ArmSoap);
    reward();
    runSequence({
        {kHomeSeconds, [this] { putBackOnShelf(ArmSoap); }},
        {1.5,
         [this] {
             girl2_.breathe();
             looped(part2Timeline_, "nullAni");
             steps_.open(Step::Tap);
         }},
    });
}

void BathroomActivity::completeArmTowel()
{
    stopAllEffect();
    playEffect(kApplyTowel);
    endRub(ArmTowel);
    reward();
    girl2_.play("ani1");
    girl2_.breathe();
    runSequence({
        {kHomeSeconds, [this] { putBackOnShelf(ArmTowel); }},
        {1.5, [this] { girl2_.breathe(); }},
    });
    looped(part2Timeline_, "soap2Ani");
    steps_.open(Step::FaceSoap);
}

void BathroomActivity::completeFaceSoap()
{
    stopAllEffect();
    playEffect(kApplySoap);
    endRub(FaceSoap);
    reward();
    girl2_.play("ani2");
    runSequence({
        {kHomeSeconds, [this] { putBackOnShelf(FaceSoap); }},
        {1.5, [this] { girl2_.breathe(); }},
    });
    looped(part2Timeline_, "shower2Ani");
    steps_.open(Step::Shower);
}

void BathroomActivity::completeFaceTowel()
{
    stopAllEffect();
    playEffect(kApplyTowel);
    endRub(FaceTowel);
    reward();
    girl2_.play("ani0");
    runSequence({
        {kHomeSeconds,
         [this] {
             putBackOnShelf(FaceTowel);
             playEffect(kPopUpOpen);
             once(part2Timeline_, "toothBrushCome");
         }},
        {1.0,
         [this] {
             steps_.open(Step::Paste);
             looped(part2Timeline_, "toothBrushAni");
         }},
        {0.5, [this] { girl2_.breathe(); }},
    });
}
