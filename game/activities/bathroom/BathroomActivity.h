#pragma once
// Activity 1: the morning bathroom routine. Root node file "scene1Part1.csb" (the toilet), with
// the washbasin "scene1Part2.csb" nested in it as "2ndPart". A strict chain of eleven steps:
// toilet, flush, arm soap, tap, arm towel, face soap, shower, face towel, paste, brush, glass.

#include "game/activities/ActivityFrame.h"
#include "game/activities/GirlRig.h"
#include "game/activities/StepChain.h"

class BathroomActivity : public ActivityFrame {
public:
    static engine::RefPtr<engine::Scene> createScene();
    BathroomActivity();
    const char* className() const override { return "GamePlayScene1st"; }

    void onEnterTransitionDidFinish() override;

    enum class Step {
        Toilet,
        Flush,
        ArmSoap,
        Tap,
        ArmTowel,
        FaceSoap,
        Shower,
        FaceTowel,
        Paste,
        Brush,
        Glass,
        Count
    };

    const StepChain<Step>& steps() const { return steps_; }

    // Where rows name nodes (the toilet, the washbasin, its shelf, the girl at the washbasin), and
    // where beats play.
    enum Part : std::uint8_t { Toilet, Washbasin, Shelf, Girl };
    enum Timelines { Main, WashbasinTimeline, Girl1, Girl2 };

protected:
    void initActivity() override;

private:
    engine::Node* washbasin_ = nullptr;
    StepChain<Step> steps_;
    GirlRig girl1_; // at the toilet
    GirlRig girl2_; // at the washbasin
};
