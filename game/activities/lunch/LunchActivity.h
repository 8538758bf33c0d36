#pragma once
// Activity 6: the burger lunch. Root node file "scene6.csb".
// Nine ingredients are dragged one after another onto the plate ("rect"), where the burger grows
// a layer at a time: the first four are taken out of their dishes ("btn0".."btn3"), the other five
// are dragged whole. Then three taps at the table: she eats the burger, drinks, and wipes her
// mouth with a tissue. A strict chain: each step opens only from the last callback of the one
// before, so nothing can be skipped and nothing is open while a sequence plays.

#include "game/activities/ActivityFrame.h"
#include "game/activities/DragItem.h"
#include "game/activities/GirlRig.h"
#include "game/activities/StepChain.h"
#include "game/activities/WindowScenery.h"

#include <array>
#include <optional>

class LunchActivity : public ActivityFrame {
public:
    // The ingredients in the order they go onto the burger, then the three taps at the table.
    enum class Step {
        Burger,
        Cheese,
        TomatoBottle,
        Corriander,
        Tomato,
        Mayonnaise,
        Pomo,
        Onion,
        Ketchup,
        EatBurger,
        Drink,
        Tissue,
        Count
    };
    static constexpr int kIngredientCount = 9;

    static engine::RefPtr<engine::Scene> createScene();
    LunchActivity();
    const char* className() const override { return "GamePlayScene6th"; }

    void onEnterTransitionDidFinish() override;

    const StepFlags& stepFlags() const override { return chain_; }
    std::vector<StepGesture> openStepGestures() const override;
    std::optional<Step> openStep() const { return chain_.openStep(); }

protected:
    void initActivity() override;
    void stepsTouchBegan(engine::Touch* touch, engine::Vec2 point) override;
    void stepsTouchMoved(engine::Touch* touch, engine::Vec2 point) override;
    void stepsTouchEnded(engine::Touch* touch, engine::Vec2 point) override;

private:
    void pickUp(int ingredient);
    // The box that must touch the plate: the dragged sprite's inside a dish, else the node's own.
    engine::Rect movingRect(int ingredient);
    // On the plate: the layer goes on, and the sequence of that row plays.
    void dropped(int ingredient);
    void letGo(int ingredient);
    // The hand back, ingredient k open and its hint looping, the girl breathing.
    void offer(int ingredient);

    void eatBurger();
    void drink();
    void wipeMouth();
    void finish();

    StepChain<Step> chain_;
    GirlRig girl_;
    WindowScenery window_;

    // Handles taken once, by name, from the root node file.
    engine::Node* hand_ = nullptr;   // "handP"
    engine::Node* plate_ = nullptr;  // "rect", where every ingredient is dropped
    engine::Node* burger_ = nullptr; // "eatingBurger"
    engine::Node* glass_ = nullptr;
    engine::Node* box_ = nullptr;
    std::array<engine::Node*, kIngredientCount> targets_{};
    std::array<DragItem, kIngredientCount> items_{};
};
