#pragma once
// What the parent gate and the parents' panel share: a layer over the screen they were opened
// on, with the screen dimmed behind a panel picture in its middle. It takes every touch and the
// back key while it is up, so nothing under it reacts, and only one such layer is up at a time.
// Leaving hides it at once and removes it in the next frame.
//
// The layer is a child of the screen it was opened on and goes with it.

#include "game/common/Music.h"

#include "engine/events/Events.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <string>
#include <utility>
#include <vector>

class GrownUpsLayer : public engine::Layer, public Music {
public:
    // The overlay's key listener (fixed priority 3) comes first and leaves keys to this one.
    static constexpr int kKeyPriority = 4;
    static constexpr float kGlobalZ = 50; // over the overlay and the exit dialog (20)

    // The gate or the panel that is up, or null.
    static GrownUpsLayer* up();

    ~GrownUpsLayer() override;

    bool onTouchBegan(engine::Touch* touch);
    void onKeyReleased(engine::KeyCode key);

protected:
    using engine::Layer::init;
    // Registers the listeners and puts the shade and `panelPicture` up; false if one is up already.
    bool initOver(const char* name, const char* panelPicture);
    // Puts the layer over `screen`, in front of everything on it.
    static void showOver(engine::Node* screen, GrownUpsLayer* layer);

    virtual void touched(engine::Vec2 world) = 0;
    virtual void backKey() = 0;
    void leave();
    bool leaving() const { return done_; }
    engine::Node* panel() const { return panel_; }

private:
    engine::RefPtr<engine::EventListenerKeyboard> keyListener_;
    engine::Node* panel_ = nullptr;
    bool done_ = false;
};

namespace panelparts {

// Whether the world point lies in the node's box (in its parent's space); a node that is not in
// a tree, or null, is never hit.
bool hits(const engine::Node* node, engine::Vec2 world);

// Sprites in a row, each `gap` after the one before, centred on `centreX` at height `y`; the row
// is scaled down to `maxWidth` if it would be wider. Returns the row's node.
engine::Node* addRow(engine::Node* parent, const std::vector<std::pair<std::string, float>>& pictures,
                     float centreX, float y, float maxWidth = 1e9f);

// A sprite named `name` at `at`, a child of `parent`.
engine::Sprite* addSprite(engine::Node* parent, const std::string& picture, const std::string& name,
                          engine::Vec2 at);

} // namespace panelparts
