/*
 * Drives the audio backend from two stored switches and keeps the button's picture in step with
 * the music one. Switching music off mutes it by volume instead of stopping it. Starting and
 * stopping a track go by the flag held here, while effects go by the stored setting.
 */
#include "game/common/Music.h"

#include "engine/actions/Action.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Sprite.h"
#include "game/settings/SettingsKeys.h"

using engine::act::easeInOut;
using engine::act::scaleTo;
using engine::act::sequence;

namespace {
constexpr const char* kSoundOn = "soundOn.png";
constexpr const char* kSoundOff = "soundOff.png";
} // namespace

Music::Music() : settings_(engine::SettingsStore::instance())
{
    // With nothing stored, music starts muted, while playEffect falls back to true and still
    // sounds.
    musicOn_ = settings_.getBool(keys::soundState, false);
    effectsOn_ = settings_.getBool(keys::effectState, false);
    setbackGroundMusicVolume(musicOn_ ? 1.0f : 0.0f);
}

void Music::playEffect(const std::string& path, bool loop)
{
    // Read each time: the parents' panel may have switched effects off since this was made.
    if (!settings_.getBool(keys::effectState, true))
        return;
    engine::Audio::backend().playEffect(path, loop, 1.0f, 0.0f, 1.0f);
}

void Music::stopAllEffect() { engine::Audio::backend().stopAllEffects(); }

void Music::playbackGroundMusic(const std::string& path)
{
    // A request made while music is off is dropped, not remembered: switching on later only raises
    // the volume.
    if (musicOn_)
        engine::Audio::backend().playBackgroundMusic(path, true);
}

void Music::stopbackGroundMusic()
{
    if (musicOn_)
        engine::Audio::backend().stopBackgroundMusic(false);
}

void Music::setbackGroundMusicVolume(float volume) { engine::Audio::backend().setBackgroundMusicVolume(volume); }

void Music::addSoundButton(engine::Vec2 position, engine::Node* layer)
{
    const char* picture = musicOn_ ? kSoundOn : kSoundOff;
    // The callback holds a bare this, so this object must outlive the button.
    auto item = engine::MenuItemImage::create(picture, picture, [this](engine::Node* sender) {
        menuSoundCallback(sender);
    });
    item->setPosition(position);
    auto menu = engine::Menu::create({item});
    menu->setPosition(0, 0);
    layer->addChild(menu.get(), 2);
    soundItem_ = item.get();
    soundMenu_ = menu.get();
}

void Music::addSoundButton(float x, float y, engine::Node* layer) { addSoundButton({x, y}, layer); }

void Music::menuSoundCallback(engine::Node* sender)
{
    if (sender && sender == soundItem_)
        toggleSound();
}

void Music::toggleSound()
{
    // With the touch gate shut the button still bounces, down to 0.8 and back over 0.4 s, but
    // nothing is switched or stored.
    const bool touchOpen = settings_.getBool(keys::touchState, true);
    if (soundItem_)
        soundItem_->runAction(sequence({easeInOut(scaleTo(0.2, 0.8f)), easeInOut(scaleTo(0.2, 1.0f))}));
    if (!touchOpen)
        return;
    musicOn_ = !musicOn_;
    settings_.setBool(keys::soundState, musicOn_);
    setbackGroundMusicVolume(musicOn_ ? 1.0f : 0.0f);
    showSoundPicture(musicOn_ ? kSoundOn : kSoundOff);
}

// Ignores the touch gate, unlike toggleSound. Effects already playing are not stopped; the stored
// flag holds back later ones.
void Music::switchAllSound(bool on)
{
    musicOn_ = on;
    effectsOn_ = on;
    settings_.setBool(keys::soundState, on);
    settings_.setBool(keys::effectState, on);
    setbackGroundMusicVolume(on ? 1.0f : 0.0f);
    showSoundPicture(on ? kSoundOn : kSoundOff);
}

void Music::showSoundPicture(const char* picture)
{
    if (!soundItem_)
        return;
    // Both states get the same picture, so pressing the button does not flash the old one.
    soundItem_->setNormalImage(engine::Sprite::create(picture));
    soundItem_->setSelectedImage(engine::Sprite::create(picture));
}
