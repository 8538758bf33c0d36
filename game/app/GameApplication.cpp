#include "game/app/GameApplication.h"

#include "engine/director/Director.h"
#include "engine/files/Files.h"
#include "engine/files/TextureCache.h"
#include "engine/platform/Log.h"
#include "engine/storage/SettingsStore.h"
#include "engine/view/View.h"
#include "game/app/ActivityList.h"
#include "game/app/Runtime.h"
#include "game/screens/LaunchScreen.h"
#include "game/screens/ParentGate.h"
#include "game/screens/RunProgress.h"
#include "game/settings/SettingsKeys.h"

#include <memory>

using namespace engine;

namespace {
// Appended after the asset root, in this order.
constexpr const char* kSearchPaths[] = {"Armature", "adLoading", "misc", "scenes",
                                        "sounds",   "starsPop",  "promotion", "res"};

// A local static is built on the first call, so it does not depend on static initialisation order;
// the returned reference lets callers replace or empty the pointer.
std::unique_ptr<GameApplication>& theApplication()
{
    static std::unique_ptr<GameApplication> application;
    return application;
}
} // namespace

void GameApplication::initGLContextAttrs()
{
    Application::setContextAttributes({8, 8, 8, 8, 24, 8});
}

bool GameApplication::applicationDidFinishLaunching()
{
    log::debug("applicationDidFinishLaunching");
    View& view = View::instance();
    if (!view.exists())
        view.create("thisGame", view.getFrameSize());
    Director& director = Director::instance();
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 30);
    view.setDesignResolutionSize(640, 960);
    // The pictures at twice the design size for screens wider than 1.25 times it (a phone's, 1.7
    // to 2.3 times it), at the design size under 1x/ for the others, in a quarter of the memory:
    // the same sizes in design points either way.
    TextureCache& pictures = TextureCache::instance();
    pictures.setPictureSets({{1, "1x"}, {2, ""}});
    pictures.useSetForScreen(float(dayloop::Runtime::screenWidth()) / view.getDesignResolutionSize().width);
    for (const char* path : kSearchPaths)
        Files::instance().addSearchPath(path);
    enterActivities();

    auto scene = LaunchScreen::createScene();
    SettingsStore& settings = SettingsStore::instance();
    settings.setBool(keys::isAdLoaded, false);
    settings.setBool(keys::touchStateParentScene, false);
    director.runWithScene(scene);
    return true;
}

void GameApplication::applicationDidEnterBackground() { Director::instance().stopAnimation(); }

void GameApplication::applicationWillEnterForeground() { Director::instance().startAnimation(); }

namespace dayloop {
void appInit()
{
    log::debug("app init: creating the application");
    theApplication() = std::make_unique<GameApplication>();
}

void appShutdown()
{
    theApplication().reset();
    // A later start is a new run, as a new process would be.
    ParentGate::newRun();
    progress::newRun();
}
} // namespace dayloop
