#pragma once
// Activity 4: choosing an outfit. Root node file "scene4.csb".
// Four things go onto the girl one after another (dress, glasses, ribbons, shoes), each opened
// only by the last callback of the one before. Then twenty things wait on the rug, all at once and
// in any order, each for its own spot in the wardrobes; the popup comes with the twentieth.

#include "game/activities/ActivityFrame.h"
#include "game/activities/Indicator.h"
#include "game/activities/WindowScenery.h"

#include <array>

class OutfitActivity : public ActivityFrame {
public:
    enum class Step { Dress, Glasses, Ribbon, Shoe, Count };
    static constexpr int kGuidedCount = static_cast<int>(Step::Count);
    static constexpr int kFreeCount = 20;

    static engine::RefPtr<engine::Scene> createScene();
    OutfitActivity();
    const char* className() const override { return "GamePlayScene4th"; }

    void onEnterTransitionDidFinish() override;

    // The guided chain until the shoes are on, then the twenty free items.
    const StepFlags& stepFlags() const override;
    std::vector<StepGesture> openStepGestures() const override;
    const StepFlags& freeItems() const { return freeOpen_; }
    int placedCount() const { return placed_; }

protected:
    void initActivity() override;
    void stepsTouchBegan(engine::Touch* touch, engine::Vec2 point) override;
    void stepsTouchMoved(engine::Touch* touch, engine::Vec2 point) override;
    void stepsTouchEnded(engine::Touch* touch, engine::Vec2 point) override;

private:
    void putOn(int item);
    void next(int item);
    void openFreeChoice();
    void place(int item);
    bool anyFreeItemHeld() const;

    StepChain<Step> guided_;
    StepFlags freeOpen_{kFreeCount, StepFlags::Rule::Free};
    bool freeChoice_ = false; // the shoes are on and the twenty are offered
    int placed_ = 0;

    GirlRig girl_;
    WindowScenery window_;
    Indicator indicator_;
    engine::Node* rect_ = nullptr; // the drop area on the girl, the same for all four
    engine::Node* part2_ = nullptr;
    engine::Timeline* part2Timeline_ = nullptr;

    std::array<DragItem, kGuidedCount> guidedItems_;
    std::array<DragItem, kFreeCount> freeItems_;
    std::array<engine::Node*, kFreeCount> places_{};
};
