#pragma once
// The title screen. (Placeholder until the menu screens land: shows the sound button only.)

#include "game/common/loadAd.h"

class MainMenu : public loadAd {
public:
    static engine::RefPtr<engine::Scene> createScene();
    const char* className() const override { return "MainMenu"; }
    bool init() override;
    void onEnter() override;
};
