/*
 * Plays the toilet and then the washbasin from a table: each row of kSteps holds one step's
 * gesture, nodes, hint and timed beats, and the frame plays them. initActivity gives the frame the
 * screen's parts and timelines, which the rows address by number, and then the rows. Once the
 * transition is over, kEntry offers the first step; from there each row's beats open the next, and
 * the last row's end in finish(). The opacity of foam, drops and toothpaste is the state one step
 * leaves for a later one.
 */
#include "game/activities/bathroom/BathroomActivity.h"

#include "game/activities/ActivityNodes.h"
#include "game/activities/TimelinePlay.h"
#include "game/common/Sounds.h"
#include "game/factory/ScreenFactory.h"

using namespace engine;
using namespace beat;
using Step = BathroomActivity::Step;
using Part = BathroomActivity::Part;
using Tl = BathroomActivity::Timelines;

namespace {

// A part of the girl at the washbasin by its bone path, each name a child of the one before.
NodeName bone(const char* path)
{
    // NodeName keeps this pointer and not a copy of the text, so the path must last for the
    // program's life, as the literals below do.
    return {Part::Girl, path};
}
// These names stay above kSteps, which copies them. Objects at namespace scope in one source file
// are initialised in the order they are defined, and a name read before its turn could still be
// empty.
const NodeName kSoap1 = bone("mainBone/leftShoulderBone/leftArmBone/soap1");
const NodeName kHandDrop1 = bone("mainBone/leftShoulderBone/leftArmBone/handDrop1");
const NodeName kDirt1 = bone("mainBone/leftShoulderBone/leftArmBone/dirt1");
const NodeName kSoap2 = bone("mainBone/rightShoulderBone/rightArmBone/soap2");
const NodeName kHandDrop2 = bone("mainBone/rightShoulderBone/rightArmBone/handDrop2");
const NodeName kDirt2 = bone("mainBone/rightShoulderBone/rightArmBone/dirt2");
const NodeName kFaceSoap = bone("mainBone/faceBone/faceSoap");
const NodeName kFaceDrop = bone("mainBone/faceBone/faceDrop");
const NodeName kPaste = bone("mainBone/faceBone/paste");
const NodeName kParticle1 = bone("nullBone/Particle1");
const NodeName kParticle2 = bone("nullBone/Particle2");

const char* const kShower = "sounds/scene1/shower.mp3";
const char* const kApplySoap = "sounds/scene1/mood on_Apply_Soap.mp3";
const char* const kApplyTowel = "sounds/scene1/mood on_Apply_Towel.mp3";
const char* const kRubbingSoap = "sounds/scene1/rubbing_soap.mp3";
const char* const kRubbingTowel = "sounds/scene1/towel.mp3";

NodeName basin(const char* name)
{
    return {Part::Washbasin, name};
}
const NodeName kHandPointer = basin("handP");
const NodeName kSoap = basin("soapW");
const NodeName kTowel = basin("towelW");
// Soap and towel are two nodes each: the copy on the shelf and the one at the washbasin that
// follows the finger. The rows' beats swap them back once the item has had time to ease home.
const NodeName kShelfSoap{Part::Shelf, "soap"};
const NodeName kShelfTowel{Part::Shelf, "towel"};
const Vec2 kSoapHome{51.85f, 715.51f};
const Vec2 kTowelHome{76.2f, 472.94f};
// Every 30th overlapping move plays the rubbing sound.
constexpr int kRubSoundEvery = 30;

// Girl2 is the girl at the washbasin; the first row passes Girl1 for the one at the toilet.
Do breathe(int girl = Tl::Girl2)
{
    return loop(girl, "breathing");
}
StepRow tap(Part part, const char* target, int hintTimeline, const char* hint, Beats beats)
{
    // The gesture is left at its default, Gesture::Tap.
    return {.target = {part, target},
            .hint = {.timeline = hintTimeline, .loop = hint},
            .beats = std::move(beats)};
}

// The soap or the towel, taken off the shelf and rubbed over the girl: both arms (each to its own
// limit, its pointer going once it is nearly there), or her face. Back on the shelf once home.
StepRow rubbed(NodeName item, NodeName shelf, Vec2 home, const char* hint, Rub rub, Beats beats)
{
    // A pointerLimit below 0 means one area, so the face rows show handPFace while the item is
    // held; the arm rows need no marker, as each arm has its own pointer. No target is set,
    // because the zones come from rub.areas.
    return {.gesture = Gesture::Rub,
            .item = item,
            .rest = shelf,
            .marker = rub.pointerLimit < 0 ? basin("handPFace") : NodeName{},
            .home = home,
            .pickUpSound = sounds::selection,
            .releaseSound = sounds::commonPick,
            .restsWhenDone = true,
            .hint = {.timeline = Tl::WashbasinTimeline, .loop = hint},
            .rub = rub,
            .beats = std::move(beats)};
}
// Mind the order of the two limits: each arm stops at pointerLimit, and the step is done when both
// are past the easier doneLimit. For the soap (249, 240) one arm may stand at 250 while the other
// ends the step at 241. Swapped, both arms would stop at 241 and never get past 249, so the step
// could not end.
Rub arms(NodeName progress1, NodeName progress2, int change, int pointerLimit, int doneLimit,
         const char* sound)
{
    return {.areas = {{{basin("rect1"), progress1, basin("handP1")},
                       {basin("rect2"), progress2, basin("handP2")}}},
            .change = change,
            .limit = doneLimit,
            .pointerLimit = pointerLimit,
            .sound = sound,
            .every = kRubSoundEvery};
}
Rub face(NodeName progress, int change, int limit, const char* sound)
{
    // pointerLimit stays at -1, which marks the rub as having one area; the second area stays
    // empty.
    return {.areas = {{{basin("rectFace"), progress}}},
            .change = change,
            .limit = limit,
            .sound = sound,
            .every = kRubSoundEvery};
}

// A row carries no Step value, so its place in the table ties it to the step the beats offer.
// fadeTo does not delay what follows; the wait of equal length does. So the tap row brings the
// hand drops to 255 in 2 seconds before it offers the towel, which then needs 236 counted moves on
// each arm to get from 255 to 19. The soap row uses open() for Step::Tap because the beat before
// it already loops that step's hint.
const std::vector<StepRow> kSteps = {
    tap(Part::Toilet, "rect", Tl::Main, "indi0",
        {play(Tl::Main, "girlSitOnCumond"), sound(sounds::selection), wait(1.0),
         sound("sounds/scene1/mood on_Bath_Touch.mp3"), sound("sounds/scene1/PottyView_Potty_Pressure.mp3"),
         play(Tl::Girl1, "ani3"), wait(3.0), sound("sounds/scene1/mood on smell.mp3"), reward(),
         play(Tl::Main, "girlBck"), wait(1.0), breathe(Tl::Girl1), offer(Step::Flush)}),
    tap(Part::Toilet, "cumondButton", Tl::Main, "indi1",
        {play(Tl::Main, "flashW"), sound("sounds/scene1/toilet flush out.mp3"), wait(1.0),
         sound("sounds/scene1/mood on_Water.mp3"),
         play(Tl::Main, "flashW"), // the flush once more, from its start
         wait(3.0), play(Tl::Girl2, "ani1"), reward(), sound(sounds::popUpClose),
         play(Tl::Main, "2ndPartCome"), wait(1.0), breathe(), sound(sounds::popUpOpen),
         play(Tl::WashbasinTimeline, "btnCome"), wait(1.0), offer(Step::ArmSoap)}),
    // Soap foam builds up to 249 on each arm (past 240 on both ends the step).
    rubbed(kSoap, kShelfSoap, kSoapHome, "soapAni", arms(kSoap1, kSoap2, +1, 249, 240, kRubbingSoap),
           {stopSounds(), play(Tl::Girl2, "ani0"), sound(kApplySoap), reward(),
            wait(BathroomActivity::kHomeSeconds), hide(kSoap), show(kShelfSoap), wait(1.5), breathe(),
            loop(Tl::WashbasinTimeline, "nullAni"), open(Step::Tap)}),
    tap(Part::Washbasin, "rect3", Tl::WashbasinTimeline, "nullAni",
        {hide(kHandPointer),
         pause(Tl::WashbasinTimeline),
         play(Tl::Girl2, "handWash"),
         show(kParticle1),
         show(kParticle2),
         fadeTo(kSoap1, 2.0, 0),
         fadeTo(kSoap2, 2.0, 0),
         fadeTo(kDirt1, 2.0, 0),
         fadeTo(kDirt2, 2.0, 0),
         fadeTo(kHandDrop1, 2.0, 255),
         fadeTo(kHandDrop2, 2.0, 255),
         loopSound(kShower),
         sound("sounds/scene1/mood on_Happy.mp3"),
         wait(2.0),
         play(Tl::Girl2, "ani1"),
         stopSounds(),
         breathe(), // replaces the nod at once
         hide(kParticle1),
         hide(kParticle2),
         reward(),
         offer(Step::ArmTowel)}),
    // The towel dries each arm's drops down to 10 (19 or less on both ends the step).
    rubbed(kTowel, kShelfTowel, kTowelHome, "towelAni",
           arms(kHandDrop1, kHandDrop2, -1, 10, 19, kRubbingTowel),
           {stopSounds(), sound(kApplyTowel), reward(), play(Tl::Girl2, "ani1"), breathe(),
            offer(Step::FaceSoap), wait(BathroomActivity::kHomeSeconds), hide(kTowel), show(kShelfTowel),
            wait(1.5), breathe()}),
    rubbed(kSoap, kShelfSoap, kSoapHome, "soap2Ani", face(kFaceSoap, +1, 249, kRubbingSoap),
           {stopSounds(), sound(kApplySoap), reward(), play(Tl::Girl2, "ani2"), offer(Step::Shower),
            wait(BathroomActivity::kHomeSeconds), hide(kSoap), show(kShelfSoap), wait(1.5), breathe()}),
    tap(Part::Washbasin, "showerRect", Tl::WashbasinTimeline, "shower2Ani",
        {play(Tl::WashbasinTimeline, "shower2W"), loopSound(kShower), hide({Part::Shelf, "shower"}),
         fadeTo(kFaceSoap, 3.0, 0), fadeTo(kFaceDrop, 3.0, 255), wait(3.0), stopSounds(),
         show({Part::Shelf, "shower"}), breathe(), reward(), offer(Step::FaceTowel)}),
    rubbed(kTowel, kShelfTowel, kTowelHome, "towel2Ani", face(kFaceDrop, -1, 20, kRubbingTowel),
           {stopSounds(), sound(kApplyTowel), reward(), play(Tl::Girl2, "ani0"),
            wait(BathroomActivity::kHomeSeconds), hide(kTowel), show(kShelfTowel), sound(sounds::popUpOpen),
            play(Tl::WashbasinTimeline, "toothBrushCome"), wait(1.0), offer(Step::Paste), wait(0.5),
            breathe()}),
    tap(Part::Washbasin, "tube", Tl::WashbasinTimeline, "toothBrushAni",
        {play(Tl::WashbasinTimeline, "toothBrushW"), sound("sounds/scene1/tooth paste apply.mp3"), wait(2.67),
         reward(), offer(Step::Brush)}),
    tap(Part::Washbasin, "toothBrush", Tl::WashbasinTimeline, "toothBrushGirlHand",
        {loop(Tl::Girl2, "toothBrush"), opacity(kHandPointer, 0), loopSound("sounds/scene1/Brush clean.mp3"),
         fadeTo(kPaste, 4.0, 255), hide(basin("toothBrush")), wait(4.0), stopSounds(), breathe(), reward(),
         play(Tl::WashbasinTimeline, "glassCome"), wait(1.0), offer(Step::Glass)}),
    tap(Part::Washbasin, "glass", Tl::WashbasinTimeline, "glassAni",
        {play(Tl::WashbasinTimeline, "glassW"), loopSound("sounds/drink_juice.mp3"), wait(0.5),
         fadeTo(kPaste, 1.75, 0), wait(1.75), stopSounds(), play(Tl::Girl2, "qule"), wait(0.4),
         sound("sounds/scene1/Gargle.mp3"), wait(3.3), stopSounds(), breathe(), burst(), finish()}),
};

// No row offers Step::Toilet, so the chain starts only from here.
const Beats kEntry = {wait(1.0), offer(Step::Toilet)};

// The hand pointers' hint: 7 points right and back, a quarter second each way, for good.
constexpr float kShakeDx = 7, kShakeDy = 0, kShakeSeconds = 0.25f;

} // namespace

RefPtr<Scene> BathroomActivity::createScene()
{
    return makeScene<BathroomActivity>();
}

BathroomActivity::BathroomActivity() : ActivityFrame("scene1Part1.csb", 1, Ending::LevelEnd) {}

void BathroomActivity::initActivity()
{
    Node* toilet = rootNode();
    // Taken first, because the shelf grid and the second girl are looked up as its children.
    washbasin_ = childOrStandIn(toilet, "2ndPart");
    Timeline* washbasinTimeline = runTimeline(washbasin_, "scene1Part2.csb");
    girl1_.setUp(toilet, "girl", "scene1Part1girl.csb");
    girl2_.setUp(washbasin_, "girl", "scene1Part2girl.csb");
    // The position in this list is the number a NodeName's part stands for, so it must agree with
    // Part: the root, the washbasin, the shelf grid, the girl at the washbasin. The first girl is
    // not among them, as the rows reach her only through her timeline.
    useParts({toilet, washbasin_, childOrStandIn(washbasin_, "grid"), girl2_.node()});
    // Likewise in the order of Timelines: the main one, the washbasin's, then the two girls'. A
    // wrong order would play animation names on a timeline of another node file.
    useTimelines({mainTimeline(), washbasinTimeline, girl1_.timeline(), girl2_.timeline()});
    // The rows refer to parts and timelines by number, so both lists are set before the rows go
    // in.
    addSteps(kSteps, steps_);
}

void BathroomActivity::onEnterTransitionDidFinish()
{
    ActivityFrame::onEnterTransitionDidFinish();
    // handP1 and handP2 belong to the arm areas and handPFace is the face rows' marker. The
    // shaking is started once here, so a step has only to show or hide its pointer.
    for (const char* pointer : {"handP1", "handP2", "handPFace"})
        shakeNode(washbasin_->getChildByName(pointer), kShakeDx, kShakeDy, kShakeSeconds);
    playEffect(sounds::popUpOpen);
    once(mainTimeline(), "girlCome");
    // The first step opens one second from now, after the girl's entrance has started.
    runBeats(kEntry);
}
