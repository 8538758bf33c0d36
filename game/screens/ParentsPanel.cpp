/*
 * Builds the grown-ups' panel and turns each touch into its action. openBehindGate() is the way in
 * through ParentGate, and close() is the one way out for buttons, back key and idle countdown. The
 * two switches keep no state of their own: the settings store holds it, and the pictures are drawn
 * from there after each change.
 */
#include "game/screens/ParentsPanel.h"

#include "engine/actions/Action.h"
#include "engine/platform/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "game/settings/SettingsKeys.h"
#include "game/common/Sounds.h"
#include "game/screens/ParentGate.h"
#include "game/screens/PrivacyLink.h"
#include "game/screens/StoreLink.h"

#include <string>

using namespace engine;
using panelparts::addSprite;
using panelparts::hits;

namespace {
// Layout inside the panel, in its own points (560 by 800, origin bottom left); the labels of the
// two switches are part of the panel's picture, beside them.
constexpr Vec2 kSoundSwitchAt{440, 610};
constexpr Vec2 kGateSwitchAt{440, 500};
constexpr Vec2 kPrivacyAt{280, 370};
constexpr Vec2 kStoreAt{280, 256};
constexpr Vec2 kDoneAt{280, 124};
constexpr Vec2 kCloseAt{540, 780};

const char* switchPicture(bool on)
{
    return on ? "parents/switchOn.png" : "parents/switchOff.png";
}

bool soundOn()
{
    return SettingsStore::instance().getBool(keys::effectState, true);
}

bool gateOn()
{
    // Defaults to true, so with nothing stored the gate counts as on.
    return SettingsStore::instance().getBool(keys::parentGate, true);
}
} // namespace

void ParentsPanel::openBehindGate(Node* screen, Music* screenSound, Asked asked)
{
    // The lambda holds plain pointers and may run long after this call, once the question is
    // answered, so `screen` and `screenSound` must still be alive then.
    ParentGate::ask(screen, [screen, screenSound, asked] {
        auto panel = createWithInit<ParentsPanel>(screenSound);
        if (!panel)
            return;
        showOver(screen, panel.get());
        if (asked == Asked::PrivacyPage)
            PrivacyLink::open();
    });
}

ParentsPanel* ParentsPanel::up()
{
    // The cast gives null when the layer that is up is of another class, such as ParentGate.
    return dynamic_cast<ParentsPanel*>(GrownUpsLayer::up());
}

bool ParentsPanel::init(Music* screenSound)
{
    if (!initOver("parentsPanel", "parents/panel.png"))
        return false;
    screenSound_ = screenSound;
    Node* panel = this->panel();
    soundSwitch_ = addSprite(panel, switchPicture(soundOn()), "parentsSound", kSoundSwitchAt);
    gateSwitch_ = addSprite(panel, switchPicture(gateOn()), "parentsGate", kGateSwitchAt);
    privacy_ = addSprite(panel, "parents/privacy.png", "parentsPrivacy", kPrivacyAt);
    store_ = addSprite(panel, "parents/store.png", "parentsStore", kStoreAt);
    done_ = addSprite(panel, "parents/done.png", "parentsDone", kDoneAt);
    close_ = addSprite(panel, "overlay/cross.png", "parentsClose", kCloseAt);
    log::event("parents open");
    playEffect(sounds::popUpOpen);
    // Starts the first countdown, so a panel nobody touches closes as well.
    restartIdle();
    return true;
}

void ParentsPanel::touched(Vec2 world)
{
    // Comes before the hit tests, so a touch that lands on no button still counts as activity.
    restartIdle();
    if (hits(soundSwitch_, world)) {
        switchSound();
    } else if (hits(gateSwitch_, world)) {
        switchGate();
    } else if (hits(privacy_, world)) {
        playEffect(sounds::selection);
        PrivacyLink::open();
    } else if (hits(store_, world)) {
        playEffect(sounds::selection);
        StoreLink::open();
    } else if (hits(done_, world)) {
        close("done");
    } else if (hits(close_, world)) {
        close("cross");
    }
}

void ParentsPanel::backKey()
{
    close("back");
}

void ParentsPanel::switchSound()
{
    // The effects flag alone stands for music and effects together. Nothing is stored here:
    // showSwitches() reads the flag back, so the picture turns only if switchAllSound() has stored
    // it by then.
    const bool on = !soundOn();
    log::event(std::string("parents sound ") + (on ? "on" : "off"));
    if (screenSound_)
        screenSound_->switchAllSound(on);
    else
        Music::switchAllSound(on);
    playEffect(sounds::selection); // heard only when the sound came back on
    showSwitches();
}

void ParentsPanel::switchGate()
{
    const bool on = !gateOn();
    log::event(std::string("parents gate ") + (on ? "on" : "off"));
    // Must precede showSwitches(), which picks the picture from the stored value.
    SettingsStore::instance().setBool(keys::parentGate, on);
    playEffect(sounds::selection);
    showSwitches();
}

void ParentsPanel::showSwitches()
{
    soundSwitch_->setPicture(switchPicture(soundOn()));
    gateSwitch_->setPicture(switchPicture(gateOn()));
}

void ParentsPanel::close(const char* why)
{
    log::event(std::string("parents closed ") + why);
    playEffect(sounds::popUpClose);
    leave();
}

void ParentsPanel::restartIdle()
{
    // Drops the running countdown; otherwise the old one would still fire. Opened at 0 s and
    // touched at 20 s, the panel closes at 50 s, not 30 s. It stops every action on this node, so
    // another action run on the panel itself would end at the next touch.
    stopAllActions();
    runAction(act::chain({{kIdleSeconds, [this] { close("timeout"); }}}));
}
