#include "game/screens/MainMenu.h"

#include "game/screens/ScreenFactory.h"

using namespace engine;

RefPtr<Scene> MainMenu::createScene() { return makeScene<MainMenu>(); }

bool MainMenu::init() { return Layer::init(); }

void MainMenu::onEnter()
{
    loadAd::onEnter();
    SettingsStore::instance().setBool("bannerAllowed", true);
    addSoundButton(550, 46.17f, this);
    setSceneScale(this);
}
