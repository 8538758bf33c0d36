/*
 * Resets the settings about downloaded pictures, shows the loading picture and opens the main menu
 * after three seconds. init() does it all in one go: textures are dropped first, then the settings
 * are written, then showLoading() builds the sprites and starts the timer.
 */
#include "game/screens/Splash.h"

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/files/TextureCache.h"
#include "engine/platform/Log.h"
#include "game/factory/ScreenFactory.h"
#include "game/screens/MainMenu.h"
#include "game/settings/SettingsKeys.h"

using namespace engine;

RefPtr<Scene> Splash::createScene() { return makeScene<Splash>(); }

bool Splash::init()
{
    if (!Layer::init())
        return false;
    TextureCache::instance().removeAllTextures();
    SettingsStore& settings = SettingsStore::instance();
    // These keys get the text "NULL", not an empty string, so a reader has to compare against that
    // word.
    for (const char* key : {"rulesMetaResponce", "rulesExitMetaResponce", "exitImagePath", "adImagePath",
                            "newImagePath"})
        settings.setString(key, "NULL");
    settings.setBool(keys::laodingImages, true);
    for (const char* key : {"downloadAdImageComplete", "downloadExitImageComplete", "downloadThumbImageComplete"})
        settings.setBool(key, false);
    log::debug("Splash init");
    showLoading();
    return true;
}

void Splash::showLoading()
{
    disableSceneTouch();
    setSceneScale(this);
    log::debug("Splash showLoading");

    const Size visible = Director::instance().getVisibleSize();
    const float w = visible.width, h = visible.height;
    titlePosition_ = {w / 2, h / 2};
    // Puts the loading sprite 34% of the height below the middle, which is 16% above the bottom:
    // with h = 960, 480 - 326.4 = 153.6.
    loadingPosition_ = {w / 2, h / 2 - h * 34 / 100};

    auto background = Sprite::create("adLoading/bg.png");
    background->setPosition(320, 480);
    addChild(background.get(), 30);
    background_ = background.get();

    auto title = Sprite::create("adLoading/title.png");
    title->setPosition(titlePosition_);
    addChild(title.get(), 30);
    title_ = title.get();

    auto loading = Sprite::create("adLoading/loading.png");
    loading->setPosition(loadingPosition_);
    addChild(loading.get(), 30);

    // On an upright screen the background is turned a quarter; the title and the loading sprite
    // stay as they are.
    if (w < h)
        background_->setRotation(90);

    runAction(act::chain({{3.0, [this] {
                              log::debug("Splash done, opening the main menu");
                              // Comes before the menu is created, so that listeners the menu
                              // registers while being built are not removed with the old ones.
                              Director::instance().eventDispatcher().removeAllEventListeners();
                              runScene(MainMenu::createScene());
                          }}}));
}

void Splash::onEnterTransitionDidFinish()
{
    GameScreen::onEnterTransitionDidFinish();
    log::debug("Splash entered");
}
