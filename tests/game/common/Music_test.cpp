// The sound manager: effects, background music and the sound button.

#include "game/support/GameHarness.h"

#include "engine/audio/Audio.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "game/common/Music.h"

namespace {

// The sound state shows in three places that must agree: the stored "soundState", the button's
// picture and the volume of the audio backend. The tests read all three instead of trusting
// isMusicOn alone.
class MusicTest : public GameHarness {
protected:
    engine::SettingsStore& settings = engine::SettingsStore::instance();

    // A fresh Music with its button on the running scene, as a screen makes it.
    std::unique_ptr<Music> screenMusic()
    {
        auto music = std::make_unique<Music>();
        music->addSoundButton(550, 46, engine::Director::instance().getRunningScene());
        return music;
    }
    static std::string icon(const Music& music)
    {
        // The casts rely on both button images being sprites. Comparing the two here means that
        // each icon check also covers the pressed look.
        auto* normal = static_cast<engine::Sprite*>(music.soundItem()->normalImage());
        auto* pressed = static_cast<engine::Sprite*>(music.soundItem()->selectedImage());
        EXPECT_EQ(normal->picture(), pressed->picture());
        return normal->picture();
    }
    static float volume() { return engine::Audio::backend().backgroundMusicVolume(); }
};

TEST_F(MusicTest, WithNothingStoredMusicIsOffAndTheButtonSaysSo)
{
    // The launch stores "soundState" as true, so the key has to go before the default can be seen.
    settings.remove("soundState");
    auto music = screenMusic();
    EXPECT_FALSE(music->isMusicOn());
    EXPECT_EQ(icon(*music), "soundOff.png");
    EXPECT_EQ(volume(), 0.0f);
    music->playbackGroundMusic("sounds/bg.mp3");
    EXPECT_FALSE(saw("music sounds/bg.mp3"));
}

TEST_F(MusicTest, TwoPressesRestoreIconStoredValueAndVolume)
{
    settings.setBool("soundState", true);
    auto music = screenMusic();
    music->playbackGroundMusic("sounds/bg.mp3");
    EXPECT_TRUE(saw("music sounds/bg.mp3"));
    ASSERT_EQ(icon(*music), "soundOn.png");

    music->toggleSound();
    EXPECT_EQ(icon(*music), "soundOff.png");
    // The fallback is the opposite of the expected value, so a missing key fails the check too;
    // the same holds for the second press below.
    EXPECT_FALSE(settings.getBool("soundState", true));
    EXPECT_EQ(volume(), 0.0f);
    // The track keeps running at volume 0, so the second press has just the volume to restore and
    // no track to start again.
    EXPECT_FALSE(saw("music-stop")) << "switching off only silences the track";

    music->toggleSound();
    EXPECT_EQ(icon(*music), "soundOn.png");
    EXPECT_TRUE(settings.getBool("soundState", false));
    EXPECT_EQ(volume(), 1.0f);
}

TEST_F(MusicTest, APressWithTheGateClosedAnimatesAndChangesNothing)
{
    settings.setBool("soundState", true);
    auto music = screenMusic();
    settings.setBool("touchState", false);
    // The setBool above leaves a "set soundState" line of its own, which would match the last
    // check of this test.
    clearTrace();

    music->toggleSound();
    // The press shrinks the button to 0.8 by 0.2 s and brings it back to full size by 0.4 s, even
    // though the toggle is refused.
    wait(0.2);
    EXPECT_NEAR(music->soundItem()->getScale(), 0.8f, 0.01f);
    wait(0.2);
    EXPECT_NEAR(music->soundItem()->getScale(), 1.0f, 0.01f);
    EXPECT_EQ(icon(*music), "soundOn.png");
    EXPECT_TRUE(settings.getBool("soundState", false));
    EXPECT_EQ(volume(), 1.0f);
    EXPECT_FALSE(saw("set soundState *"));
}

TEST_F(MusicTest, TheButtonTogglesWhenTappedAndEffectsPlayAtFullGainWithMusicOff)
{
    settings.setBool("soundState", true);
    auto music = screenMusic();
    // Goes through the touch path, where the other tests call toggleSound directly.
    tap(headless::Driver::centreOf(music->soundItem()));
    EXPECT_FALSE(music->isMusicOn());

    music->playEffect("sounds/pop_up_close.mp3");
    EXPECT_TRUE(saw(effect("sounds/pop_up_close.mp3")));
    // The cast holds because the harness runs on the tracing backend, which remembers the gain of
    // the last effect.
    auto& backend = static_cast<engine::TraceAudio&>(engine::Audio::backend());
    EXPECT_EQ(backend.lastEffectGain(), 1.0f);
}

} // namespace
