#include "game/common/BannerLayer.h"

#include "engine/storage/SettingsStore.h"
#include "game/bridge/NDKHelper.h"
#include "game/settings/SettingsKeys.h"

namespace {
constexpr const char* kBannerGroup = "bannerSel";
}

BannerLayer::~BannerLayer()
{
    // The bridge must never call into a screen that is gone. Only our own record goes: the next
    // screen enters (and registers) before this one is destroyed at the end of the fade.
    if (bannerTarget_)
        NDKHelper::RemoveSelectorsOfTarget(kBannerGroup, bannerTarget_);
}

void BannerLayer::setSceneScale(engine::Layer* layer)
{
    if (!engine::SettingsStore::instance().getBool(keys::bannerAllowed, false))
        return;
    if (!layer)
        return;
    bannerTarget_ = layer;
    setScale();
}

void BannerLayer::setScale()
{
    SendMessageWithParams("loadAdMobBanner", engine::Value(engine::ValueMap{{"bundleid", "loadADMob"}}));
    NDKHelper::RemoveSelectorsInGroup(kBannerGroup);
    NDKHelper::AddSelector(kBannerGroup, "returnFromBanner", ndkSelector(&BannerLayer::returnFromBanner),
                           bannerTarget_);
}

void BannerLayer::stretchBack(engine::Layer* layer)
{
    if (layer)
        layer->setScaleY(1.0f);
}

void BannerLayer::returnFromBanner(engine::Node*, void*) {}
