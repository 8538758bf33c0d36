/*
 * Plays a bathroom visit as one chain: toilet, flush, arm soap, tap, arm towel, face soap, shower,
 * face towel, paste, brush, glass, then the popup. Each step has a flag that lets it react; taking
 * or finishing it clears the flag, and the next one is set together with its looping hint, mostly
 * at the end of a timed sequence on the screen. The four rubbing steps share one set of methods
 * driven by kRubStepDefs and measure progress by the opacity of foam or drops. Nodes are looked up
 * once in initActivity and kept as plain pointers.
 */
#include "game/activities/GamePlayScene1st.h"

#include "game/activities/ActivityNodes.h"
#include "game/screens/ScreenFactory.h"

using namespace engine;

namespace {

// Sounds of the chain.
const char* const kSelection = "sounds/selection.mp3";
const char* const kPopUpOpen = "sounds/pop_up_open.mp3";
const char* const kPopUpClose = "sounds/pop_up_close.mp3";
const char* const kShower = "sounds/scene1/shower.mp3";
const char* const kApplySoap = "sounds/scene1/mood on_Apply_Soap.mp3";
const char* const kApplyTowel = "sounds/scene1/mood on_Apply_Towel.mp3";
const char* const kRubbingSoap = "sounds/scene1/rubbing_soap.mp3";
const char* const kRubbingTowel = "sounds/scene1/towel.mp3";
const char* const kCommonPick = "sounds/scene1/common pick.mp3";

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

// Indexed by the Rub value, so the rows must keep that enum's order. In the arm rows the two
// limits differ: soap is done once both arms are above 240, but an arm's pointer goes only above
// 249, so it disappears early only on an arm rubbed on while the other lags. The face rows never
// read pointerLimit.
const RubStepDef kRubStepDefs[GamePlayScene1st::kRubStepCount] = {
    {.item = "soapW",
     .shelf = "soap",
     .pointers = {"handP1", "handP2"},
     .zones = {{"rect1", kSoap1, "handP1"}, {"rect2", kSoap2, "handP2"}},
     .change = +1,
     .pointerLimit = 249,
     .doneLimit = 240,
     .face = false,
     .sound = kRubbingSoap,
     .home = kSoapHome},
    {.item = "towelW",
     .shelf = "towel",
     .pointers = {"handP1", "handP2"},
     .zones = {{"rect1", kHandDrop1, "handP1"}, {"rect2", kHandDrop2, "handP2"}},
     .change = -1,
     .pointerLimit = 10,
     .doneLimit = 19,
     .face = false,
     .sound = kRubbingTowel,
     .home = kTowelHome},
    {.item = "soapW",
     .shelf = "soap",
     .pointers = {"handPFace", nullptr},
     .zones = {{"rectFace", kFaceSoap, nullptr}, {}},
     .change = +1,
     .pointerLimit = 0,
     .doneLimit = 249,
     .face = true,
     .sound = kRubbingSoap,
     .home = kSoapHome},
    {.item = "towelW",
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

// Strict upwards, inclusive downwards: with limit 240 and +1, opacity 240 has not passed and 241
// has; with limit 19 and -1, 20 has not and 19 has. `progress` must not be null.
bool passed(const Node* progress, int limit, int change)
{
    return change > 0 ? progress->getOpacity() > limit : progress->getOpacity() <= limit;
}

} // namespace

RefPtr<Scene> GamePlayScene1st::createScene()
{
    return makeScene<GamePlayScene1st>();
}

GamePlayScene1st::GamePlayScene1st() : ActivityFrame("scene1Part1.csb", 1, Ending::LevelEnd) {}

Node* GamePlayScene1st::part2Child(const char* name) const
{
    return part2_->getChildByName(name);
}

Node* GamePlayScene1st::girl2Bone(const char* path) const
{
    return descendant(girl2_, path);
}

// Works from the outside in: part2_ comes first, then girl2_ inside it, because part2Child and
// girl2Bone search under those two fields.
void GamePlayScene1st::initActivity()
{
    Node* part1 = rootNode();
    part2_ = childOrStandIn(part1, "2ndPart");
    part2Timeline_ = runTimeline(part2_, "scene1Part2.csb");

    girl1_ = childOrStandIn(part1, "girl");
    girl1Timeline_ = runTimeline(girl1_, "scene1Part1girl.csb");
    girl1Timeline_->play("breathing", true);

    girl2_ = childOrStandIn(part2_, "girl");
    girl2Timeline_ = runTimeline(girl2_, "scene1Part2girl.csb");
    girl2Timeline_->play("breathing", true);

    rect_ = part1->getChildByName("rect");
    cumondButton_ = part1->getChildByName("cumondButton");
    grid_ = part2Child("grid");
    handP_ = part2Child("handP");
    rect3_ = part2Child("rect3");
    showerRect_ = part2Child("showerRect");
    tube_ = part2Child("tube");
    toothBrush_ = part2Child("toothBrush");
    glass_ = part2Child("glass");

    soap1_ = girl2Bone(kSoap1);
    soap2_ = girl2Bone(kSoap2);
    dirt1_ = girl2Bone(kDirt1);
    dirt2_ = girl2Bone(kDirt2);
    handDrop1_ = girl2Bone(kHandDrop1);
    handDrop2_ = girl2Bone(kHandDrop2);
    faceSoap_ = girl2Bone(kFaceSoap);
    faceDrop_ = girl2Bone(kFaceDrop);
    paste_ = girl2Bone(kPaste);
    particle1_ = girl2Bone(kParticle1);
    particle2_ = girl2Bone(kParticle2);

    // Resolves the table into rub_. Steps that name the same item share its node: both soap steps
    // move the one soapW, and both towel steps the one towelW.
    for (int i = 0; i < kRubStepCount; ++i) {
        const RubStepDef& def = kRubStepDefs[i];
        RubNodes& nodes = rub_[i];
        nodes.item = part2Child(def.item);
        nodes.shelf = grid_ ? grid_->getChildByName(def.shelf) : nullptr;
        for (int p = 0; p < 2; ++p)
            nodes.pointers[p] = def.pointers[p] ? part2Child(def.pointers[p]) : nullptr;
        for (const RubZoneDef& zone : def.zones) {
            if (!zone.zone)
                continue;
            // The empty second zone of the face rows was skipped above, so zoneCount ends at 2 for
            // the arm steps and 1 for the face steps.
            nodes.zones[nodes.zoneCount++] = {part2Child(zone.zone), girl2Bone(zone.progress),
                                              zone.pointer ? part2Child(zone.pointer) : nullptr};
        }
    }
}

void GamePlayScene1st::onEnterTransitionDidFinish()
{
    ActivityFrame::onEnterTransitionDidFinish();
    for (const char* pointer : {"handP1", "handP2", "handPFace"})
        shakeNode(part2_->getChildByName(pointer), kShakeDx, kShakeDy, kShakeSeconds);
    playEffect(kPopUpOpen);
    mainTimeline()->play("girlCome", false);
    // The toilet opens a second after the girl starts to come in, so touches before that do
    // nothing.
    runSequence({{1.0, [this] {
                      toiletOpen_ = true;
                      mainTimeline()->play("indi0", true);
                  }}});
}

// --- touches ------------------------------------------------------------------------------------

void GamePlayScene1st::stepsTouchBegan(Touch*, Vec2 point)
{
    // Each step on its own, in chain order; only one is ever open.
    if (toiletOpen_ && touches(rect_, point))
        tapToilet();
    if (flushOpen_ && touches(cumondButton_, point))
        tapFlush();
    // Called without a test because pickUp checks the step's flag and the hit itself.
    pickUp(ArmSoap, point);
    if (tapOpen_ && touches(rect3_, point))
        tapTap();
    pickUp(ArmTowel, point);
    pickUp(FaceSoap, point);
    if (showerOpen_ && touches(showerRect_, point))
        tapShower();
    pickUp(FaceTowel, point);
    if (pasteOpen_ && touches(tube_, point))
        tapPaste();
    if (brushOpen_ && touches(toothBrush_, point))
        tapBrush();
    if (glassOpen_ && touches(glass_, point))
        tapGlass();
}

// Feeds the move to the step whose item is in the hand; with none, the move is ignored.
void GamePlayScene1st::stepsTouchMoved(Touch*, Vec2 point)
{
    for (Rub step : {ArmSoap, ArmTowel, FaceSoap, FaceTowel})
        if (dragging(step))
            rubMove(step, point);
}

// A rub that completed under the finger has already cleared its dragging flag in endRub, so
// lifting the finger afterwards does not send the item home a second time.
void GamePlayScene1st::stepsTouchEnded(Touch*, Vec2)
{
    for (Rub step : {ArmSoap, ArmTowel, FaceSoap, FaceTowel})
        if (dragging(step))
            letGo(step);
}

// --- tap steps ----------------------------------------------------------------------------------

void GamePlayScene1st::tapToilet()
{
    // Cleared before anything else, as in each tap step, so tapping again during the sequence
    // cannot start it twice.
    toiletOpen_ = false;
    mainTimeline()->play("girlSitOnCumond", false);
    playEffect(kSelection);
    // Each wait counts from the entry before it: the entries run 1, 4 and 5 seconds after the tap,
    // and only the last opens the flush.
    runSequence({
        {1.0,
         [this] {
             playEffect("sounds/scene1/mood on_Bath_Touch.mp3");
             playEffect("sounds/scene1/PottyView_Potty_Pressure.mp3");
             girl1Timeline_->play("ani3", false);
         }},
        {3.0,
         [this] {
             playEffect("sounds/scene1/mood on smell.mp3");
             reward();
             mainTimeline()->play("girlBck", false);
         }},
        {1.0,
         [this] {
             girl1Timeline_->play("breathing", true);
             flushOpen_ = true;
             mainTimeline()->play("indi1", true);
         }},
    });
}

void GamePlayScene1st::tapFlush()
{
    flushOpen_ = false;
    mainTimeline()->play("flashW", false);
    playEffect("sounds/scene1/toilet flush out.mp3");
    // Entries at 1, 4, 5 and 6 seconds. The second part comes in at 4, its buttons at 5, and the
    // soap can be taken only at 6, when its hint starts.
    runSequence({
        {1.0,
         [this] {
             playEffect("sounds/scene1/mood on_Water.mp3");
             mainTimeline()->play("flashW", false); // the flush once more, from its start
         }},
        {3.0,
         [this] {
             girl2Timeline_->play("ani1", false);
             reward();
             playEffect(kPopUpClose);
             mainTimeline()->play("2ndPartCome", false);
         }},
        {1.0,
         [this] {
             girl2Timeline_->play("breathing", true);
             playEffect(kPopUpOpen);
             part2Timeline_->play("btnCome", false);
         }},
        {1.0,
         [this] {
             armSoapOpen_ = true;
             part2Timeline_->play("soapAni", true);
         }},
    });
}

void GamePlayScene1st::tapTap()
{
    tapOpen_ = false;
    setShown(handP_, false);
    // Ends the looping hint that completeArmSoap started for this step.
    part2Timeline_->pause();
    girl2Timeline_->play("handWash", false);
    setShown(particle1_, true);
    setShown(particle2_, true);
    // The fades last as long as the wait below, so soap and dirt are gone and the drops are full
    // when the towel opens. Those drops are what the towel rubs away: from 255 down to 19 takes
    // 236 overlapping moves on each arm.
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
             girl2Timeline_->play("ani1", false);
             // Ends the running water. It has to come before reward(), whose own sound it would
             // otherwise stop too.
             stopAllEffect();
             girl2Timeline_->play("breathing", true); // replaces the nod at once
             setShown(particle1_, false);
             setShown(particle2_, false);
             reward();
             armTowelOpen_ = true;
             part2Timeline_->play("towelAni", true);
         }},
    });
}

void GamePlayScene1st::tapShower()
{
    showerOpen_ = false;
    part2Timeline_->play("shower2W", false);
    playEffect(kShower, true);
    // Looked up once and caught by the sequence, so the shower hidden now is the very node shown
    // again 3 seconds later.
    Node* shelfShower = grid_ ? grid_->getChildByName("shower") : nullptr;
    setShown(shelfShower, false);
    if (faceSoap_)
        faceSoap_->runAction(act::fadeTo(3.0, 0));
    // Fills the face drops to 255 over the same 3 seconds as the wait below, which gives the face
    // towel its starting point.
    if (faceDrop_)
        faceDrop_->runAction(act::fadeTo(3.0, 255));
    runSequence({
        {3.0,
         [this, shelfShower] {
             stopAllEffect();
             setShown(shelfShower, true);
             girl2Timeline_->play("breathing", true);
             reward();
             faceTowelOpen_ = true;
             part2Timeline_->play("towel2Ani", true);
         }},
    });
}

void GamePlayScene1st::tapPaste()
{
    pasteOpen_ = false;
    part2Timeline_->play("toothBrushW", false);
    playEffect("sounds/scene1/tooth paste apply.mp3");
    // The brush opens only after 2.67 seconds, together with the loop that points at it.
    runSequence({
        {2.67,
         [this] {
             reward();
             brushOpen_ = true;
             part2Timeline_->play("toothBrushGirlHand", true);
         }},
    });
}

void GamePlayScene1st::tapBrush()
{
    brushOpen_ = false;
    girl2Timeline_->play("toothBrush", true);
    if (handP_)
        handP_->setOpacity(0);
    playEffect("sounds/scene1/Brush clean.mp3", true);
    // Brings the paste up to full over the 4 seconds of brushing; it stays on the face until
    // tapGlass fades it out.
    if (paste_)
        paste_->runAction(act::fadeTo(4.0, 255));
    setShown(toothBrush_, false);
    // Brushing ends at 4 seconds and the glass comes in; it can be tapped a second later, at 5.
    runSequence({
        {4.0,
         [this] {
             stopAllEffect();
             girl2Timeline_->play("breathing", true);
             reward();
             part2Timeline_->play("glassCome", false);
         }},
        {1.0,
         [this] {
             glassOpen_ = true;
             part2Timeline_->play("glassAni", true);
         }},
    });
}

void GamePlayScene1st::tapGlass()
{
    glassOpen_ = false;
    part2Timeline_->play("glassW", false);
    playEffect("sounds/drink_juice.mp3", true);
    // The entries fall at 0.5, 2.25, 2.65 and 5.95 seconds. The paste fade begins at 0.5 and lasts
    // 1.75, so it ends just as the drinking sound is stopped at 2.25.
    runSequence({
        {0.5,
         [this] {
             if (paste_)
                 paste_->runAction(act::fadeTo(1.75, 0));
         }},
        {1.75,
         [this] {
             stopAllEffect();
             girl2Timeline_->play("qule", false);
         }},
        {0.4, [this] { playEffect("sounds/scene1/Gargle.mp3"); }},
        {3.3, [this] { finish(); }},
    });
}

void GamePlayScene1st::finish()
{
    // Stopped first, because handOverToPopup starts sounds of its own that must not be cut off.
    stopAllEffect();
    girl2Timeline_->play("breathing", true);
    // Only the burst, without the completion sound that reward() would add to the popup's sounds.
    explosion()->resetSystem();
    handOverToPopup();
}

// --- rubbing steps ------------------------------------------------------------------------------

bool& GamePlayScene1st::open(Rub step)
{
    // Returns the flag itself, so callers can set it as well as read it; any value not named here
    // falls to the face towel.
    switch (step) {
    case ArmSoap:
        return armSoapOpen_;
    case ArmTowel:
        return armTowelOpen_;
    case FaceSoap:
        return faceSoapOpen_;
    default:
        return faceTowelOpen_;
    }
}

bool& GamePlayScene1st::dragging(Rub step)
{
    switch (step) {
    case ArmSoap:
        return armSoapDragging_;
    case ArmTowel:
        return armTowelDragging_;
    case FaceSoap:
        return faceSoapDragging_;
    default:
        return faceTowelDragging_;
    }
}

void GamePlayScene1st::pickUp(Rub step, Vec2 point)
{
    RubNodes& nodes = rub_[step];
    // The hit is tested on the item, not on the shelf picture that stands for it while it is put
    // away.
    if (!open(step) || !touches(nodes.item, point))
        return;
    dragging(step) = true;
    for (Node* pointer : nodes.pointers)
        setShown(pointer, true);
    // Trades the shelf picture for the item; putBackOnShelf trades them back.
    setShown(nodes.shelf, false);
    setShown(nodes.item, true);
    takeUp(nodes.item, kSelection);
}

// Carries the item along and changes the opacity of each zone it overlaps by one. A face step can
// complete inside the loop; an arm step is judged after it, once both zones have had their change.
void GamePlayScene1st::rubMove(Rub step, Vec2 point)
{
    const RubStepDef& def = kRubStepDefs[step];
    RubNodes& nodes = rub_[step];
    nodes.item->setPosition(point);
    for (int z = 0; z < nodes.zoneCount; ++z) {
        const RubZoneNodes& zone = nodes.zones[z];
        if (!zone.progress || !overlaps(nodes.item, zone.zone))
            continue;
        // One counter serves both zones, so a move across two of them counts twice. It starts
        // again from 0 when the item is let go or the step ends, so a new drag needs 30 overlaps
        // before its first sound.
        if (++rubCount_ % kRubSoundEvery == 0)
            playEffect(def.sound);
        if (def.face) {
            // Tested before the change, so one extra move is needed: face soap is raised to 250,
            // and the next overlapping move completes the step. The return matters, since complete
            // has already ended the drag.
            if (passed(zone.progress, def.doneLimit, def.change)) {
                complete(step);
                return;
            }
            zone.progress->setOpacity(zone.progress->getOpacity() + def.change);
        } else if (passed(zone.progress, def.pointerLimit, def.change)) {
            // A zone past its pointer limit is no longer changed, so soap halts at 250 and drops
            // at 10, and opacity cannot run out of its range while the other arm is being rubbed.
            setShown(zone.pointer, false);
        } else {
            zone.progress->setOpacity(zone.progress->getOpacity() + def.change);
        }
    }
    if (def.face || nodes.zoneCount == 0)
        return;
    // Both arms have to be past doneLimit after the same move. A zone without a progress node
    // counts as not done.
    for (int z = 0; z < nodes.zoneCount; ++z)
        if (!nodes.zones[z].progress || !passed(nodes.zones[z].progress, def.doneLimit, def.change))
            return;
    complete(step);
}

// Ends the drag but leaves the step open and the zones' opacity as it is, so the child can take
// the item up again and go on from there.
void GamePlayScene1st::letGo(Rub step)
{
    RubNodes& nodes = rub_[step];
    rubCount_ = 0;
    dragging(step) = false;
    // The callback runs when the item is due home. The dragging flag is already false, so
    // putBackOnShelf does its work unless a new pickUp has set it again.
    sendHome(nodes.item, kRubStepDefs[step].home, kHomeSeconds, [this, step] { putBackOnShelf(step); });
    playEffect(kCommonPick);
    for (Node* pointer : nodes.pointers)
        setShown(pointer, false);
}

void GamePlayScene1st::putBackOnShelf(Rub step)
{
    // Picked up again before it got home: it stays in the hand.
    if (dragging(step))
        return;
    // Reached both from an item let go and from a finished step; either way the shelf picture
    // returns only when the item is out of sight.
    setShown(rub_[step].item, false);
    setShown(rub_[step].shelf, true);
}

// Closes a finished rub and starts the item home. It does not touch the shelf: each completing
// method schedules putBackOnShelf itself after the same kHomeSeconds, so the swap falls at the end
// of the move.
void GamePlayScene1st::endRub(Rub step)
{
    RubNodes& nodes = rub_[step];
    rubCount_ = 0;
    open(step) = false;
    dragging(step) = false;
    for (Node* pointer : nodes.pointers)
        setShown(pointer, false);
    nodes.item->runAction(act::moveTo(kHomeSeconds, kRubStepDefs[step].home));
}

// Sends a finished rub to its own ending, because what follows differs from step to step; the
// shared clean-up is in endRub.
void GamePlayScene1st::complete(Rub step)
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

void GamePlayScene1st::completeArmSoap()
{
    // First, so that it silences the rubbing but not the voice and reward sounds started below.
    stopAllEffect();
    girl2Timeline_->play("ani0", false);
    playEffect(kApplySoap);
    endRub(ArmSoap);
    reward();
    // The soap is back on its shelf at 0.5 seconds and the tap opens at 2, so the next step waits
    // for this one's ending to play out.
    runSequence({
        {kHomeSeconds, [this] { putBackOnShelf(ArmSoap); }},
        {1.5,
         [this] {
             girl2Timeline_->play("breathing", true);
             part2Timeline_->play("nullAni", true);
             tapOpen_ = true;
         }},
    });
}

void GamePlayScene1st::completeArmTowel()
{
    stopAllEffect();
    playEffect(kApplyTowel);
    endRub(ArmTowel);
    reward();
    girl2Timeline_->play("ani1", false);
    girl2Timeline_->play("breathing", true);
    // Only tidies up after this step: the towel goes back at 0.5 seconds, and the breathing loop
    // is started afresh at 2.
    runSequence({
        {kHomeSeconds, [this] { putBackOnShelf(ArmTowel); }},
        {1.5, [this] { girl2Timeline_->play("breathing", true); }},
    });
    part2Timeline_->play("soap2Ani", true);
    // Open at once, not from the sequence as the tap was, so the child can reach for the soap
    // while the towel is still on its way home.
    faceSoapOpen_ = true;
}

void GamePlayScene1st::completeFaceSoap()
{
    stopAllEffect();
    playEffect(kApplySoap);
    endRub(FaceSoap);
    reward();
    girl2Timeline_->play("ani2", false);
    // Puts the soap back at 0.5 seconds and lets ani2 run until breathing takes over at 2.
    runSequence({
        {kHomeSeconds, [this] { putBackOnShelf(FaceSoap); }},
        {1.5, [this] { girl2Timeline_->play("breathing", true); }},
    });
    part2Timeline_->play("shower2Ani", true);
    // As with the face soap, the next step is open immediately and does not wait for the sequence
    // above.
    showerOpen_ = true;
}

void GamePlayScene1st::completeFaceTowel()
{
    stopAllEffect();
    playEffect(kApplyTowel);
    endRub(FaceTowel);
    reward();
    girl2Timeline_->play("ani0", false);
    // The entries run at 0.5, 1.5 and 2 seconds. The toothbrush set starts to come in when the
    // towel is put back, and the tube can be tapped a second later, half a second before the girl
    // returns to breathing.
    runSequence({
        {kHomeSeconds,
         [this] {
             putBackOnShelf(FaceTowel);
             playEffect(kPopUpOpen);
             part2Timeline_->play("toothBrushCome", false);
         }},
        {1.0,
         [this] {
             pasteOpen_ = true;
             part2Timeline_->play("toothBrushAni", true);
         }},
        {0.5, [this] { girl2Timeline_->play("breathing", true); }},
    });
}
