#include "game/common/loadBanner.h"

#include "engine/storage/SettingsStore.h"
#include "game/bridge/NDKHelper.h"

loadBanner::~loadBanner()
{
    // The bridge must never call into a screen that is gone.
    if (bannerTarget_)
        NDKHelper::RemoveSelectorsInGroup("bannerSel");
    bannerTarget_ = nullptr;
}

void loadBanner::setSceneScale(engine::Layer* layer)
{
    if (!engine::SettingsStore::instance().getBool("bannerAllowed", false))
        return;
    bannerTarget_ = layer;
    setScale();
}

void loadBanner::setScale()
{
    SendMessageWithParams("loadAdMobBanner", engine::Value(engine::ValueMap{{"bundleid", "loadADMob"}}));
    NDKHelper::RemoveSelectorsInGroup("bannerSel");
    NDKHelper::AddSelector("bannerSel", "returnFromBanner",
                           ndkSelector(&loadBanner::returnFromBanner), bannerTarget_);
}

void loadBanner::stretchBack(engine::Layer* layer) { layer->setScaleY(1.0f); }

void loadBanner::returnFromBanner(engine::Node*, void*) {}
