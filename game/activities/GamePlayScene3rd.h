#pragma once
// Activity 3: breakfast. Root node file "scene3.csb".
// A chain of 26 taps, nothing is dragged: bread and jam on a close-up board, then the stove
// close-up "part2" (oil, burner, egg, salt), the blender close-up "part3" (eight fruits, the motor,
// the glass), the milk close-up "part4", and the girl eating and drinking at the table. Each step
// opens only from the last callback of the step before, so at most one is open at a time.

#include "game/activities/ActivityFrame.h"
#include "game/activities/WindowScenery.h"

#include <array>

class GamePlayScene3rd : public ActivityFrame {
public:
    static engine::RefPtr<engine::Scene> createScene();
    GamePlayScene3rd();
    const char* className() const override { return "GamePlayScene3rd"; }

    void onEnterTransitionDidFinish() override;

    static constexpr int kStepCount = 26;
    static constexpr int kFirstFruitStep = 11;
    static constexpr int kFruitCount = 8;
    static constexpr int kFirstEatingStep = 22;
    static constexpr int kEatingCount = 5;

    // The step that is open now, 0 while none is (a sequence is playing, or the chain is done).
    int openStep() const;

protected:
    void initActivity() override;
    void stepsTouchBegan(engine::Touch* touch, engine::Vec2 point) override;

private:
    // The work at the tap and the sequence that follows, one case per row of the step table.
    void tapped(int step);
    void tappedFruit(int fruit);
    void tappedEating(int eating);
    void finish();

    void open(int step) { stepOpen_[step] = true; }
    engine::Node* target(int step) const { return targets_[step]; }

    std::array<bool, kStepCount + 1> stepOpen_{}; // 1-based, as the step table counts
    std::array<engine::Node*, kStepCount + 1> targets_{};

    engine::Node* part2_ = nullptr;
    engine::Node* girl_ = nullptr;
    engine::Timeline* girlTimeline_ = nullptr;
    engine::Timeline* part2Timeline_ = nullptr;
    WindowScenery window_;
    engine::Node* part3_ = nullptr;
    engine::Node* part4_ = nullptr;
    engine::Timeline* part3Timeline_ = nullptr;
    engine::Timeline* part4Timeline_ = nullptr;

    // Nodes the steps change directly (the timelines do the rest).
    engine::Node* fire_ = nullptr;      // part2 "ParticleFire"
    engine::Node* part2Hand_ = nullptr; // part2 "handP"
    engine::Node* btnRed_ = nullptr;    // part3 "jugMotor"/"btnRed"
    engine::Node* btnGreen_ = nullptr;  // part3 "jugMotor"/"btnGreen"
};
