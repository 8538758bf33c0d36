#pragma once
// Activity 2: dressing and packing the school bag. Root node file "scene2.csb".
// Fourteen items are dragged from the side panel one after another: seven onto the girl, the comb
// rubbed over her hair, six into the bag; then two taps on the bag close it and put it on her back.
// Each step opens only from the last beat of the step before, so the chain cannot be skipped.

#include "game/activities/ActivityFrame.h"
#include "game/activities/GirlRig.h"
#include "game/activities/StepChain.h"
#include "game/activities/WindowScenery.h"

class DressingActivity : public ActivityFrame {
public:
    static engine::RefPtr<engine::Scene> createScene();
    DressingActivity();
    const char* className() const override { return "GamePlayScene2nd"; }

    void onEnterTransitionDidFinish() override;

    // The items in the order they are offered, then the two taps on the bag.
    enum class Step {
        Dress,
        Socks,
        Shoe,
        SkateBoard,
        Glasses,
        HandWatch,
        Ribbon,
        Comb,
        Tiffon,
        Sharpner,
        Pencil,
        Book,
        Rubber,
        Book2,
        CloseBag,
        WearBag,
        Count
    };
    static constexpr int kItemCount = static_cast<int>(Step::CloseBag);

    const StepChain<Step>& steps() const { return steps_; }

    // Where rows name nodes, and where beats play.
    enum Part : std::uint8_t { Root, Girl, Bag };

protected:
    void initActivity() override;

private:
    StepChain<Step> steps_;
    GirlRig girl_;
    WindowScenery window_;
};
