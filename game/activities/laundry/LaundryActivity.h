#pragma once
// Activity 5: the laundry, four stages on one screen. Root node file "5thScene.csb".
//   Washing: water in, powder in, six dirty clothes into the drum, the button, the wash.
//   Unloading: the six washed clothes out of the drum into the basket.
//   Drying rack ("3rdpart"): seven clothes hung on the rack.
//   Folding ("part4"): four dry clothes laid on the table, folded by taps, put into the cupboard.
// One strict chain: every step is opened only by the last beat of the step before, so at most
// one is open at any moment and nothing can be skipped.

#include "game/activities/ActivityFrame.h"
#include "game/activities/GirlRig.h"
#include "game/activities/StepChain.h"

class LaundryActivity : public ActivityFrame {
public:
    // Every step of the four stages, in chain order.
    enum class Step {
        Pipe,
        Powder,
        Dirty0,
        Dirty1,
        Dirty2,
        Dirty3,
        Dirty4,
        Dirty5,
        WashButton,
        Unload0,
        Unload1,
        Unload2,
        Unload3,
        Unload4,
        Unload5,
        Hang0,
        Hang1,
        Hang2,
        Hang3,
        Hang4,
        Hang5,
        Hang6,
        Table0,
        Fold0First,
        Fold0Second,
        PutAway0,
        Table1,
        Fold1First,
        Fold1Second,
        PutAway1,
        Table2,
        Fold2,
        PutAway2,
        Table3,
        Fold3First,
        Fold3Second,
        PutAway3,
        Count
    };

    static engine::RefPtr<engine::Scene> createScene();
    LaundryActivity();
    const char* className() const override { return "GamePlayScene5th"; }

    void onEnterTransitionDidFinish() override;
    const StepChain<Step>& steps() const { return steps_; }

    static constexpr int kDirtyCount = 6;
    static constexpr int kWashedCount = 6;
    static constexpr int kRackCount = 7;
    static constexpr int kDryCount = 4;
    static constexpr int kFoldTapCount = 11;

    // Where rows name nodes; the root's, the machine's, the rack's and the fold group's timelines
    // come first among those beats play on.
    enum Part : std::uint8_t { Root, Machine, Rack, Folding };
    enum Timelines {
        Main,
        MachineTimeline,
        RackTimeline,
        FoldingTimeline,
        Tree1,
        Tree2,
        Tree3,
        Tree4,
        Tree5,
        Cotton1,
        Cotton2,
        Girl,
        Girl2,
        Girl3
    };

protected:
    void initActivity() override;
    // The door of the machine stands open while a cloth goes in or comes out, and a washed cloth
    // is held in front of the drum's other clothes and goes back behind the open door.
    void afterPickUp(int row) override;
    void afterMove(int row) override;
    void afterLetGo(int row) override;

private:
    StepChain<Step> steps_;
    GirlRig girl_;
    GirlRig girl2_;
    GirlRig girl3_;
    engine::Node* doorOpen_ = nullptr;
    engine::Node* doorClose_ = nullptr;
};
