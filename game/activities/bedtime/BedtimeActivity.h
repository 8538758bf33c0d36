#pragma once
// Activity 7: bath and bedtime, the last activity of the day. Root node file "scene7th.csb".
// Three parts on one screen, one strict chain: the swimsuit top and bottoms dragged onto the girl;
// in the bath ("part2") the soap rubbed on her face, the shampoo, the shower and the towel rubbed
// until she is dry; in the bedroom ("part3") a tap on the girl puts her into bed, a tap on the bed
// tucks her in and puts the lights out. Then the end-of-game popup.

#include "game/activities/ActivityFrame.h"
#include "game/activities/DragItem.h"
#include "game/activities/GirlRig.h"
#include "game/activities/Indicator.h"
#include "game/activities/Rubbing.h"
#include "game/activities/StepChain.h"

#include <array>

class BedtimeActivity : public ActivityFrame {
public:
    static engine::RefPtr<engine::Scene> createScene();
    BedtimeActivity();
    const char* className() const override { return "GamePlayScene7th"; }

    void onEnterTransitionDidFinish() override;

    // The chain, in the order the child plays it.
    enum class Step { UpperClothes, LowerClothes, Soap, Shampoo, Shower, Towel, Girl, Bed, Count };
    const StepFlags& stepFlags() const override { return steps_; }
    std::vector<StepGesture> openStepGestures() const override;

protected:
    void initActivity() override;
    void stepsTouchBegan(engine::Touch* touch, engine::Vec2 point) override;
    void stepsTouchMoved(engine::Touch* touch, engine::Vec2 point) override;
    void stepsTouchEnded(engine::Touch* touch, engine::Vec2 point) override;

private:
    // The four things the child picks up, in chain order.
    enum Tool { UpperTool, LowerTool, SoapTool, TowelTool, kToolCount };
    struct Carried {
        DragItem item;                // the node that follows the finger
        engine::Node* rest = nullptr; // the same thing resting, which the child touches
        engine::Node* drop = nullptr; // where the clothes go on; none for the rubbing tools
        RubZone face;                 // the rubbing tools: her face and what changes on it
        RubCounter strokes;
    };

    bool hit(Step step, const engine::Node* target, engine::Vec2 point) const;
    void pickUp(Tool tool);
    void carry(Tool tool, engine::Vec2 point);
    void letGo(Tool tool);

    void upperClothesOn();
    void lowerClothesOn();
    void faceSoaped();
    void faceDried();
    void tapShampoo();
    void tapShower();
    void tapGirl();
    void tapBed();

    StepChain<Step> steps_;
    std::array<Carried, kToolCount> tools_{};

    GirlRig girl_;      // "girl": changing clothes
    GirlRig bathGirl_;  // "part2" / "girl2": in the bath
    GirlRig bedGirl_;   // "part3" / "girl3": standing by her bed
    GirlRig sleepGirl_; // "part3" / "girl4": in bed
    Indicator indicator_;
    engine::Node* part2_ = nullptr;
    engine::Timeline* part2Timeline_ = nullptr;
    engine::Node* part3_ = nullptr;
    engine::Timeline* part3Timeline_ = nullptr;
    engine::Timeline* cotton1Timeline_ = nullptr;
    engine::Timeline* cotton2Timeline_ = nullptr;

    // Handles taken once, by name, from the node files.
    engine::Node* shampoo_ = nullptr; // "part2" / "tool1"
    engine::Node* shower_ = nullptr;  // "part2" / "tool2"
    engine::Node* girlRect_ = nullptr;
    engine::Node* bedRect_ = nullptr;
};
