#pragma once
// Activity 6: the burger lunch. Root node file "scene6.csb".
// Nine ingredients are dragged one after another onto the plate ("rect"), where the burger grows
// a layer at a time: the first four are taken out of their dishes ("btn0".."btn3"), the other five
// are dragged whole. Then three taps at the table: she eats the burger, drinks, and wipes her
// mouth with a tissue. A strict chain: each step opens only from the last beat of the one before,
// so nothing can be skipped and nothing is open while a sequence plays.

#include "game/activities/ActivityFrame.h"
#include "game/activities/GirlRig.h"
#include "game/activities/StepChain.h"
#include "game/activities/WindowScenery.h"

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
    // Where beats play: the root node file's timeline and the girl's.
    enum Timelines { Main, Girl };

    static engine::RefPtr<engine::Scene> createScene();
    LunchActivity();
    const char* className() const override { return "GamePlayScene6th"; }

    void onEnterTransitionDidFinish() override;

    const StepChain<Step>& steps() const { return steps_; }

protected:
    void initActivity() override;

private:
    StepChain<Step> steps_;
    GirlRig girl_;
    WindowScenery window_;
};
