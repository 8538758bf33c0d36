#pragma once
// Activity 5: the laundry, four stages on one screen. Root node file "5thScene.csb".
//   Washing: water in, powder in, six dirty clothes into the drum, the button, the wash.
//   Unloading: the six washed clothes out of the drum into the basket.
//   Drying rack ("3rdpart"): seven clothes hung on the rack.
//   Folding ("part4"): four dry clothes laid on the table, folded by taps, put into the cupboard.
// One strict chain: every step is opened only by the last callback of the step before, so at most
// one is open at any moment and nothing can be skipped.

#include "game/activities/ActivityFrame.h"
#include "game/activities/Indicator.h"

#include <array>
#include <vector>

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
    const StepFlags& stepFlags() const override { return steps_; }
    std::vector<StepGesture> openStepGestures() const override;
    const StepChain<Step>& steps() const { return steps_; }

    static constexpr int kDirtyCount = 6;
    static constexpr int kWashedCount = 6;
    static constexpr int kRackCount = 7;
    static constexpr int kDryCount = 4;
    static constexpr int kFoldTapCount = 11;

protected:
    void initActivity() override;
    void stepsTouchBegan(engine::Touch* touch, engine::Vec2 point) override;
    void stepsTouchMoved(engine::Touch* touch, engine::Vec2 point) override;
    void stepsTouchEnded(engine::Touch* touch, engine::Vec2 point) override;

private:
    // Which stage a dragged cloth belongs to: how it is held, where it lands, what follows.
    enum class Kind { Dirty, Washed, Rack, Dry };

    // One cloth to drag, the step that lets it be picked up and where it must go.
    struct Drag {
        Kind kind = Kind::Dirty;
        int row = 0; // in its stage's table
        Step step = Step::Count;
        DragItem item;
        engine::Node* target = nullptr;
        const char* hint = nullptr;     // the stage's hint, back after a release off target
        engine::Node* marker = nullptr; // the rack's place marker, shown while held
    };
    static constexpr int kDragCount = kDirtyCount + kWashedCount + kRackCount + kDryCount;

    // The nodes of one fold or put-away tap, taken once by name.
    struct FoldNodes {
        engine::Node* target = nullptr;
        std::array<engine::Node*, 2> shown{};
        std::array<engine::Node*, 2> hidden{};
        engine::Node* door = nullptr;
    };

    // Washing.
    void tapPipe();
    void tapPowder();
    void tapWashButton();
    void dirtyIn(int row);
    // Unloading and the rack.
    void washedOut(int row);
    void showRack();
    void hung(int row);
    void showFolding();
    // Folding and the cupboard.
    void laidOut(int row);
    void foldTap(int index);
    void afterFoldTap(int index);

    void pickUp(Drag& drag);
    bool lands(const Drag& drag);
    void land(Drag& drag);
    void letGo(Drag& drag);
    // The door of the machine, one picture of the two shown.
    void showDoor(bool open) const;
    void praise();
    // A step opened with its hint, as the last callback of the step before.
    void offer(Step step, const char* hint);

    StepChain<Step> steps_;
    std::array<Drag, kDragCount> drags_{};
    std::array<FoldNodes, kFoldTapCount> foldNodes_{};

    GirlRig girl_;
    GirlRig girl2_;
    GirlRig girl3_;
    Indicator indicator_;

    // Handles taken once, by name, from the node files.
    engine::Node* machine_ = nullptr; // "washMachin"
    engine::Timeline* machineTimeline_ = nullptr;
    engine::Node* rack_ = nullptr; // "3rdpart"
    engine::Timeline* rackTimeline_ = nullptr;
    std::array<engine::Timeline*, 4> treeTimelines_{};
    engine::Node* folding_ = nullptr; // "part4"
    engine::Timeline* foldingTimeline_ = nullptr;
    engine::Timeline* tree5Timeline_ = nullptr;
    engine::Timeline* cotton1Timeline_ = nullptr;
    engine::Timeline* cotton2Timeline_ = nullptr;

    engine::Node* pipe_ = nullptr;
    engine::Node* water_ = nullptr;
    engine::Node* powder_ = nullptr;     // "surf"
    engine::Node* washButton_ = nullptr; // "btnRect"
    engine::Sprite* changeDress_ = nullptr;
    engine::Node* doorOpen_ = nullptr;
    engine::Node* doorClose_ = nullptr;
    std::array<engine::Node*, kWashedCount> inDrum_{};
    std::array<engine::Node*, kWashedCount> inBasket_{};
    std::array<engine::Node*, kRackCount> hanging_{};
    std::array<engine::Node*, kDryCount> laid_{};
    std::array<engine::Node*, kDryCount> firstMark_{};
};
