#pragma once
// The base of every screen: the shared operations plus the screen's sound manager, and the hook
// the selection screen calls before it starts an activity.

#include "game/common/Music.h"
#include "game/common/ScreenLayer.h"

class GameScreen : public ScreenLayer, public Music {
public:
    // Records the pair; nothing is shown or sent.
    void loadInterAd(engine::Layer* layer, engine::Node* menu);

    engine::Layer* adLayer() const { return adLayer_; }
    engine::Node* adMenu() const { return adMenu_; }

private:
    engine::Layer* adLayer_ = nullptr; // not owned
    engine::Node* adMenu_ = nullptr;   // not owned
};
