#pragma once
// Activity 3: breakfast. Root node file "scene3.csb".
// A chain of 26 taps, nothing is dragged: bread and jam on a close-up board, then the stove
// close-up "part2" (oil, burner, egg, salt), the blender close-up "part3" (eight fruits, the motor,
// the glass), the milk close-up "part4", and the girl eating and drinking at the table. Each step
// opens only from the last beat of the step before, so at most one is open at a time.

#include "game/activities/ActivityFrame.h"
#include "game/activities/GirlRig.h"
#include "game/activities/StepChain.h"
#include "game/activities/WindowScenery.h"

class BreakfastActivity : public ActivityFrame {
public:
    static engine::RefPtr<engine::Scene> createScene();
    BreakfastActivity();
    const char* className() const override { return "GamePlayScene3rd"; }

    void onEnterTransitionDidFinish() override;

    enum class Step {
        Slice1,
        Jam1,
        Slice2,
        Jam2, // the board
        Oil,
        Burner,
        Egg,
        Fry,
        EggToPlate,
        Salt, // the stove
        Fruit0,
        Fruit1,
        Fruit2,
        Fruit3,
        Fruit4,
        Fruit5,
        Fruit6,
        Fruit7, // the blender
        Blend,
        FillGlass,
        PourMilk, // the milk
        EatSlice1,
        EatSlice2,
        DrinkJuice,
        EatEgg,
        DrinkMilk, // at the table
        Count
    };
    static constexpr int kStepCount = static_cast<int>(Step::Count);
    static constexpr int kFruitCount = 8;

    const StepChain<Step>& steps() const { return steps_; }

    // The parts of the screen, which are also where their timelines play, and the girl's.
    enum Part : std::uint8_t { Main, Stove, Blender, Milk, Girl };

protected:
    void initActivity() override;

private:
    StepChain<Step> steps_;
    GirlRig girl_;
    WindowScenery window_;
};
