#pragma once
// The activity-complete popup: a short celebration from "levelUp.csb", then home (to the selection
// screen) and replay (the same activity again). It never claims a touch, so the activity below
// sees every touch as well.

#include "game/common/Music.h"
#include "game/common/ScreenLayer.h"

#include "engine/events/Events.h"
#include "engine/nodefile/Timeline.h"

#include <functional>

class CompletionPopup : public ScreenLayer, public Music {
public:
    static constexpr double kLevelEndSeconds = 0.83;
    static constexpr double kGameEndSeconds = 1.67;

    // The activities pass no menu.
    static engine::RefPtr<CompletionPopup> create(engine::Node* menu, engine::Layer* layer, int levelNumber);

    const char* className() const override { return "LevelUp"; }
    using ScreenLayer::init;
    virtual bool init(engine::Node* menu, engine::Layer* layer, int levelNumber);

    // After an activity: completion sound, "ani1", buttons after 0.83 s.
    void showLevelEnd();
    // After the last activity: "ani2", buttons after 1.67 s.
    void showGameEnd();
    // Starts activity n (1..7) again; any other number does nothing.
    void runSceneNumber(int n);

    bool onTouchBegan(engine::Touch* touch);

    bool buttonsActive() const { return buttonsActive_; }
    int levelNumber() const { return levelNumber_; }
    engine::Layer* parentLayer() const { return parentLayer_; }

private:
    void celebrate(const char* kind, double seconds, std::function<void()> start);
    // Stops what the popup runs and every effect, and takes every listener away before leaving.
    void prepareToLeave();

    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    engine::Layer* parentLayer_ = nullptr; // not owned: the activity that holds the popup
    int levelNumber_ = 0;
    engine::Node* root_ = nullptr;   // child of the popup
    engine::Node* home_ = nullptr;   // root / "black" / "bg" / "home"
    engine::Node* replay_ = nullptr; // root / "black" / "bg" / "replay"
    engine::Timeline* timeline_ = nullptr;
    bool buttonsActive_ = false;
};
