/*
 * Runs breakfast as a table of taps in which each row's beats play the animation, give the reward
 * and offer the next step, until the last one calls finish(). Small builders cut the rows down to
 * what differs: tap() for a plain one, fruit() for the blender's fruits and eating() for the
 * table. Part does double duty, naming both a node and the timeline that moves it, so
 * initActivity() has to register nodes and timelines in the same order. Close-ups are swapped by
 * beats on the main timeline, whichever part was tapped.
 */
#include "game/activities/breakfast/BreakfastActivity.h"

#include "game/activities/ActivityNodes.h"
#include "game/activities/TimelinePlay.h"
#include "game/common/Sounds.h"
#include "game/factory/ScreenFactory.h"

using namespace engine;
using namespace beat;

namespace {

using Step = BreakfastActivity::Step;
using Part = BreakfastActivity::Part;

// Shared by both jam steps, which wait different times for it: 3.5 s on the first slice and 2.67 s
// on the second, after their own knife animations.
constexpr const char* kSpread = "sounds/scene3/apply butter or jam on slice.mp3";
constexpr const char* kPour = "sounds/scene3/liquid  pour.mp3"; // two spaces, as the file is named
constexpr const char* kPlatePut = "sounds/scene3/plate put 2.mp3";
constexpr const char* kDrink = "sounds/scene3/drink juice.mp3";
constexpr const char* kOpen = sounds::popUpOpen;

// Passing a part as a timeline number works because both lists in initActivity() follow the enum:
// Part::Stove is 1, and the stove's timeline is the second one registered.
Hint hint(Part part, const char* animation)
{
    return {.timeline = part, .loop = animation};
}

// The target and its hint share one part, while the beats may play on others. No gesture is set,
// so the row keeps the default one, and no sound is added: each row brings its own.
StepRow tap(Part part, const char* target, const char* hintAnimation, Beats beats)
{
    return {.target = {part, target}, .hint = hint(part, hintAnimation), .beats = std::move(beats)};
}

// A fruit into the blender: its praise a second later, then the next one.
StepRow fruit(int k, const char* praise, Step next)
{
    const std::string n = std::to_string(k);
    // Fixed literals, not strings put together here, because the rows outlive this call and the
    // pointers have to stay good when the beats run. The index is not checked, so k must be 0 to
    // 7, and a ninth fruit needs an entry in all three arrays.
    static const char* const names[] = {"fruit0", "fruit1", "fruit2", "fruit3",
                                        "fruit4", "fruit5", "fruit6", "fruit7"};
    static const char* const taps[] = {"w0", "w1", "w2", "w3", "w4", "w5", "w6", "w7"};
    static const char* const hints[] = {"ani0", "ani1", "ani2", "ani3", "ani4", "ani5", "ani6", "ani7"};
    // With k = 3 this is a tap on "fruit3", hinted by "ani3", that plays "w3" and a second later
    // praises and offers Step::Fruit4. There is no wait after the praise, so the next fruit can be
    // tapped while it is still heard.
    return tap(
        Part::Blender, names[k], hints[k],
        {play(Part::Blender, taps[k]), sound(kPlatePut), wait(1.0), sound(praise), reward(), offer(next)});
}

// At the table the girl eats or drinks one thing after another; the last hands over to the popup.
StepRow eating(const char* target, const char* hintAnimation, const char* tapAnimation, const char* noise,
               bool loopedNoise, double reactAfter, const char* reaction, double nextAfter, Beats next)
{
    // reactAfter is how long she chews or drinks before reacting. For the juice that is 2.33 s of
    // looping noise, then "ani0", then 2 s more before she breathes again and the egg is offered,
    // 4.33 s in all.
    Beats beats = {play(Part::Main, tapAnimation), play(Part::Girl, "eating"),
                   loopedNoise ? loopSound(noise) : sound(noise), wait(reactAfter)};
    // A looped noise goes on until it is stopped, so the stop belongs after the wait and before
    // the reaction. A one-shot noise ends by itself.
    if (loopedNoise)
        beats.push_back(stopSounds());
    append(beats, {play(Part::Girl, reaction), reward(), wait(nextAfter), loop(Part::Girl, "breathing")});
    // The caller's beats come last, when she is back to breathing. That lets the final row pass
    // finish() where the others pass an offer.
    append(beats, next);
    return tap(Part::Main, target, hintAnimation, std::move(beats));
}

// Shown by the burner step; no later row hides it, so it burns for as long as the stove is in
// view.
const NodeName kFire{Part::Stove, "ParticleFire"};
const NodeName kStoveHand{Part::Stove, "handP"};
// Red and green are two nodes, not one changing colour, so each switch has to hide one and show
// the other.
const NodeName kButtonRed{Part::Blender, "jugMotor/btnRed"};
const NodeName kButtonGreen{Part::Blender, "jugMotor/btnGreen"};

// Rows carry no Step, so the 26 of them must stand in enum order: the first fruit is row 10,
// counted from 0, as Step::Fruit0 is 10. Several targets come back, such as "breadRect", "knife",
// "spoon" and "jugMotor"; that works because one step is open at a time, and it would fail if two
// rows on the same node were offered together. A row that ends a close-up also brings in the next:
// the salt waits 1.5 s, then 1 s for the stove to leave and 1 s for the blender to come.
const std::vector<StepRow> kSteps = {
    tap(Part::Main, "breadRect", "bread1Indi",
        {play(Part::Main, "bread1InPlate"), sound("sounds/speaking/0.mp3"), wait(1.0), reward(),
         play(Part::Main, "knife1Come"), wait(1.0), offer(Step::Jam1)}),
    tap(Part::Main, "knife", "knife1Ani",
        {play(Part::Main, "knifeW1"), sound(kSpread), wait(3.5), sound("sounds/speaking/2.mp3"), reward(),
         offer(Step::Slice2)}),
    tap(Part::Main, "breadRect", "bread2Indi",
        {play(Part::Main, "bread2InPlate"), sound("sounds/speaking/1.mp3"), wait(1.0), reward(),
         offer(Step::Jam2)}),
    tap(Part::Main, "knife", "knife2Ani",
        {play(Part::Main, "knifeW2"), sound(kSpread), wait(2.67), sound("sounds/speaking/3.mp3"), reward(),
         play(Part::Main, "breadZoomBack"), wait(1.0), sound(kOpen), play(Part::Main, "part2Come"), wait(1.0),
         offer(Step::Oil)}),
    tap(Part::Stove, "oilBottle", "oilAni",
        {play(Part::Stove, "oilW"), loopSound(kPour), wait(2.0), stopSounds(), reward(),
         offer(Step::Burner)}),
    // The flame shows and the stove's hand goes until the egg comes.
    tap(Part::Stove, "btn1", "burnerOnIndi",
        {show(kFire), opacity(kStoveHand, 0), sound("sounds/scene3/turn on the burner.mp3"), wait(2.0),
         reward(), play(Part::Stove, "eggCome"), sound(kOpen), wait(1.0), opacity(kStoveHand, 255),
         offer(Step::Egg)}),
    tap(Part::Stove, "egg", "eggAni",
        {play(Part::Stove, "eggW"), sound("sounds/scene3/egg cracking.mp3"), wait(2.0), stopSounds(),
         reward(), sound(kOpen), play(Part::Stove, "spoonCome"), wait(1.0), offer(Step::Fry)}),
    tap(Part::Stove, "spoon", "spoonAni",
        {play(Part::Stove, "spoonW"), sound("sounds/scene3/frying egg.mp3"), wait(2.0), reward(),
         play(Part::Stove, "plateCome"), sound(kOpen), wait(1.0), offer(Step::EggToPlate)}),
    tap(Part::Stove, "spoon", "eggInPlateAni",
        {play(Part::Stove, "eggInPlateW"), sound(kPlatePut), wait(1.5), reward(), offer(Step::Salt)}),
    tap(Part::Stove, "salt", "saltAni",
        {play(Part::Stove, "saltW"), loopSound("sounds/scene2/comb.mp3"), wait(1.5), stopSounds(), reward(),
         play(Part::Main, "part2Back"), wait(1.0), sound(kOpen), play(Part::Main, "part3Come"), wait(1.0),
         offer(Step::Fruit0)}),
    fruit(0, "sounds/speaking/6.mp3", Step::Fruit1),
    fruit(1, "sounds/speaking/7.mp3", Step::Fruit2),
    fruit(2, "sounds/speaking/8.mp3", Step::Fruit3),
    fruit(3, "sounds/speaking/9.mp3", Step::Fruit4),
    fruit(4, "sounds/speaking/10.mp3", Step::Fruit5),
    fruit(5, "sounds/speaking/11.mp3", Step::Fruit6),
    fruit(6, "sounds/speaking/12.mp3", Step::Fruit7),
    fruit(7, "sounds/speaking/13.mp3", Step::Blend),
    // The blender's button turns green while it runs.
    tap(Part::Blender, "jugMotor", "btnAni",
        {play(Part::Blender, "machineW"), hide(kButtonRed), show(kButtonGreen),
         loopSound("sounds/scene3/blender.mp3"), wait(2.0), stopSounds(), sound("sounds/speaking/14.mp3"),
         reward(), show(kButtonRed), hide(kButtonGreen), play(Part::Blender, "glassCome"), sound(kOpen),
         wait(2.0), offer(Step::FillGlass)}),
    tap(Part::Blender, "jugMotor", "glassAni",
        {play(Part::Blender, "fillGlass"), loopSound(kPour), wait(2.0), stopSounds(), reward(), wait(1.0),
         play(Part::Main, "part3Back"), wait(1.0), play(Part::Main, "part4Come"), wait(1.0),
         offer(Step::PourMilk)}),
    tap(Part::Milk, "milkPack", "ani0",
        {play(Part::Milk, "milkPouring"), loopSound("sounds/scene3/pour_water.mp3"), wait(2.0), stopSounds(),
         reward(), wait(1.0), sound(sounds::popUpClose), play(Part::Main, "part4Back"), wait(1.0),
         sound(kOpen), play(Part::Main, "girlCome"), wait(1.0), offer(Step::EatSlice1)}),
    eating("plateOnMainTable", "eating1Ani", "eating1W", sounds::popUpClose, false, 1.0, "ani0", 1.0,
           {offer(Step::EatSlice2)}),
    eating("plateOnMainTable", "eating2Ani", "eating2W", "sounds/scene3/eating sound 2.mp3", true, 1.0,
           "ani1", 2.0, {offer(Step::DrinkJuice)}),
    eating("juice", "eating3Ani", "eating3W", kDrink, true, 2.33, "ani0", 2.0, {offer(Step::EatEgg)}),
    eating("eggPlate", "eating4Ani", "eating4W", "sounds/scene3/eating sound.mp3", true, 1.0, "ani1", 2.0,
           {offer(Step::DrinkMilk)}),
    eating("milkGlass", "eating5Ani", "eating5W", kDrink, true, 3.0, "ani2", 2.0, {finish()}),
};

// The second's wait gives the bread close-up, started just before these beats, time to come in
// before it can be tapped.
const Beats kEntry = {wait(1.0), offer(Step::Slice1)};

} // namespace

engine::RefPtr<engine::Scene> BreakfastActivity::createScene()
{
    return makeScene<BreakfastActivity>();
}

BreakfastActivity::BreakfastActivity() : ActivityFrame("scene3.csb", 3, Ending::LevelEnd) {}

// No indicator is set up here, since every hint in the table is an animation on a part's own
// timeline.
void BreakfastActivity::initActivity()
{
    Node* root = rootNode();
    girl_.setUp(root, "girl", "scene3girl.csb");
    Node* stove = childOrStandIn(root, "part2");
    Node* blender = childOrStandIn(root, "part3");
    Node* milk = childOrStandIn(root, "part4");
    useParts({root, stove, blender, milk, girl_.node()});
    // Same order as the parts above, entry for entry. Moving one list without the other would send
    // animations to the wrong close-up.
    useTimelines({mainTimeline(), runTimeline(stove, "scene3Part2.csb"),
                  runTimeline(blender, "scene3Part3.csb"), runTimeline(milk, "scene3Part4.csb"),
                  girl_.timeline()});
    window_.setUp(root, "scene3Curtain1.csb", "scene3Curtain2.csb");
    addSteps(kSteps, steps_);
}

// The flights start here and not in initActivity(), which has already set the window up by now.
void BreakfastActivity::onEnterTransitionDidFinish()
{
    ActivityFrame::onEnterTransitionDidFinish();
    once(mainTimeline(), "breadZoomCome");
    playEffect(sounds::popUpOpen);
    window_.startFlights();
    runBeats(kEntry);
}
