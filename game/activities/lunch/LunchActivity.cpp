#include "game/activities/lunch/LunchActivity.h"

#include "game/activities/ActivityNodes.h"
#include "game/activities/TimelinePlay.h"
#include "game/common/Sounds.h"
#include "game/factory/ScreenFactory.h"

using namespace engine;

namespace {

using Step = LunchActivity::Step;

// What comes 2 s after her reaction.
enum class Then {
    OfferNext,    // the next ingredient is offered
    SecondTray,   // the empty dishes go and the whole ingredients come, offered a second later
    KetchupComes, // the ketchup bottle comes to the table, offered a second later
    LunchServed,  // the top of the bun, then the table is laid and the burger offered
};

// One ingredient: where the child takes it, what follows the finger, and what its drop brings.
struct Ingredient {
    const char* target; // child of the root node the touch must land on
    const char* moving; // the sprite taken out of that dish; nullptr: the target is dragged whole
    Vec2 home;          // where the moving node eases back to, in its parent's space
    const char* hint;   // main, looped while it is the current step
    const char* drop;   // main, once as it lands
    const char* dropSound;
    double reactAfter;            // seconds from the drop to her reaction
    const char* reaction;         // girl, once
    const char* praise = nullptr; // said as she reacts
    Then then = Then::OfferNext;
};

// One ingredient a row, as the step table reads.
// clang-format off
const Ingredient kIngredients[LunchActivity::kIngredientCount] = {
    {.target = "btn0", .moving = "burger", .home = {41.81f, 42.86f}, .hint = "btn0Ani", .drop = "w0",
     .dropSound = "sounds/speaking/0.mp3", .reactAfter = 0.25, .reaction = "ani0"},
    {.target = "btn1", .moving = "cheese", .home = {42.21f, 45.42f}, .hint = "btn1Ani", .drop = "w1",
     .dropSound = "sounds/speaking/1.mp3", .reactAfter = 0.25, .reaction = "ani1"},
    {.target = "btn2", .moving = "tomatoBottle", .home = {40.24f, 43.11f}, .hint = "btn2Ani", .drop = "w2",
     .dropSound = "sounds/speaking/2.mp3", .reactAfter = 0.25, .reaction = "ani2"},
    {.target = "btn3", .moving = "corriander", .home = {38.58f, 43.84f}, .hint = "btn3Ani", .drop = "w3",
     .dropSound = "sounds/speaking/3.mp3", .reactAfter = 0.25, .reaction = "ani3",
     .then = Then::SecondTray},
    {.target = "tomatoBtn", .moving = nullptr, .home = {51.75f, 733.53f}, .hint = "btn4Ani", .drop = "w4",
     .dropSound = "sounds/speaking/4.mp3", .reactAfter = 0.25, .reaction = "ani0"},
    // The sauces pour first; she tastes them only when the bottle is done.
    {.target = "mayoniseBtn", .moving = nullptr, .home = {46.21f, 639.48f}, .hint = "btn5Ani", .drop = "w5",
     .dropSound = "sounds/pouring-liquid.mp3", .reactAfter = 7, .reaction = "ani1",
     .praise = "sounds/speaking/5.mp3"},
    {.target = "pomoBtn", .moving = nullptr, .home = {60.1f, 549.78f}, .hint = "btn6Ani", .drop = "w6",
     .dropSound = "sounds/speaking/6.mp3", .reactAfter = 1, .reaction = "ani1"},
    {.target = "onionBtn", .moving = nullptr, .home = {57.06f, 455.82f}, .hint = "btn7Ani", .drop = "w7",
     .dropSound = "sounds/speaking/7.mp3", .reactAfter = 1, .reaction = "ani1", .then = Then::KetchupComes},
    {.target = "tomatoKetchap", .moving = nullptr, .home = {574.67f, 190.58f}, .hint = "tomatoAni",
     .drop = "tomatoW", .dropSound = "sounds/pouring-liquid.mp3", .reactAfter = 10, .reaction = "ani1",
     .praise = "sounds/speaking/8.mp3", .then = Then::LunchServed},
};
// clang-format on

constexpr double kNextAfterReaction = 2;
constexpr double kHomeSeconds = 0.5;

const char* const kEatingSound = "sounds/eating_sound2.mp3";
const char* const kDrinkSound = "sounds/drink_juice.mp3";
const char* const kTissuePull = "sounds/tissue pull.mp3";
const char* const kTissueRub = "sounds/tissue rub.mp3";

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

    hand_ = childOrStandIn(root, "handP");
    plate_ = root->getChildByName("rect");
    burger_ = root->getChildByName("eatingBurger");
    glass_ = root->getChildByName("glass");
    box_ = root->getChildByName("box");
    for (int i = 0; i < kIngredientCount; ++i) {
        const Ingredient& row = kIngredients[i];
        Node* target = childOrStandIn(root, row.target);
        targets_[i] = target;
        items_[i] =
            DragItem(row.moving ? childOrStandIn(target, row.moving) : target, row.home, sounds::selection);
    }
}

void LunchActivity::onEnterTransitionDidFinish()
{
    ActivityFrame::onEnterTransitionDidFinish();
    playEffect(sounds::popUpOpen);
    once(mainTimeline(), "btn0Come");
    window_.startFlights();
    runSequence({{1.0, [this] {
                      looped(mainTimeline(), kIngredients[0].hint);
                      chain_.open(Step::Burger);
                  }}});
}

// --- touches ---------------------------------------------------------------------------------

std::vector<ActivityFrame::StepGesture> LunchActivity::openStepGestures() const
{
    using Kind = StepGesture::Kind;
    std::vector<StepGesture> gestures;
    for (int i = 0; i < kIngredientCount; ++i)
        if (chain_.isOpen(i))
            gestures.push_back({Kind::Drag, targets_[i], plate_});
    const std::pair<Step, Node*> taps[] = {{Step::EatBurger, burger_}, {Step::Drink, glass_}, {Step::Tissue, box_}};
    for (const auto& [step, node] : taps)
        if (chain_.isOpen(step))
            gestures.push_back({Kind::Tap, node, nullptr});
    return gestures;
}

void LunchActivity::stepsTouchBegan(Touch*, Vec2 point)
{
    for (int i = 0; i < kIngredientCount; ++i)
        if (chain_.isOpen(i) && touches(targets_[i], point))
            pickUp(i);
    // A tap step fires once, and only while it is open.
    const auto tapped = [&](Step step, const Node* target) {
        return touches(target, point) && chain_.take(step);
    };
    if (tapped(Step::EatBurger, burger_))
        eatBurger();
    if (tapped(Step::Drink, glass_))
        drink();
    if (tapped(Step::Tissue, box_))
        wipeMouth();
}

void LunchActivity::stepsTouchMoved(Touch*, Vec2 point)
{
    for (int i = 0; i < kIngredientCount; ++i) {
        DragItem& item = items_[i];
        if (!item.held())
            continue;
        item.follow(item.followPoint(this, point));
        if (overlaps(movingRect(i), plate_))
            dropped(i);
    }
}

void LunchActivity::stepsTouchEnded(Touch*, Vec2)
{
    for (int i = 0; i < kIngredientCount; ++i)
        if (items_[i].held())
            letGo(i);
}

void LunchActivity::pickUp(int ingredient)
{
    items_[ingredient].takeUp(*this);
    hand_->setOpacity(0);
    mainTimeline()->pause(); // the hint freezes while the ingredient is held
}

Rect LunchActivity::movingRect(int ingredient)
{
    Node* moving = items_[ingredient].node();
    if (kIngredients[ingredient].moving)
        return getChildRect(targets_[ingredient], moving);
    return moving->getBoundingBox();
}

void LunchActivity::letGo(int ingredient)
{
    // It stays the current step: its hint comes back once it is home, unless the child has taken
    // it up again on the way (then the hand stays away while it is held).
    sendHome(items_[ingredient], kHomeSeconds, [this, ingredient] {
        if (!chain_.isOpen(ingredient) || items_[ingredient].held())
            return;
        hand_->setOpacity(255);
        looped(mainTimeline(), kIngredients[ingredient].hint);
    });
}

void LunchActivity::offer(int ingredient)
{
    hand_->setOpacity(255);
    chain_.open(ingredient);
    looped(mainTimeline(), kIngredients[ingredient].hint);
    girl_.breathe();
}

// --- the burger grows ------------------------------------------------------------------------

void LunchActivity::dropped(int ingredient)
{
    const Ingredient& row = kIngredients[ingredient];
    const Step step = static_cast<Step>(ingredient);
    Timeline* main = mainTimeline();
    chain_.close(ingredient);
    items_[ingredient].drop();
    once(main, row.drop);
    if (step != Step::Ketchup) // the bottle stays in sight: its drop animation is the pouring
        setShown(items_[ingredient].node(), false);
    playEffect(row.dropSound);

    const auto reacts = [this, r = &row] {
        if (r->praise)
            playEffect(r->praise);
        react(girl_, r->reaction);
    };
    switch (row.then) {
    case Then::SecondTray:
        runSequence({{row.reactAfter, reacts},
                     {kNextAfterReaction, [main] { once(main, "btn1Come"); }},
                     {1.0, [this, ingredient] { offer(ingredient + 1); }}});
        break;
    case Then::KetchupComes:
        runSequence({{row.reactAfter, reacts},
                     {kNextAfterReaction,
                      [this, main] {
                          once(main, "tomatoCome");
                          playEffect(sounds::popUpOpen);
                          hand_->setOpacity(255);
                          girl_.breathe();
                      }},
                     {1.0, [this, main, ingredient] {
                          chain_.open(ingredient + 1);
                          looped(main, kIngredients[ingredient + 1].hint);
                          girl_.breathe();
                      }}});
        break;
    case Then::LunchServed:
        runSequence({{row.reactAfter, reacts},
                     {kNextAfterReaction,
                      [this, main] {
                          once(main, "upperBurger");
                          playEffect("sounds/speaking/9.mp3");
                          hand_->setOpacity(255);
                          girl_.breathe();
                      }},
                     {1.0,
                      [this, main] {
                          looped(main, "eatingCome");
                          girl_.breathe();
                          playEffect(sounds::popUpOpen);
                      }},
                     {1.0, [this, main] {
                          chain_.open(Step::EatBurger);
                          looped(main, "eating0Ani");
                          girl_.breathe();
                      }}});
        break;
    case Then::OfferNext:
        runSequence(
            {{row.reactAfter, reacts}, {kNextAfterReaction, [this, ingredient] { offer(ingredient + 1); }}});
        break;
    }
}

// --- at the table ----------------------------------------------------------------------------

void LunchActivity::eatBurger()
{
    Timeline* main = mainTimeline();
    playEffect(sounds::selection);
    once(main, "eating0W");
    girl_.play("eating");
    playEffect(kEatingSound, true);
    runSequence({{2.0,
                  [this] {
                      stopAllEffect();
                      react(girl_, "ani0");
                  }},
                 {2.0, [this, main] {
                      chain_.open(Step::Drink);
                      looped(main, "eating1Ani");
                      girl_.breathe();
                  }}});
}

void LunchActivity::drink()
{
    Timeline* main = mainTimeline();
    playEffect(kDrinkSound);
    once(main, "eating1W");
    looped(girl_.timeline(), "eating");
    runSequence({{3.17,
                  [this] {
                      stopAllEffect();
                      react(girl_, "ani0");
                  }},
                 {2.0, [this, main] {
                      chain_.open(Step::Tissue);
                      looped(main, "tissueAni");
                      girl_.breathe();
                  }}});
}

void LunchActivity::wipeMouth()
{
    once(mainTimeline(), "tissueW");
    playEffect(kTissuePull);
    runSequence({{0.5, [this] { playEffect(kTissueRub, true); }},
                 {3.0,
                  [this] {
                      stopAllEffect();
                      react(girl_, "ani0");
                  }},
                 {2.0, [this] { finish(); }}});
}

void LunchActivity::finish()
{
    girl_.breathe();
    handOverToPopup();
}
