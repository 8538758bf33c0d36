#pragma once
// Activity 4: choosing an outfit. Root node file "scene4.csb".
// Four things go onto the girl one after another (dress, glasses, ribbons, shoes), each opened
// only by the last beat of the one before. Then twenty things wait on the rug, all at once and in
// any order, each for its own spot in the wardrobes; the popup comes with the twentieth.

#include "game/activities/ActivityFrame.h"
#include "game/activities/GirlRig.h"
#include "game/activities/StepChain.h"
#include "game/activities/WindowScenery.h"

#include <memory>
#include <vector>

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
    const StepFlags& freeItems() const { return freeOpen_; }
    int placedCount() const { return placed_; }

    // Where rows name nodes and beats play.
    enum Part : std::uint8_t { Root, Rug, Girl };
    enum Special { OpenFreeChoice, Placed };

protected:
    void initActivity() override;
    void specialBeat(int which) override;
    void afterPickUp(int row) override;
    void afterLetGo(int row) override;
    void afterTouch() override;

private:
    StepChain<Step> guided_;
    StepFlags freeOpen_{kFreeCount, StepFlags::Rule::Free};
    bool freeChoice_ = false; // the shoes are on and the twenty are offered
    int placed_ = 0;
    int justLetGo_ = -1; // the row let go by the touch that is ending

    GirlRig girl_;
    WindowScenery window_;
    engine::Timeline* rugTimeline_ = nullptr;
    // The rug's wave comes back half a second after every touch that ends. The waits are made
    // once and run again; touches that end together, with nothing else run on the screen between
    // them, share one.
    struct WaveBack {
        engine::RefPtr<engine::Action> wait;
        int touches = 0; // the touches it answers: the wave starts again once for each
    };
    void bringTheWaveBack();
    std::vector<std::unique_ptr<WaveBack>> waveBacks_;
    WaveBack* lastWaveBack_ = nullptr;
    unsigned long lastWaveFrame_ = 0;
    unsigned long lastWaveRun_ = 0;
};
