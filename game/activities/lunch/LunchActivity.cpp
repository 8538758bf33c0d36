#include "game/activities/lunch/LunchActivity.h"

#include "game/activities/ActivityNodes.h"
#include "game/activities/TimelinePlay.h"
#include "game/common/Sounds.h"
#include "game/factory/ScreenFactory.h"

using namespace engine;
using namespace beat;

namespace {

using Step = LunchActivity::Step;
constexpr auto Main = LunchActivity::Main;
constexpr auto Girl = LunchActivity::Girl;

constexpr std::uint8_t kRoot = 0;
const NodeName kPlate{kRoot, "rect"};
const NodeName kHand{kRoot, "handP"};
const char* const kPour = "sounds/pouring-liquid.mp3";

Do breathe()
{
    return loop(Girl, "breathing");
}

// One ingredient: the dish the child takes it from (or the ingredient itself, dragged whole),
// where it rests, its hint, and what its landing on the plate brings: the layer, the sound, her
// reaction after `reactAfter` (with a praise, for the sauces, said only once the bottle is done)
// and, two seconds later, `then`.
struct Ingredient {
    const char* dish;   // child of the root node the touch must land on
    const char* moving; // taken out of that dish (a path from the root); nullptr: the dish is dragged
    Vec2 home;          // where the moving node eases back to, in its parent's space
    const char* hint;   // main, looped while it is the current step
    const char* drop;   // main, once as it lands
    const char* dropSound;
    double reactAfter;
    const char* reaction;         // girl, once
    const char* praise = nullptr; // said as she reacts
    bool staysInSight = false;    // the ketchup bottle: its drop animation is the pouring
    Beats then{};
};

StepRow row(const Ingredient& ingredient)
{
    const NodeName moving{kRoot, ingredient.moving ? ingredient.moving : ingredient.dish};
    Beats beats = {play(Main, ingredient.drop)};
    if (!ingredient.staysInSight)
        beats.push_back(hide(moving));
    append(beats, {sound(ingredient.dropSound), wait(ingredient.reactAfter)});
    if (ingredient.praise)
        beats.push_back(sound(ingredient.praise));
    append(beats, {play(Girl, ingredient.reaction), reward(), wait(2)});
    append(beats, ingredient.then);
    return {.gesture = Gesture::Drag,
            .target = kPlate,
            .item = moving,
            .grab = ingredient.moving ? NodeName{kRoot, ingredient.dish} : NodeName{},
            .home = ingredient.home,
            .pickUpSound = sounds::selection,
            .hint = {.timeline = Main, .loop = ingredient.hint, .pauses = true, .pointer = kHand},
            .beats = std::move(beats)};
}

StepRow tap(const char* target, const char* hint, Beats beats)
{
    return {.target = {kRoot, target}, .hint = {.timeline = Main, .loop = hint}, .beats = std::move(beats)};
}

// One ingredient a row, as the step table reads.
// clang-format off
const std::vector<StepRow> kSteps = {
    row({.dish = "btn0", .moving = "btn0/burger", .home = {41.81f, 42.86f}, .hint = "btn0Ani", .drop = "w0",
         .dropSound = "sounds/speaking/0.mp3", .reactAfter = 0.25, .reaction = "ani0",
         .then = {offer(Step::Cheese), breathe()}}),
    row({.dish = "btn1", .moving = "btn1/cheese", .home = {42.21f, 45.42f}, .hint = "btn1Ani", .drop = "w1",
         .dropSound = "sounds/speaking/1.mp3", .reactAfter = 0.25, .reaction = "ani1",
         .then = {offer(Step::TomatoBottle), breathe()}}),
    row({.dish = "btn2", .moving = "btn2/tomatoBottle", .home = {40.24f, 43.11f}, .hint = "btn2Ani", .drop = "w2",
         .dropSound = "sounds/speaking/2.mp3", .reactAfter = 0.25, .reaction = "ani2",
         .then = {offer(Step::Corriander), breathe()}}),
    // The empty dishes go and the whole ingredients come, offered a second later.
    row({.dish = "btn3", .moving = "btn3/corriander", .home = {38.58f, 43.84f}, .hint = "btn3Ani", .drop = "w3",
         .dropSound = "sounds/speaking/3.mp3", .reactAfter = 0.25, .reaction = "ani3",
         .then = {play(Main, "btn1Come"), wait(1.0), offer(Step::Tomato), breathe()}}),
    row({.dish = "tomatoBtn", .moving = nullptr, .home = {51.75f, 733.53f}, .hint = "btn4Ani", .drop = "w4",
         .dropSound = "sounds/speaking/4.mp3", .reactAfter = 0.25, .reaction = "ani0",
         .then = {offer(Step::Mayonnaise), breathe()}}),
    // The sauces pour first; she tastes them only when the bottle is done.
    row({.dish = "mayoniseBtn", .moving = nullptr, .home = {46.21f, 639.48f}, .hint = "btn5Ani", .drop = "w5",
         .dropSound = kPour, .reactAfter = 7, .reaction = "ani1", .praise = "sounds/speaking/5.mp3",
         .then = {offer(Step::Pomo), breathe()}}),
    row({.dish = "pomoBtn", .moving = nullptr, .home = {60.1f, 549.78f}, .hint = "btn6Ani", .drop = "w6",
         .dropSound = "sounds/speaking/6.mp3", .reactAfter = 1, .reaction = "ani1",
         .then = {offer(Step::Onion), breathe()}}),
    // The ketchup bottle comes to the table, offered a second later.
    row({.dish = "onionBtn", .moving = nullptr, .home = {57.06f, 455.82f}, .hint = "btn7Ani", .drop = "w7",
         .dropSound = "sounds/speaking/7.mp3", .reactAfter = 1, .reaction = "ani1",
         .then = {play(Main, "tomatoCome"), sound(sounds::popUpOpen), opacity(kHand, 255), breathe(), wait(1.0),
                  offer(Step::Ketchup), breathe()}}),
    // The top of the bun, then the table is laid and the burger offered.
    row({.dish = "tomatoKetchap", .moving = nullptr, .home = {574.67f, 190.58f}, .hint = "tomatoAni",
         .drop = "tomatoW", .dropSound = kPour, .reactAfter = 10, .reaction = "ani1",
         .praise = "sounds/speaking/8.mp3", .staysInSight = true,
         .then = {play(Main, "upperBurger"), sound("sounds/speaking/9.mp3"), opacity(kHand, 255), breathe(),
                  wait(1.0), loop(Main, "eatingCome"), breathe(), sound(sounds::popUpOpen), wait(1.0),
                  offer(Step::EatBurger), breathe()}}),
    tap("eatingBurger", "eating0Ani",
        {sound(sounds::selection), play(Main, "eating0W"), play(Girl, "eating"),
         loopSound("sounds/eating_sound2.mp3"), wait(2.0), stopSounds(), play(Girl, "ani0"), reward(), wait(2.0),
         offer(Step::Drink), breathe()}),
    tap("glass", "eating1Ani",
        {sound("sounds/drink_juice.mp3"), play(Main, "eating1W"), loop(Girl, "eating"), wait(3.17), stopSounds(),
         play(Girl, "ani0"), reward(), wait(2.0), offer(Step::Tissue), breathe()}),
    tap("box", "tissueAni",
        {play(Main, "tissueW"), sound("sounds/tissue pull.mp3"), wait(0.5), loopSound("sounds/tissue rub.mp3"),
         wait(3.0), stopSounds(), play(Girl, "ani0"), reward(), wait(2.0), breathe(), finish()}),
};
// clang-format on

const Beats kEntry = {wait(1.0), offer(Step::Burger)};

} // namespace

engine::RefPtr<engine::Scene> LunchActivity::createScene()
{
    return makeScene<LunchActivity>();
}

LunchActivity::LunchActivity() : ActivityFrame("scene6.csb", 6, Ending::LevelEnd) {}

void LunchActivity::initActivity()
{
    Node* root = rootNode();
    girl_.setUp(root, "girl", "scene3girl.csb");
    window_.setUp(root, "scene3Curtain1.csb", "scene3Curtain2.csb");
    useParts({root});
    useTimelines({mainTimeline(), girl_.timeline()});
    addSteps(kSteps, steps_);
}

void LunchActivity::onEnterTransitionDidFinish()
{
    ActivityFrame::onEnterTransitionDidFinish();
    playEffect(sounds::popUpOpen);
    once(mainTimeline(), "btn0Come");
    window_.startFlights();
    runBeats(kEntry);
}
