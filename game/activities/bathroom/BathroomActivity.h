#pragma once
// Activity 1: the morning bathroom routine. Root node file "scene1Part1.csb" (the toilet), with
// the washbasin "scene1Part2.csb" nested in it as "2ndPart". A strict chain of eleven steps:
// toilet, flush, arm soap, tap, arm towel, face soap, shower, face towel, paste, brush, glass.

#include "game/activities/ActivityFrame.h"
#include "game/activities/DragItem.h"
#include "game/activities/GirlRig.h"
#include "game/activities/Rubbing.h"
#include "game/activities/StepChain.h"

#include <array>

class BathroomActivity : public ActivityFrame {
public:
    static engine::RefPtr<engine::Scene> createScene();
    BathroomActivity();
    const char* className() const override { return "GamePlayScene1st"; }

    void onEnterTransitionDidFinish() override;

    enum class Step { Toilet, Flush, ArmSoap, Tap, ArmTowel, FaceSoap, Shower, FaceTowel, Paste, Brush, Glass, Count };
    // The four rubbing steps, in the order they come.
    enum Rub { ArmSoap, ArmTowel, FaceSoap, FaceTowel, kRubStepCount };

    const StepChain<Step>& steps() const { return steps_; }
    const StepFlags& stepFlags() const override { return steps_; }
    std::vector<StepGesture> openStepGestures() const override;

protected:
    void initActivity() override;
    void stepsTouchBegan(engine::Touch* touch, engine::Vec2 point) override;
    void stepsTouchMoved(engine::Touch* touch, engine::Vec2 point) override;
    void stepsTouchEnded(engine::Touch* touch, engine::Vec2 point) override;

private:
    // A rubbing zone on the girl and the pointer that goes when that zone is far enough (none on
    // the face).
    struct RubZoneNodes {
        RubZone zone;
        engine::Node* pointer = nullptr;
    };
    struct RubNodes {
        DragItem item;                 // dragged
        engine::Node* shelf = nullptr; // the same thing resting on the shelf
        std::array<engine::Node*, 2> pointers{};
        std::array<RubZoneNodes, 2> zones{};
        int zoneCount = 0;
        RubCounter strokes;
    };

    // Tap steps.
    void tapToilet();
    void tapFlush();
    void tapTap();
    void tapShower();
    void tapPaste();
    void tapBrush();
    void tapGlass();
    void finish();

    // Rubbing steps: one mechanism, one completion per step.
    void pickUp(Rub step, engine::Vec2 point);
    void rubMove(Rub step, engine::Vec2 point);
    void letGo(Rub step);
    void complete(Rub step);
    void completeArmSoap();
    void completeArmTowel();
    void completeFaceSoap();
    void completeFaceTowel();
    // A rubbing step done: nothing is held, its pointers go and its item eases home.
    void endRub(Rub step);
    // Item back on the shelf after its 0.5 s move home.
    void putBackOnShelf(Rub step);
    static Step stepOf(Rub rub);

    engine::Node* part2Child(const char* name) const;

    engine::Node* part2_ = nullptr;
    StepChain<Step> steps_;
    GirlRig girl1_; // at the toilet
    GirlRig girl2_; // at the washbasin
    engine::Timeline* part2Timeline_ = nullptr;

    // Handles taken once, by name, from the two node files.
    engine::Node* rect_ = nullptr;
    engine::Node* cumondButton_ = nullptr;
    engine::Node* grid_ = nullptr;
    engine::Node* handP_ = nullptr;
    engine::Node* rect3_ = nullptr;
    engine::Node* showerRect_ = nullptr;
    engine::Node* tube_ = nullptr;
    engine::Node* toothBrush_ = nullptr;
    engine::Node* glass_ = nullptr;
    engine::Node* soap1_ = nullptr;
    engine::Node* soap2_ = nullptr;
    engine::Node* dirt1_ = nullptr;
    engine::Node* dirt2_ = nullptr;
    engine::Node* handDrop1_ = nullptr;
    engine::Node* handDrop2_ = nullptr;
    engine::Node* faceSoap_ = nullptr;
    engine::Node* faceDrop_ = nullptr;
    engine::Node* paste_ = nullptr;
    engine::Node* particle1_ = nullptr;
    engine::Node* particle2_ = nullptr;
    std::array<RubNodes, kRubStepCount> rub_{};
};
