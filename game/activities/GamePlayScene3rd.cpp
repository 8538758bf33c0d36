/*
 * Runs the breakfast as a chain of 26 numbered taps, with one flag per step that says whether its
 * target reacts. A touch on an open target closes the step and passes its number to tapped, which
 * starts an animation and a sound and then a timed sequence. The last callback of that sequence
 * opens the following step and loops its hint, so taps in between do nothing. The fruit and the
 * eating steps repeat one pattern and read their details from tables; the others are written out
 * in a switch. The close-ups come and go on the main timeline but animate on their own.
 */
#include "game/activities/GamePlayScene3rd.h"

#include "game/activities/ActivityNodes.h"
#include "game/screens/ScreenFactory.h"

using namespace engine;

namespace {

// The values serve as indexes into the parents array in initActivity, so both must keep the same
// order.
enum class Parent { Root, Part2, Part3, Part4 };

// What each step's tap must land on, by the node that holds it.
struct StepTarget {
    Parent parent;
    // Looked up directly under the parent, not deeper. One node may serve two steps in a row, such
    // as the spoon for 8 and 9.
    const char* name;
};

// The index is the step number, hence the unused row 0. Too few rows would still compile, the rest
// being filled with a null name, so a new step needs its row here and a matching kStepCount.
const StepTarget kTargets[GamePlayScene3rd::kStepCount + 1] = {
    {Parent::Root, nullptr}, // steps count from 1
    {Parent::Root, "breadRect"},
    {Parent::Root, "knife"},
    {Parent::Root, "breadRect"},
    {Parent::Root, "knife"},
    {Parent::Part2, "oilBottle"},
    {Parent::Part2, "btn1"},
    {Parent::Part2, "egg"},
    {Parent::Part2, "spoon"},
    {Parent::Part2, "spoon"},
    {Parent::Part2, "salt"},
    {Parent::Part3, "fruit0"},
    {Parent::Part3, "fruit1"},
    {Parent::Part3, "fruit2"},
    {Parent::Part3, "fruit3"},
    {Parent::Part3, "fruit4"},
    {Parent::Part3, "fruit5"},
    {Parent::Part3, "fruit6"},
    {Parent::Part3, "fruit7"},
    {Parent::Part3, "jugMotor"},
    {Parent::Part3, "jugMotor"},
    {Parent::Part4, "milkPack"},
    {Parent::Root, "plateOnMainTable"},
    {Parent::Root, "plateOnMainTable"},
    {Parent::Root, "juice"},
    {Parent::Root, "eggPlate"},
    {Parent::Root, "milkGlass"},
};

// Steps 11..18: fruit k into the blender, then the hint of what comes next (the last fruit
// hands over to the blender's button, step 19).
struct FruitStep {
    const char* tapAnimation; // part 3
    const char* praise;
    // Belongs to the step after this one: it starts when this fruit has been praised.
    const char* nextHint; // part 3, looped
};

// Row k is step 11 + k. A tap at step 13 uses row 2: it plays "w2" and then loops "ani3", the hint
// for the fruit of step 14. The last row loops "btnAni" for the blender instead.
const FruitStep kFruits[GamePlayScene3rd::kFruitCount] = {
    {"w0", "sounds/speaking/6.mp3", "ani1"},  {"w1", "sounds/speaking/7.mp3", "ani2"},
    {"w2", "sounds/speaking/8.mp3", "ani3"},  {"w3", "sounds/speaking/9.mp3", "ani4"},
    {"w4", "sounds/speaking/10.mp3", "ani5"}, {"w5", "sounds/speaking/11.mp3", "ani6"},
    {"w6", "sounds/speaking/12.mp3", "ani7"}, {"w7", "sounds/speaking/13.mp3", "btnAni"},
};

const char* const kPopUpOpen = "sounds/pop_up_open.mp3";
const char* const kPopUpClose = "sounds/pop_up_close.mp3";
const char* const kSpread = "sounds/scene3/apply butter or jam on slice.mp3";
const char* const kPour = "sounds/scene3/liquid  pour.mp3"; // two spaces, as the file is named
const char* const kPlatePut = "sounds/scene3/plate put 2.mp3";
const char* const kDrink = "sounds/scene3/drink juice.mp3";

// Steps 22..26: the girl eats or drinks one thing after another at the table; the last hands
// over to the popup.
struct EatingStep {
    const char* tapAnimation; // main
    const char* sound;
    bool loopedSound; // stopped again when she reacts
    // Seconds from the tap to the girl's reaction; nextAfter then counts from that reaction. The
    // juice takes 2.33 + 2.0, so the egg opens 4.33 s after the tap.
    double reactAfter;
    const char* reaction; // girl
    double nextAfter;
    const char* nextHint; // main, looped; nullptr: the breakfast is done
};

// Row k is step 22 + k. The null hint in the last row is what ends the activity, so it has to stay
// on the last row.
const EatingStep kEatings[GamePlayScene3rd::kEatingCount] = {
    {"eating1W", kPopUpClose, false, 1.0, "ani0", 1.0, "eating2Ani"},                       // slice 1
    {"eating2W", "sounds/scene3/eating sound 2.mp3", true, 1.0, "ani1", 2.0, "eating3Ani"}, // slice 2
    {"eating3W", kDrink, true, 2.33, "ani0", 2.0, "eating4Ani"},                            // juice
    {"eating4W", "sounds/scene3/eating sound.mp3", true, 1.0, "ani1", 2.0, "eating5Ani"},   // egg
    {"eating5W", kDrink, true, 3.0, "ani2", 2.0, nullptr},                                  // milk
};

// These two put the loop flag into the name: once is for actions that lead on to something, looped
// for hints and breathing that run until another animation is played.
void once(Timeline* timeline, const char* name)
{
    timeline->play(name, false);
}
void looped(Timeline* timeline, const char* name)
{
    timeline->play(name, true);
}

} // namespace

engine::RefPtr<engine::Scene> GamePlayScene3rd::createScene()
{
    return makeScene<GamePlayScene3rd>();
}

GamePlayScene3rd::GamePlayScene3rd() : ActivityFrame("scene3.csb", 3, Ending::LevelEnd) {}

void GamePlayScene3rd::initActivity()
{
    Node* root = rootNode();
    girl_ = childOrStandIn(root, "girl");
    girlTimeline_ = runTimeline(girl_, "scene3girl.csb");
    // The idle state of the girl; "eating" and her reactions interrupt it and tappedEating brings
    // it back.
    looped(girlTimeline_, "breathing");

    // The close-ups need their own timelines because their hints and actions run while the main
    // timeline only moves them in and out.
    part2_ = childOrStandIn(root, "part2");
    part3_ = childOrStandIn(root, "part3");
    part4_ = childOrStandIn(root, "part4");
    part2Timeline_ = runTimeline(part2_, "scene3Part2.csb");
    part3Timeline_ = runTimeline(part3_, "scene3Part3.csb");
    part4Timeline_ = runTimeline(part4_, "scene3Part4.csb");

    window_.setUp(root, "scene3Curtain1.csb", "scene3Curtain2.csb");

    // Indexed by the Parent enum: Root picks entry 0 and Part4 entry 3. The loop below starts at 1
    // since row 0 has no name to look up.
    const Node* parents[] = {root, part2_, part3_, part4_};
    for (int step = 1; step <= kStepCount; ++step)
        targets_[step] =
            parents[static_cast<int>(kTargets[step].parent)]->getChildByName(kTargets[step].name);

    fire_ = part2_->getChildByName("ParticleFire");
    part2Hand_ = part2_->getChildByName("handP");
    // The two lights are children of the blender itself, so they can be looked up only if it was
    // found; otherwise both handles keep their former value.
    if (Node* jugMotor = part3_->getChildByName("jugMotor")) {
        btnRed_ = jugMotor->getChildByName("btnRed");
        btnGreen_ = jugMotor->getChildByName("btnGreen");
    }
}

void GamePlayScene3rd::onEnterTransitionDidFinish()
{
    ActivityFrame::onEnterTransitionDidFinish();
    once(mainTimeline(), "breadZoomCome");
    playEffect(kPopUpOpen);

    window_.startFlights();

    // The first slice can be tapped after the bread has had a second to zoom in; its hint starts
    // at the same moment.
    runSequence({{1.0, [this] {
                      open(1);
                      looped(mainTimeline(), "bread1Indi");
                  }}});
}

int GamePlayScene3rd::openStep() const
{
    // Gives the lowest open step. While a step's animation runs none is open, and the result is 0,
    // which can't be mistaken for a step because they count from 1.
    for (int step = 1; step <= kStepCount; ++step)
        if (stepOpen_[step])
            return step;
    return 0;
}

void GamePlayScene3rd::stepsTouchBegan(Touch*, Vec2 point)
{
    // Targets are compared in their parent's space, which is the layer's while a close-up is open.
    for (int step = 1; step <= kStepCount; ++step) {
        if (stepOpen_[step] && touches(target(step), point)) {
            // Closed before the step runs, so a second tap during the animation can't start its
            // sequence twice. The loop goes on to higher steps, but these are opened by delayed
            // callbacks, so one touch can't run through two steps that share a target, such as 19
            // and 20 on the blender.
            stepOpen_[step] = false;
            tapped(step);
        }
    }
}

void GamePlayScene3rd::tapped(int step)
{
    // Plain local pointers that the callbacks copy. The callbacks run after this method has
    // returned, so capturing these by reference would leave them dangling.
    Timeline* main = mainTimeline();
    Timeline* p2 = part2Timeline_;
    Timeline* p3 = part3Timeline_;
    Timeline* p4 = part4Timeline_;

    // Steps 11 to 18 become rows 0 to 7 of the fruit table and never reach the switch.
    if (step >= kFirstFruitStep && step < kFirstFruitStep + kFruitCount) {
        tappedFruit(step - kFirstFruitStep);
        return;
    }
    // Steps 22 to 26 become rows 0 to 4 of the eating table.
    if (step >= kFirstEatingStep && step < kFirstEatingStep + kEatingCount) {
        tappedEating(step - kFirstEatingStep);
        return;
    }
    switch (step) {
    case 1: // a slice onto the plate
        once(main, "bread1InPlate");
        playEffect("sounds/speaking/0.mp3");
        // The delays follow one another: the knife comes in after one second and can be tapped
        // after two, when it has arrived.
        runSequence({{1.0,
                      [=, this] {
                          reward();
                          once(main, "knife1Come");
                      }},
                     {1.0, [=, this] {
                          open(2);
                          looped(main, "knife1Ani");
                      }}});
        break;
    case 2: // jam on the first slice
        once(main, "knifeW1");
        playEffect(kSpread);
        // The knife is already there, so reward, next step and hint share one callback; the wait
        // covers the spreading animation.
        runSequence({{3.5, [=, this] {
                          playEffect("sounds/speaking/2.mp3");
                          reward();
                          open(3);
                          looped(main, "bread2Indi");
                      }}});
        break;
    case 3: // the second slice
        once(main, "bread2InPlate");
        playEffect("sounds/speaking/1.mp3");
        runSequence({{1.0, [=, this] {
                          reward();
                          open(4);
                          looped(main, "knife2Ani");
                      }}});
        break;
    case 4: // jam on the second slice; off to the stove
        once(main, "knifeW2");
        playEffect(kSpread);
        // Leaving a close-up takes separate beats: praise and zoom back at 2.67 s, the stove at
        // 3.67 s, and the oil opens at 4.67 s. Opening it sooner would let the child tap a part
        // that is still moving.
        runSequence({{2.67,
                      [=, this] {
                          playEffect("sounds/speaking/3.mp3");
                          reward();
                          once(main, "breadZoomBack");
                      }},
                     {1.0,
                      [=, this] {
                          playEffect(kPopUpOpen);
                          once(main, "part2Come");
                      }},
                     {1.0, [=, this] {
                          open(5);
                          looped(p2, "oilAni");
                      }}});
        break;
    case 5: // oil into the pan
        once(p2, "oilW");
        // The pouring sound loops, so it lasts as long as the animation whatever the length of the
        // file, and the callback has to stop it.
        playEffect(kPour, true);
        runSequence({{2.0, [=, this] {
                          stopAllEffect();
                          reward();
                          open(6);
                          looped(p2, "burnerOnIndi");
                      }}});
        break;
    case 6: // the burner
        // The flame lights at the tap itself, while the reward waits for the sound to play out.
        setShown(fire_, true);
        // The stove's pointer is hidden while there is nothing to tap and returns with the egg's
        // hint. It may be missing from the node file, hence the check here and in the callback.
        if (part2Hand_)
            part2Hand_->setOpacity(0);
        playEffect("sounds/scene3/turn on the burner.mp3");
        runSequence({{2.0,
                      [=, this] {
                          reward();
                          once(p2, "eggCome");
                          playEffect(kPopUpOpen);
                      }},
                     {1.0, [=, this] {
                          if (part2Hand_)
                              part2Hand_->setOpacity(255);
                          open(7);
                          looped(p2, "eggAni");
                      }}});
        break;
    case 7: // crack the egg
        once(p2, "eggW");
        playEffect("sounds/scene3/egg cracking.mp3");
        runSequence({{2.0,
                      [=, this] {
                          // Stops what is left of the cracking sound before the reward and the
                          // spoon's entrance play theirs.
                          stopAllEffect();
                          reward();
                          playEffect(kPopUpOpen);
                          once(p2, "spoonCome");
                      }},
                     {1.0, [=, this] {
                          open(8);
                          looped(p2, "spoonAni");
                      }}});
        break;
    case 8: // fry it
        once(p2, "spoonW");
        playEffect("sounds/scene3/frying egg.mp3");
        // Unlike the steps around the egg and the oil, nothing is stopped here, so the frying
        // sound may run on while the plate comes in.
        runSequence({{2.0,
                      [=, this] {
                          reward();
                          once(p2, "plateCome");
                          playEffect(kPopUpOpen);
                      }},
                     {1.0, [=, this] {
                          // Opens the same spoon for a second tap, now to lift the egg onto the
                          // plate that has just arrived.
                          open(9);
                          looped(p2, "eggInPlateAni");
                      }}});
        break;
    case 9: // onto the plate
        once(p2, "eggInPlateW");
        playEffect(kPlatePut);
        runSequence({{1.5, [=, this] {
                          reward();
                          open(10);
                          looped(p2, "saltAni");
                      }}});
        break;
    case 10: // salt; off to the blender
        once(p2, "saltW");
        // Borrows the combing sound of the dressing activity, looped until the callback stops it
        // 1.5 s later.
        playEffect("sounds/scene2/comb.mp3", true);
        runSequence({{1.5,
                      [=, this] {
                          stopAllEffect();
                          reward();
                          once(main, "part2Back");
                      }},
                     {1.0,
                      [=, this] {
                          playEffect(kPopUpOpen);
                          once(main, "part3Come");
                      }},
                     {1.0, [=, this] {
                          looped(p3, "ani0");
                          // From here tappedFruit takes over for eight steps; the last of them
                          // opens step 19 and so comes back to this switch.
                          open(kFirstFruitStep);
                      }}});
        break;
    case 19: // run the blender: its button turns green while it runs
        once(p3, "machineW");
        // The lights are swapped at the tap and swapped back in the callback that stops the sound,
        // so that light and noise end together.
        setShown(btnRed_, false);
        setShown(btnGreen_, true);
        playEffect("sounds/scene3/blender.mp3", true);
        runSequence({{2.0,
                      [=, this] {
                          // Has to come before the praise and the reward, or it would silence them
                          // along with the blender.
                          stopAllEffect();
                          playEffect("sounds/speaking/14.mp3");
                          reward();
                          setShown(btnRed_, true);
                          setShown(btnGreen_, false);
                          once(p3, "glassCome");
                          playEffect(kPopUpOpen);
                      }},
                     {2.0, [=, this] {
                          // The next tap is on the blender again, this time to pour; the two
                          // seconds give the glass time to come in.
                          open(20);
                          looped(p3, "glassAni");
                      }}});
        break;
    case 20: // fill the glass; off to the milk
        once(p3, "fillGlass");
        playEffect(kPour, true);
        // The blender leaves and the milk arrives in separate callbacks one second apart, so the
        // two close-ups don't cross; the milk opens 5 s after the tap.
        runSequence({{2.0,
                      [=, this] {
                          stopAllEffect();
                          reward();
                      }},
                     {1.0, [=] { once(main, "part3Back"); }},
                     {1.0, [=] { once(main, "part4Come"); }},
                     {1.0, [=, this] {
                          open(21);
                          looped(p4, "ani0");
                      }}});
        break;
    case 21: // pour the milk; the girl comes to the table
        once(p4, "milkPouring");
        playEffect("sounds/scene3/pour_water.mp3", true);
        // The same pacing brings the girl to the table: the pouring ends, the close-up leaves, she
        // comes in, and a second later the first slice can be eaten.
        runSequence({{2.0,
                      [=, this] {
                          stopAllEffect();
                          reward();
                      }},
                     {1.0,
                      [=, this] {
                          playEffect(kPopUpClose);
                          once(main, "part4Back");
                      }},
                     {1.0,
                      [=, this] {
                          playEffect(kPopUpOpen);
                          once(main, "girlCome");
                      }},
                     {1.0, [=, this] {
                          open(22);
                          looped(main, "eating1Ani");
                      }}});
        break;
    default:
        break;
    }
}

void GamePlayScene3rd::tappedFruit(int fruit)
{
    // The callback below captures by copy, and for a reference that means a copy of the row
    // itself, so it doesn't depend on this call still running.
    const FruitStep& row = kFruits[fruit];
    Timeline* p3 = part3Timeline_;
    once(p3, row.tapAnimation);
    playEffect(kPlatePut);
    runSequence({{1.0, [=, this] {
                      playEffect(row.praise);
                      reward();
                      looped(p3, row.nextHint);
                      // Fruit 0 opens step 12 and fruit 7 opens step 19, the blender, so the last
                      // row needs no special case.
                      open(kFirstFruitStep + fruit + 1);
                  }}});
}

void GamePlayScene3rd::tappedEating(int eating)
{
    // The girl and the table move on separate timelines, so both are started for the same bite.
    const EatingStep& row = kEatings[eating];
    Timeline* main = mainTimeline();
    Timeline* girl = girlTimeline_;
    once(main, row.tapAnimation);
    once(girl, "eating");
    playEffect(row.sound, row.loopedSound);
    runSequence({{row.reactAfter,
                  [=, this] {
                      // Only a looped sound needs stopping, and this has to happen before the
                      // reward. Slice 1 plays a short sound once and is left to end by itself.
                      if (row.loopedSound)
                          stopAllEffect();
                      once(girl, row.reaction);
                      reward();
                  }},
                 {row.nextAfter, [=, this] {
                      // Returns before open is reached: after the milk the next number would be 22
                      // + 4 + 1 = 27, one past the last step.
                      if (!row.nextHint) {
                          finish();
                          return;
                      }
                      // The reaction played once, so she goes back to breathing while the next
                      // thing is offered.
                      looped(girl, "breathing");
                      open(kFirstEatingStep + eating + 1);
                      looped(main, row.nextHint);
                  }}});
}

void GamePlayScene3rd::finish()
{
    // Restarts the breathing that the final reaction interrupted, as tappedEating returns before
    // its own restart on the last row.
    looped(girlTimeline_, "breathing");
    handOverToPopup();
}
