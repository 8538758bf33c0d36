/*
 * Empties the texture cache, writes fixed starting values over whatever the settings store held,
 * and moves on to the splash 0.4 s after the enter transition has finished.
 */
#include "game/screens/LaunchScreen.h"

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/files/TextureCache.h"
#include "engine/platform/Log.h"
#include "game/factory/ScreenFactory.h"
#include "game/screens/Splash.h"
#include "game/settings/SettingsKeys.h"

using namespace engine;

RefPtr<Scene> LaunchScreen::createScene() { return makeScene<LaunchScreen>(); }

bool LaunchScreen::init()
{
    if (!Layer::init())
        return false;
    TextureCache::instance().removeAllTextures();
    SettingsStore& settings = SettingsStore::instance();
    // A flag in spite of its name: MainMenu::collectAdsStatus does nothing until this key reads
    // true, so a run starts with no banner reported.
    settings.setBool(keys::scaleY, false);
    settings.setInt(keys::adData, 0);
    settings.setBool(keys::soundState, true);
    settings.setBool(keys::effectState, true);
    settings.setBool(keys::firstStart, true);
    settings.setBool(keys::touchState, true);
    settings.setBool(keys::bannerAllowed, false);
    settings.setInt(keys::useCase, 2);
    settings.setInt(keys::load, 5);
    settings.setInt(keys::show, 1);
    unused_ = false;
    return true;
}

void LaunchScreen::onEnterTransitionDidFinish()
{
    GameScreen::onEnterTransitionDidFinish();
    log::debug("Policy entered");
    runAction(act::chain({{0.4, [this] {
                              // Listeners go before the scene changes, so no touch or key handler
                              // registered earlier can act during the change.
                              Director::instance().eventDispatcher().removeAllEventListeners();
                              runScene(Splash::createScene());
                          }}}));
}
