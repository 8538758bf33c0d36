#pragma once
// Activity 3: breakfast. Root node file "scene3.csb".
// A chain of 26 taps, nothing is dragged: bread and jam on a close-up board, then the stove
// close-up "part2" (oil, burner, egg, salt), the blender close-up "part3" (eight fruits, the motor,
// the glass), the milk close-up "part4", and the girl eating and drinking at the table. Each step
// opens only from the last callback of the step before, so at most one is open at a time.

#include "game/activities/ActivityFrame.h"
#include "game/activities/GirlRig.h"
#include "game/activities/StepChain.h"
#include "game/activities/WindowScenery.h"

#include <array>

class BreakfastActivity : public ActivityFrame {
public:
    static engine::RefPtr<engine::Scene> createScene();
    BreakfastActivity();
    const char* className() const override { return "GamePlayScene3rd"; }

    void onEnterTransitionDidFinish() override;

    enum class Step {
        Slice1, Jam1, Slice2, Jam2,                                    // the board
        Oil, Burner, Egg, Fry, EggToPlate, Salt,                       // the stove
        Fruit0, Fruit1, Fruit2, Fruit3, Fruit4, Fruit5, Fruit6, Fruit7, // the blender
        Blend, FillGlass,
        PourMilk,                                                      // the milk
        EatSlice1, EatSlice2, DrinkJuice, EatEgg, DrinkMilk,           // at the table
        Count
    };
    static constexpr int kStepCount = static_cast<int>(Step::Count);
    static constexpr int kFruitCount = 8;

    const StepChain<Step>& steps() const { return steps_; }
    const StepFlags& stepFlags() const override { return steps_; }
    std::vector<StepGesture> openStepGestures() const override;

    // Where the timeline of a close-up (or the main one) plays.
    enum class Part { Main, Stove, Blender, Milk, kCount };
    // What some steps change besides their timelines and sounds (defined with the step rows).
    enum class Extra;

protected:
    void initActivity() override;
    void stepsTouchBegan(engine::Touch* touch, engine::Vec2 point) override;

private:
    void tapped(int step);
    void eat(int eating);
    void apply(Extra extra);
    void finish();
    engine::Timeline* timeline(Part part) const { return timelines_[static_cast<int>(part)]; }

    StepChain<Step> steps_;
    std::array<engine::Node*, kStepCount> targets_{};

    GirlRig girl_;
    WindowScenery window_;
    std::array<engine::Node*, static_cast<int>(Part::kCount)> parts_{};
    std::array<engine::Timeline*, static_cast<int>(Part::kCount)> timelines_{};

    // Nodes the steps change directly (the timelines do the rest).
    engine::Node* fire_ = nullptr;      // part2 "ParticleFire"
    engine::Node* part2Hand_ = nullptr; // part2 "handP"
    engine::Node* btnRed_ = nullptr;    // part3 "jugMotor"/"btnRed"
    engine::Node* btnGreen_ = nullptr;  // part3 "jugMotor"/"btnGreen"
};
