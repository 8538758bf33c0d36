#pragma once
// The sound manager mixed into every screen: effects, background music and the music button.
// Music on/off is a copy of "soundState" taken at construction; effects play unless the parents'
// panel switched all sound off ("effectState" false).

#include "engine/base/Geometry.h"
#include "engine/ui/Menu.h"
#include "engine/storage/SettingsStore.h"

#include <string>

class Music {
public:
    Music();

    // Pitch 1, pan 0, gain 1, whatever the music state.
    void playEffect(const std::string& path, bool loop = false);
    void stopAllEffect();
    void playbackGroundMusic(const std::string& path);
    void stopbackGroundMusic();
    void setbackGroundMusicVolume(float volume);

    void addSoundButton(engine::Vec2 position, engine::Node* layer);
    void addSoundButton(float x, float y, engine::Node* layer);
    void menuSoundCallback(engine::Node* sender);
    void toggleSound();
    // All the game's sound, music and effects, on or off (the parents' panel); the music button
    // shows it.
    void switchAllSound(bool on);

    bool isMusicOn() const { return musicOn_; }
    engine::MenuItemImage* soundItem() const { return soundItem_; }

private:
    void showSoundPicture(const char* picture);

    bool musicOn_ = false;
    bool effectsOn_ = false;
    engine::MenuItemImage* soundItem_ = nullptr; // owned by its menu
    engine::Menu* soundMenu_ = nullptr;          // owned by the layer it was added to
    engine::SettingsStore& settings_;
};
