#pragma once
// Activity 7: bath and bedtime, the last activity of the day. Root node file "scene7th.csb".
// Three parts on one screen, one strict chain: the swimsuit top and bottoms dragged onto the girl;
// in the bath ("part2") the soap rubbed on her face, the shampoo, the shower and the towel rubbed
// until she is dry; in the bedroom ("part3") a tap on the girl puts her into bed, a tap on the bed
// tucks her in and puts the lights out. Then the end-of-game popup.

#include "game/activities/ActivityFrame.h"
#include "game/activities/GirlRig.h"
#include "game/activities/StepChain.h"

class BedtimeActivity : public ActivityFrame {
public:
    static engine::RefPtr<engine::Scene> createScene();
    BedtimeActivity();
    const char* className() const override { return "GamePlayScene7th"; }

    void onEnterTransitionDidFinish() override;

    // The chain, in the order the child plays it.
    enum class Step { UpperClothes, LowerClothes, Soap, Shampoo, Shower, Towel, Girl, Bed, Count };

    // Where rows name nodes, and where beats play.
    enum Part : std::uint8_t { Root, Bath, Bedroom, Girl, BathGirl };
    enum Timelines { Main, BathTimeline, BedroomTimeline, Cotton1, Cotton2, GirlTimeline, SleepTimeline };

protected:
    void initActivity() override;

private:
    StepChain<Step> steps_;
    GirlRig girl_;      // "girl": changing clothes
    GirlRig bathGirl_;  // "part2" / "girl2": in the bath
    GirlRig bedGirl_;   // "part3" / "girl3": standing by her bed
    GirlRig sleepGirl_; // "part3" / "girl4": in bed
};
