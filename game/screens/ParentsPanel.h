#pragma once
// The parents' panel, behind the parent gate: all that a grown-up may change in one place, big
// and clear. The sound on and off (music and effects), the gate on and off (stored under
// "parentGate", so it lasts), the privacy policy and the store's list of the publisher's apps.
// It closes with its cross, its "back to the game" button, the back key, or after kIdleSeconds
// without a touch, so a phone handed back to a child does not stay on it.
//
// Its buttons are named "parentsSound", "parentsGate", "parentsPrivacy", "parentsStore",
// "parentsDone" and "parentsClose".

#include "game/screens/GrownUpsLayer.h"

class ParentsPanel : public GrownUpsLayer {
public:
    static constexpr double kIdleSeconds = 30;

    // What the grown-up asked for: the panel ("more"), or the privacy page (the privacy notice's
    // link), which then opens at once with the panel under it.
    enum class Asked { Panel, PrivacyPage };

    // The gate over `screen`, then the panel. `screenSound` is the screen's sound manager, whose
    // music button follows the panel's sound switch (may be null).
    static void openBehindGate(engine::Node* screen, Music* screenSound, Asked asked);
    static ParentsPanel* up();

    const char* className() const override { return "ParentsPanel"; }
    bool init(Music* screenSound);

private:
    using GrownUpsLayer::init;

    void touched(engine::Vec2 world) override;
    void backKey() override;
    void switchSound();
    void switchGate();
    void showSwitches();
    void close(const char* why);
    void restartIdle();

    Music* screenSound_ = nullptr; // not owned: the screen under the panel, or null
    engine::Sprite* soundSwitch_ = nullptr;
    engine::Sprite* gateSwitch_ = nullptr;
    engine::Node* privacy_ = nullptr;
    engine::Node* store_ = nullptr;
    engine::Node* done_ = nullptr;
    engine::Node* close_ = nullptr;
};
