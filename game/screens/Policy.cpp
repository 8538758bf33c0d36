/*
 * Puts a group of stored settings back to fixed starting values, then moves on to Splash 0.4 s
 * after the entering transition has finished.
 */
#include "game/screens/Policy.h"

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/files/TextureCache.h"
#include "engine/platform/Log.h"
#include "game/screens/Splash.h"
#include "game/screens/ScreenFactory.h"

using namespace engine;

RefPtr<Scene> Policy::createScene() { return makeScene<Policy>(); }

bool Policy::init()
{
    if (!Layer::init())
        return false;
    TextureCache::instance().removeAllTextures();
    // Written on each entry whatever was stored before, so sound or effects switched off earlier
    // come back on; the parent gate's setting is not among them.
    SettingsStore& settings = SettingsStore::instance();
    settings.setBool("scaleY", false);
    settings.setInt("adData", 0);
    settings.setBool("soundState", true);
    settings.setBool("effectState", true);
    settings.setBool("firstStart", true);
    settings.setBool("touchState", true);
    settings.setBool("bannerAllowed", false);
    settings.setInt("useCase", 2);
    settings.setInt("load", 5);
    settings.setInt("show", 1);
    unused_ = false;
    return true;
}

void Policy::onEnterTransitionDidFinish()
{
    loadAd::onEnterTransitionDidFinish();
    log::debug("Policy entered");
    runAction(act::chain({{0.4, [this] {
                              // Clear the listeners before createScene(): Splash's init runs
                              // inside it, and listeners registered there would be wiped too if
                              // the order were swapped.
                              Director::instance().eventDispatcher().removeAllEventListeners();
                              runScene(Splash::createScene());
                          }}}));
}
