#include "game/common/loadBanner.h"

#include "engine/storage/SettingsStore.h"
#include "game/bridge/NDKHelper.h"
#include "game/common/SettingsKeys.h"

namespace {
constexpr const char* kBannerGroup = "bannerSel";
}

loadBanner::~loadBanner()
{
    // The bridge must never call into a screen that is gone. Only our own record goes: the next
    // screen enters (and registers) before this one is destroyed at the end of the fade.
    if (bannerTarget_)
        NDKHelper::RemoveSelectorsOfTarget(kBannerGroup, bannerTarget_);
}

void loadBanner::setSceneScale(engine::Layer* layer)
{
    if (!engine::SettingsStore::instance().getBool(keys::bannerAllowed, false))
        return;
    if (!layer)
        return;
    bannerTarget_ = layer;
    setScale();
}

void loadBanner::setScale()
{
    SendMessageWithParams("loadAdMobBanner", engine::Value(engine::ValueMap{{"bundleid", "loadADMob"}}));
    NDKHelper::RemoveSelectorsInGroup(kBannerGroup);
    NDKHelper::AddSelector(kBannerGroup, "returnFromBanner", ndkSelector(&loadBanner::returnFromBanner),
                           bannerTarget_);
}

void loadBanner::stretchBack(engine::Layer* layer)
{
    if (layer)
        layer->setScaleY(1.0f);
}

void loadBanner::returnFromBanner(engine::Node*, void*) {}
