#include "game/activities/breakfast/BreakfastActivity.h"

#include "game/activities/ActivityNodes.h"
#include "game/activities/TimelinePlay.h"
#include "game/common/Sounds.h"
#include "game/factory/ScreenFactory.h"

using namespace engine;

using Part = BreakfastActivity::Part;

// What some steps change besides their timelines and sounds.
enum class BreakfastActivity::Extra {
    None,
    BurnerLit,      // the flame shows and the stove's hand goes
    StoveHandBack,
    BlenderRunning, // its button turns green while it runs
    BlenderStopped,
};

namespace {

using Extra = BreakfastActivity::Extra;

struct Anim {
    Part part = Part::Main;
    const char* name = nullptr;
};

// One callback of a step's sequence, `wait` seconds after the one before, doing in this order
// whatever it names.
struct Beat {
    double wait = 0;
    bool stopEffects = false;
    const char* praise = nullptr; // before the reward
    bool reward = false;          // completion sound and burst
    Extra extra = Extra::None;
    const char* sound = nullptr; // before the animation
    Anim play{};                 // once
    const char* soundAfter = nullptr;
    Anim hint{}; // looped, as the next step opens
    bool opensNext = false;
};

// A tap step: the node it waits for, what the tap plays and the sequence that follows.
struct TapStep {
    Part parent;
    const char* target;
    Anim tap{}; // once
    Extra extra = Extra::None;
    const char* sound = nullptr;
    bool loopedSound = false;
    std::array<Beat, 4> then{};
};

constexpr const char* kSpread = "sounds/scene3/apply butter or jam on slice.mp3";
constexpr const char* kPour = "sounds/scene3/liquid  pour.mp3"; // two spaces, as the file is named
constexpr const char* kPlatePut = "sounds/scene3/plate put 2.mp3";
constexpr const char* kDrink = "sounds/scene3/drink juice.mp3";
constexpr const char* kOpen = sounds::popUpOpen;

constexpr Anim main(const char* name) { return {Part::Main, name}; }
constexpr Anim stove(const char* name) { return {Part::Stove, name}; }
constexpr Anim blender(const char* name) { return {Part::Blender, name}; }
constexpr Anim milk(const char* name) { return {Part::Milk, name}; }

constexpr TapStep fruit(int k, const char* praise, Anim next)
{
    const char* const names[] = {"fruit0", "fruit1", "fruit2", "fruit3", "fruit4", "fruit5", "fruit6", "fruit7"};
    const char* const taps[] = {"w0", "w1", "w2", "w3", "w4", "w5", "w6", "w7"};
    return {.parent = Part::Blender, .target = names[k], .tap = blender(taps[k]), .sound = kPlatePut,
            .then = {{{.wait = 1.0, .praise = praise, .reward = true, .hint = next, .opensNext = true}}}};
}

// The chain up to the table, one row a step.
const TapStep kTaps[] = {
    {.parent = Part::Main, .target = "breadRect", .tap = main("bread1InPlate"), .sound = "sounds/speaking/0.mp3",
     .then = {{{.wait = 1.0, .reward = true, .play = main("knife1Come")},
               {.wait = 1.0, .hint = main("knife1Ani"), .opensNext = true}}}},
    {.parent = Part::Main, .target = "knife", .tap = main("knifeW1"), .sound = kSpread,
     .then = {{{.wait = 3.5, .praise = "sounds/speaking/2.mp3", .reward = true, .hint = main("bread2Indi"),
                .opensNext = true}}}},
    {.parent = Part::Main, .target = "breadRect", .tap = main("bread2InPlate"), .sound = "sounds/speaking/1.mp3",
     .then = {{{.wait = 1.0, .reward = true, .hint = main("knife2Ani"), .opensNext = true}}}},
    {.parent = Part::Main, .target = "knife", .tap = main("knifeW2"), .sound = kSpread,
     .then = {{{.wait = 2.67, .praise = "sounds/speaking/3.mp3", .reward = true, .play = main("breadZoomBack")},
               {.wait = 1.0, .sound = kOpen, .play = main("part2Come")},
               {.wait = 1.0, .hint = stove("oilAni"), .opensNext = true}}}},
    {.parent = Part::Stove, .target = "oilBottle", .tap = stove("oilW"), .sound = kPour, .loopedSound = true,
     .then = {{{.wait = 2.0, .stopEffects = true, .reward = true, .hint = stove("burnerOnIndi"), .opensNext = true}}}},
    {.parent = Part::Stove, .target = "btn1", .extra = Extra::BurnerLit, .sound = "sounds/scene3/turn on the burner.mp3",
     .then = {{{.wait = 2.0, .reward = true, .play = stove("eggCome"), .soundAfter = kOpen},
               {.wait = 1.0, .extra = Extra::StoveHandBack, .hint = stove("eggAni"), .opensNext = true}}}},
    {.parent = Part::Stove, .target = "egg", .tap = stove("eggW"), .sound = "sounds/scene3/egg cracking.mp3",
     .then = {{{.wait = 2.0, .stopEffects = true, .reward = true, .sound = kOpen, .play = stove("spoonCome")},
               {.wait = 1.0, .hint = stove("spoonAni"), .opensNext = true}}}},
    {.parent = Part::Stove, .target = "spoon", .tap = stove("spoonW"), .sound = "sounds/scene3/frying egg.mp3",
     .then = {{{.wait = 2.0, .reward = true, .play = stove("plateCome"), .soundAfter = kOpen},
               {.wait = 1.0, .hint = stove("eggInPlateAni"), .opensNext = true}}}},
    {.parent = Part::Stove, .target = "spoon", .tap = stove("eggInPlateW"), .sound = kPlatePut,
     .then = {{{.wait = 1.5, .reward = true, .hint = stove("saltAni"), .opensNext = true}}}},
    {.parent = Part::Stove, .target = "salt", .tap = stove("saltW"), .sound = "sounds/scene2/comb.mp3",
     .loopedSound = true,
     .then = {{{.wait = 1.5, .stopEffects = true, .reward = true, .play = main("part2Back")},
               {.wait = 1.0, .sound = kOpen, .play = main("part3Come")},
               {.wait = 1.0, .hint = blender("ani0"), .opensNext = true}}}},
    fruit(0, "sounds/speaking/6.mp3", blender("ani1")),
    fruit(1, "sounds/speaking/7.mp3", blender("ani2")),
    fruit(2, "sounds/speaking/8.mp3", blender("ani3")),
    fruit(3, "sounds/speaking/9.mp3", blender("ani4")),
    fruit(4, "sounds/speaking/10.mp3", blender("ani5")),
    fruit(5, "sounds/speaking/11.mp3", blender("ani6")),
    fruit(6, "sounds/speaking/12.mp3", blender("ani7")),
    fruit(7, "sounds/speaking/13.mp3", blender("btnAni")),
    {.parent = Part::Blender, .target = "jugMotor", .tap = blender("machineW"), .extra = Extra::BlenderRunning,
     .sound = "sounds/scene3/blender.mp3", .loopedSound = true,
     .then = {{{.wait = 2.0, .stopEffects = true, .praise = "sounds/speaking/14.mp3", .reward = true,
                .extra = Extra::BlenderStopped, .play = blender("glassCome"), .soundAfter = kOpen},
               {.wait = 2.0, .hint = blender("glassAni"), .opensNext = true}}}},
    {.parent = Part::Blender, .target = "jugMotor", .tap = blender("fillGlass"), .sound = kPour, .loopedSound = true,
     .then = {{{.wait = 2.0, .stopEffects = true, .reward = true},
               {.wait = 1.0, .play = main("part3Back")},
               {.wait = 1.0, .play = main("part4Come")},
               {.wait = 1.0, .hint = milk("ani0"), .opensNext = true}}}},
    {.parent = Part::Milk, .target = "milkPack", .tap = milk("milkPouring"), .sound = "sounds/scene3/pour_water.mp3",
     .loopedSound = true,
     .then = {{{.wait = 2.0, .stopEffects = true, .reward = true},
               {.wait = 1.0, .sound = sounds::popUpClose, .play = main("part4Back")},
               {.wait = 1.0, .sound = kOpen, .play = main("girlCome")},
               {.wait = 1.0, .hint = main("eating1Ani"), .opensNext = true}}}},
};
constexpr int kTapCount = static_cast<int>(std::size(kTaps));
static_assert(kTapCount == static_cast<int>(BreakfastActivity::Step::EatSlice1));

// At the table the girl eats or drinks one thing after another; the last hands over to the popup.
struct EatingStep {
    const char* target;       // child of the root node
    const char* tapAnimation; // main
    const char* sound;
    bool loopedSound; // stopped again when she reacts
    double reactAfter;
    const char* reaction; // girl
    double nextAfter;
    const char* nextHint; // main, looped; nullptr: the breakfast is done
};

const EatingStep kEatings[] = {
    {"plateOnMainTable", "eating1W", sounds::popUpClose, false, 1.0, "ani0", 1.0, "eating2Ani"},                // slice 1
    {"plateOnMainTable", "eating2W", "sounds/scene3/eating sound 2.mp3", true, 1.0, "ani1", 2.0, "eating3Ani"}, // slice 2
    {"juice", "eating3W", kDrink, true, 2.33, "ani0", 2.0, "eating4Ani"},                                      // juice
    {"eggPlate", "eating4W", "sounds/scene3/eating sound.mp3", true, 1.0, "ani1", 2.0, "eating5Ani"},          // egg
    {"milkGlass", "eating5W", kDrink, true, 3.0, "ani2", 2.0, nullptr},                                        // milk
};
static_assert(kTapCount + static_cast<int>(std::size(kEatings)) == BreakfastActivity::kStepCount);

} // namespace

engine::RefPtr<engine::Scene> BreakfastActivity::createScene()
{
    return makeScene<BreakfastActivity>();
}

BreakfastActivity::BreakfastActivity() : ActivityFrame("scene3.csb", 3, Ending::LevelEnd) {}

void BreakfastActivity::initActivity()
{
    Node* root = rootNode();
    girl_.setUp(root, "girl", "scene3girl.csb");

    parts_ = {root, childOrStandIn(root, "part2"), childOrStandIn(root, "part3"), childOrStandIn(root, "part4")};
    timelines_ = {mainTimeline(), runTimeline(parts_[1], "scene3Part2.csb"), runTimeline(parts_[2], "scene3Part3.csb"),
                  runTimeline(parts_[3], "scene3Part4.csb")};

    window_.setUp(root, "scene3Curtain1.csb", "scene3Curtain2.csb");

    for (int step = 0; step < kTapCount; ++step)
        targets_[step] = parts_[static_cast<int>(kTaps[step].parent)]->getChildByName(kTaps[step].target);
    for (int eating = 0; eating < static_cast<int>(std::size(kEatings)); ++eating)
        targets_[kTapCount + eating] = root->getChildByName(kEatings[eating].target);

    Node* stove = parts_[static_cast<int>(Part::Stove)];
    fire_ = stove->getChildByName("ParticleFire");
    part2Hand_ = stove->getChildByName("handP");
    if (Node* jugMotor = parts_[static_cast<int>(Part::Blender)]->getChildByName("jugMotor")) {
        btnRed_ = jugMotor->getChildByName("btnRed");
        btnGreen_ = jugMotor->getChildByName("btnGreen");
    }
}

void BreakfastActivity::onEnterTransitionDidFinish()
{
    ActivityFrame::onEnterTransitionDidFinish();
    once(mainTimeline(), "breadZoomCome");
    playEffect(sounds::popUpOpen);

    window_.startFlights();

    runSequence({{1.0, [this] {
                      steps_.open(Step::Slice1);
                      looped(mainTimeline(), "bread1Indi");
                  }}});
}

std::vector<ActivityFrame::StepGesture> BreakfastActivity::openStepGestures() const
{
    std::vector<StepGesture> gestures;
    for (int step = 0; step < kStepCount; ++step)
        if (steps_.isOpen(step))
            gestures.push_back({StepGesture::Kind::Tap, targets_[step], nullptr});
    return gestures;
}

void BreakfastActivity::stepsTouchBegan(Touch*, Vec2 point)
{
    // Targets are compared in their parent's space, which is the layer's while a close-up is open.
    for (int step = 0; step < kStepCount; ++step) {
        if (steps_.isOpen(step) && touches(targets_[step], point)) {
            steps_.close(step);
            if (step < kTapCount)
                tapped(step);
            else
                eat(step - kTapCount);
        }
    }
}

void BreakfastActivity::tapped(int step)
{
    const TapStep& row = kTaps[step];
    if (row.tap.name)
        once(timeline(row.tap.part), row.tap.name);
    apply(row.extra);
    playEffect(row.sound, row.loopedSound);

    std::vector<act::Step> sequence;
    for (const Beat& beat : row.then) {
        if (beat.wait <= 0)
            break;
        sequence.push_back({beat.wait, [this, step, &beat] {
                                if (beat.stopEffects)
                                    stopAllEffect();
                                if (beat.praise)
                                    playEffect(beat.praise);
                                if (beat.reward)
                                    reward();
                                apply(beat.extra);
                                if (beat.sound)
                                    playEffect(beat.sound);
                                if (beat.play.name)
                                    once(timeline(beat.play.part), beat.play.name);
                                if (beat.soundAfter)
                                    playEffect(beat.soundAfter);
                                if (beat.opensNext)
                                    steps_.open(step + 1);
                                if (beat.hint.name)
                                    looped(timeline(beat.hint.part), beat.hint.name);
                            }});
    }
    runSequence(sequence);
}

void BreakfastActivity::apply(Extra extra)
{
    switch (extra) {
    case Extra::None:
        break;
    case Extra::BurnerLit:
        setShown(fire_, true);
        if (part2Hand_)
            part2Hand_->setOpacity(0);
        break;
    case Extra::StoveHandBack:
        if (part2Hand_)
            part2Hand_->setOpacity(255);
        break;
    case Extra::BlenderRunning:
        setShown(btnRed_, false);
        setShown(btnGreen_, true);
        break;
    case Extra::BlenderStopped:
        setShown(btnRed_, true);
        setShown(btnGreen_, false);
        break;
    }
}

void BreakfastActivity::eat(int eating)
{
    const EatingStep& row = kEatings[eating];
    Timeline* main = mainTimeline();
    once(main, row.tapAnimation);
    girl_.play("eating");
    playEffect(row.sound, row.loopedSound);
    runSequence({{row.reactAfter,
                  [this, &row] {
                      if (row.loopedSound)
                          stopAllEffect();
                      react(girl_, row.reaction);
                  }},
                 {row.nextAfter, [this, &row, main, eating] {
                      if (!row.nextHint) {
                          finish();
                          return;
                      }
                      girl_.breathe();
                      steps_.open(kTapCount + eating + 1);
                      looped(main, row.nextHint);
                  }}});
}

void BreakfastActivity::finish()
{
    girl_.breathe();
    handOverToPopup();
}
