/*
 * Plays a table of eight step rows, each giving a gesture, the nodes it touches, a hint and the
 * beats that follow. Control passes through those beats: a row's last one offers the next step,
 * and the bed row ends in finish() instead. initActivity() loads the node files, registers parts
 * and timelines in the order of their enums, then hands over the table with steps_. Once the
 * screen transition is done, the entry beats open the first step. Rows name nodes by plain strings
 * under a part, so a renamed node has to be renamed here too.
 */
#include "game/activities/bedtime/BedtimeActivity.h"

#include "game/activities/ActivityNodes.h"
#include "game/activities/TimelinePlay.h"
#include "game/common/Sounds.h"
#include "game/factory/ScreenFactory.h"

using namespace engine;
using namespace beat;
using Step = BedtimeActivity::Step;
using Part = BedtimeActivity::Part;
using Tl = BedtimeActivity::Timelines;

namespace {

// Her clothes, under "girl"; in the bath, under "girl2".
const NodeName kUpperDress{Part::Girl, "mainBone/upperDress"};
const NodeName kUpperSwim{Part::Girl, "mainBone/uperDressBone/uperDress1"};
const NodeName kLowerDress{Part::Girl, "mainBone/lowerDress"};
const NodeName kLowerSwim{Part::Girl, "mainBone/lowerDressBone/lowerDress1"};
// Faded in to 255 by the shampoo and back to 0 by the shower, together with both foams.
const NodeName kHairShampoo{Part::BathGirl, "mainBone/faceBone/rightHairBone/shampoo"};
const NodeName kFaceFoam{Part::BathGirl, "mainBone/faceBone/faceShoap"};
const NodeName kBodyFoam{Part::BathGirl, "mainBone/waterBone/bodySoap"};
// The shower brings the drops up to 255 and the towel wears them down from there, so the towel row
// relies on the shower having run.
const NodeName kWaterDrops{Part::BathGirl, "mainBone/waterBone/waterDrop"};
// One zone serves both rubs, soap and towel; what a rub changes is named separately, as its
// progress node.
const NodeName kFace{Part::Bath, "faceRect"};
const NodeName kShampoo{Part::Bath, "tool1"};
const NodeName kShower{Part::Bath, "tool2"};

// The fades and the wait behind them share this length, so the looping sound stops just as the
// fades end. Give them different lengths and the sound or the next offer falls out of step with
// the picture.
constexpr double kWashing = 6.67; // the shampoo and the shower
constexpr double kBeat = 0.25;    // between a touch and what it starts

NodeName bedroom(const char* name)
{
    return {Part::Bedroom, name};
}

// Something picked up from where it rests: the resting copy hides while the held one follows the
// finger, and comes back when it is home.
StepRow carried(Gesture gesture, Part part, const char* rest, const char* held, Vec2 home, Hint hint)
{
    // The resting copy is both what the finger grabs and what hides, while the held copy does the
    // moving. Both are looked up in the same part.
    return {.gesture = gesture,
            .item = {part, held},
            .grab = {part, rest},
            .rest = {part, rest},
            .home = home,
            .pickUpSound = sounds::popUpOpen,
            .releaseSound = sounds::popUpClose,
            .hint = hint};
}
// Here the nodes lie under the root. The bath has its own "tool0" and "tool0W", so the same
// strings mean other nodes in a rubbed() row: the part decides.
StepRow clothes(const char* rest, const char* held, const char* drop, Vec2 home, Hint hint, Beats beats)
{
    StepRow row = carried(Gesture::Drag, Part::Root, rest, held, home, hint);
    row.target = {Part::Root, drop};
    row.beats = std::move(beats);
    // Put in front of the row's own beats, the praise comes before their first wait, and a row
    // lists just what is particular to it.
    row.beats.insert(row.beats.begin(), praise(PraiseSet::Dressing));
    return row;
}
// No drop target is set, since a rub is finished by its progress reaching the limit. The row's
// beats wait kHomeSeconds, time for the held copy to ease home, before they swap it for the
// resting one.
StepRow rubbed(const char* rest, const char* held, Vec2 home, Hint hint, Rub rub, Beats beats)
{
    StepRow row = carried(Gesture::Rub, Part::Bath, rest, held, home, hint);
    row.rub = rub;
    row.beats = std::move(beats);
    return row;
}

// Rows carry no Step of their own, so their order has to be that of the enum: the third row is the
// soap, Step::Soap. A part is brought in by the row before the one that needs it. After the
// swimsuit bottoms the waits run 0.25 + 0.5 + 1.0 + 0.25 + 1.0, so the soap is offered 3 s after
// the drop, with the bath already in place. The node constants must stay above the table, as
// objects at this level are initialised in the order they are written.
const std::vector<StepRow> kSteps = {
    clothes("tool0", "tool0W", "dessRect1", {54.12f, 688.77f},
            {.timeline = Tl::Main, .loop = "tool0Ani", .indicator = "ani1"},
            {wait(kBeat), hide({Part::Root, "tool0W"}), hide(kUpperDress), show(kUpperSwim), reward(),
             wait(0.5), offer(Step::LowerClothes)}),
    clothes("tool1", "tool1W", "dessRect2", {57.44f, 548.12f},
            {.timeline = Tl::Main, .loop = "tool1Ani", .indicator = "ani2"},
            {wait(kBeat), hide({Part::Root, "tool1W"}), hide(kLowerDress), show(kLowerSwim), reward(),
             wait(0.5), play(Tl::Main, "girlOut"), sound(sounds::popUpClose), wait(1.0),
             show({Part::Root, "part2"}), wait(kBeat), play(Tl::BathTimeline, "gridCome"),
             sound(sounds::popUpOpen), wait(1.0), offer(Step::Soap)}),
    // Soap foam builds up one step a stroke until past 249, on her body as on her face.
    rubbed("tool0", "tool0W", {53.95f, 776.96f},
           {.timeline = Tl::BathTimeline, .loop = "tool0Ani", .pauses = true, .indicator = "ani3"},
           {.areas = {{{.zone = kFace, .progress = kFaceFoam}}},
            .alongside = kBodyFoam,
            .change = +1,
            .limit = 249,
            .sound = "sounds/scene7/rubbing_soap.mp3",
            .every = 30},
           {stopSounds(), sound("sounds/expression/awesome.mp3"), reward(),
            wait(BedtimeActivity::kHomeSeconds), hide({Part::Bath, "tool0W"}), show({Part::Bath, "tool0"}),
            offer(Step::Shampoo)}),
    {.target = kShampoo,
     .hint = {.timeline = Tl::BathTimeline, .loop = "tool1Ani"},
     .beats = {sound(sounds::popUpOpen), hide(kShampoo), wait(kBeat), play(Tl::BathTimeline, "tool1W"),
               loopSound("sounds/scene7/shampoo drop.mp3"), fadeTo(kHairShampoo, kWashing, 255),
               wait(kWashing), stopSounds(), show(kShampoo), offer(Step::Shower)}},
    {.target = kShower,
     .hint = {.timeline = Tl::BathTimeline, .loop = "tool2Ani"},
     .beats = {hide(kShower), wait(kBeat), play(Tl::BathTimeline, "tool2W"),
               loopSound("sounds/scene7/shower.mp3"), fadeTo(kHairShampoo, kWashing, 0),
               fadeTo(kFaceFoam, kWashing, 0), fadeTo(kBodyFoam, kWashing, 0),
               fadeTo(kWaterDrops, kWashing, 255), wait(kWashing), stopSounds(), show(kShower),
               offer(Step::Towel)}},
    // The towel dries the drops down to 10.
    rubbed("tool3", "tool4W", {73.24f, 462.11f},
           {.timeline = Tl::BathTimeline, .loop = "tool3Ani", .pauses = true, .indicator = "ani4"},
           {.areas = {{{.zone = kFace, .progress = kWaterDrops}}},
            .change = -1,
            .limit = 10,
            .sound = "sounds/scene7/towel.mp3",
            .every = 10},
           {stopSounds(), sound("sounds/expression/impressive.mp3"), reward(),
            wait(BedtimeActivity::kHomeSeconds), hide({Part::Bath, "tool4W"}), show({Part::Bath, "tool3"}),
            wait(0.5), show({Part::Root, "part3"}), loop(Tl::Cotton1, "ctmove"), loop(Tl::Cotton2, "ctMove2"),
            wait(kBeat), play(Tl::BedroomTimeline, "girlCome"), sound(sounds::popUpOpen), wait(1.0),
            offer(Step::Girl)}),
    {.target = bedroom("girlRect"),
     .hint = {.indicator = "ani5"},
     .beats = {sound(sounds::popUpOpen), wait(kBeat), play(Tl::BedroomTimeline, "girlMove"),
               show(bedroom("sho")), wait(0.67), hide(bedroom("girl3")), show(bedroom("girl4")),
               loop(Tl::SleepTimeline, "breathing"), wait(kBeat), offer(Step::Bed)}},
    {.target = bedroom("bedRect"),
     .hint = {.indicator = "ani6"},
     .beats = {sound(sounds::popUpOpen), wait(kBeat), loop(Tl::SleepTimeline, "close"),
               show(bedroom("lamp2")), show(bedroom("lamp3")), show(bedroom("bedSheet")),
               hide(bedroom("bedSheet0")), loopSound("scene7/sleeping.mp3"), wait(2.0), show(bedroom("dark")),
               wait(2.0), finish()}},
};

// The first hint: the hand, then the timeline's.
const Beats kEntry = {wait(1.0),        play(Tl::Main, "girdCome"), sound(sounds::popUpOpen), wait(1.0),
                      indicate("ani1"), loop(Tl::Main, "tool0Ani"), open(Step::UpperClothes)};

} // namespace

RefPtr<Scene> BedtimeActivity::createScene()
{
    return makeScene<BedtimeActivity>();
}

// The ending given here belongs to the finish() beat of the last row; the breakfast and dressing
// activities pass LevelEnd in its place.
BedtimeActivity::BedtimeActivity() : ActivityFrame("scene7th.csb", 7, Ending::GameEnd) {}

// Nested nodes need their parents first: the girls of the bath and bedroom, and the two cottons,
// are looked up under part nodes fetched just before them.
void BedtimeActivity::initActivity()
{
    Node* root = rootNode();
    girl_.setUp(root, "girl", "scene7girl1.csb");
    Node* bath = childOrStandIn(root, "part2");
    Timeline* bathTimeline = runTimeline(bath, "scene7thPart2.csb");
    bathGirl_.setUp(bath, "girl2", "scene7girl2.csb");
    Node* bedroom = childOrStandIn(root, "part3");
    // From the local "bedroom" above on, the helper function of that name is hidden for the rest
    // of this method.
    Timeline* bedroomTimeline = runTimeline(bedroom, "scene7thPart3.csb");
    bedGirl_.setUp(bedroom, "girl3", "scene7girl3.csb");
    sleepGirl_.setUp(bedroom, "girl4", "scene7girl4.csb");
    Timeline* cotton1 = runTimeline(childOrStandIn(bedroom, "cottonW1"), "cotton1.csb");
    Timeline* cotton2 = runTimeline(childOrStandIn(bedroom, "cottonW2"), "cotton2.csb");
    useIndicator(root, "Indication", "7thSceneIndication.csb");
    // The position in this list is the value of Part, so a new part goes in at the same place in
    // both. The two bedroom girls are not listed; rows reach them as "girl3" and "girl4" of the
    // bedroom.
    useParts({root, bath, bedroom, girl_.node(), bathGirl_.node()});
    // Ordered as Timelines, which does not run parallel to Part: the girl is part 3 but timeline
    // 5. Beats need the timeline value, never the part.
    useTimelines({mainTimeline(), bathTimeline, bedroomTimeline, cotton1, cotton2, girl_.timeline(),
                  sleepGirl_.timeline()});
    addSteps(kSteps, steps_);
}

// The girl comes in at once and the entry beats follow on the same main timeline a second later;
// the first step opens after 2 s. Those beats spell out the hint of the first row, "ani1" and
// "tool0Ani", so a change to one has to be made in the other.
void BedtimeActivity::onEnterTransitionDidFinish()
{
    ActivityFrame::onEnterTransitionDidFinish();
    once(mainTimeline(), "girlCome");
    playEffect(sounds::popUpOpen);
    runBeats(kEntry);
}
