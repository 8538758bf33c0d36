#pragma once
// Activity 2: dressing and packing the school bag. Root node file "scene2.csb".
// Fourteen items are dragged from the side panel one after another: seven onto the girl, the comb
// rubbed over her hair, six into the bag; then two taps on the bag close it and put it on her back.
// Each step opens only from the last callback of the step before, so the chain cannot be skipped.

#include "game/activities/ActivityFrame.h"
#include "game/activities/DragItem.h"
#include "game/activities/GirlRig.h"
#include "game/activities/Indicator.h"
#include "game/activities/StepChain.h"
#include "game/activities/WindowScenery.h"

#include <array>

class DressingActivity : public ActivityFrame {
public:
    static engine::RefPtr<engine::Scene> createScene();
    DressingActivity();
    const char* className() const override { return "GamePlayScene2nd"; }

    void onEnterTransitionDidFinish() override;

    // The items in the order they are offered, then the two taps on the bag.
    enum class Step {
        Dress, Socks, Shoe, SkateBoard, Glasses, HandWatch, Ribbon, Comb,
        Tiffon, Sharpner, Pencil, Book, Rubber, Book2,
        CloseBag, WearBag, Count
    };
    static constexpr int kItemCount = static_cast<int>(Step::CloseBag);

    const StepChain<Step>& steps() const { return steps_; }
    const StepFlags& stepFlags() const override { return steps_; }
    std::vector<StepGesture> openStepGestures() const override;

protected:
    void initActivity() override;
    void stepsTouchBegan(engine::Touch* touch, engine::Vec2 point) override;
    void stepsTouchMoved(engine::Touch* touch, engine::Vec2 point) override;
    void stepsTouchEnded(engine::Touch* touch, engine::Vec2 point) override;

private:
    // What follows an item that has landed on the girl or in the bag.
    void landed(int item);
    void comb();
    void hairCombed();
    void closeBag();
    void wearBag();
    void finish();

    // The girl breathes again and `item` is offered.
    void offer(int item);
    void playHint(int item);
    engine::Node* bagPart(const char* name) const;

    StepChain<Step> steps_;
    GirlRig girl_;
    WindowScenery window_;
    Indicator indicator_;
    int combCount_ = 0;

    // Handles taken once, by name, from the root node file.
    std::array<DragItem, kItemCount> items_{};
    std::array<engine::Node*, kItemCount> targets_{};
    engine::Node* bag_ = nullptr;
    engine::Node* hand_ = nullptr; // "handP", the bag's pointer
};
