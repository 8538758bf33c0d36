#include "game/activities/ActivityFrame.h"

#include "engine/director/Director.h"
#include "engine/files/TextureCache.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/scene/SharedEdge.h"
#include "engine/storage/SettingsStore.h"
#include "game/common/ScreenSetup.h"
#include "game/common/Sounds.h"
#include "game/screens/ActivitySelection.h"
#include "game/settings/SettingsKeys.h"

using namespace engine;

namespace {
const Vec2 kCentre{320, 480};
const Vec2 kHomeButton{560.27f, 893.15f};
const Vec2 kSoundButton{500, 894.5f};
const Vec2 kExplosion{390, 480};
} // namespace

ActivityFrame::ActivityFrame(std::string rootFile, int levelNumber, Ending ending)
    : rootFile_(std::move(rootFile)), levelNumber_(levelNumber), ending_(ending)
{
}

bool ActivityFrame::init()
{
    if (!Layer::init())
        return false;
    TextureCache::instance().removeAllTextures(); // the previous screen's pictures go

    touchListener_ = listenForTouches(this);

    SettingsStore::instance().setInt(keys::sceneTurn, 5);

    addBannerBand(this);

    click_ = ParticleSystem::create("particles/click.plist");
    click_->setName("clickParticle");
    trail_ = ParticleSystem::create("particles/moveParticle.plist");
    trail_->setName("trailParticle");
    explosionNew_ = ParticleSystem::create("particles/explosionNew.plist");
    explosion_ = ParticleSystem::create("particles/explosion.plist");
    dressExplosion4_ = ParticleSystem::create("particles/dressExplosion4.plist");
    dressExplosion3_ = ParticleSystem::create("particles/dressExplosion3.plist");
    dressExplosion2_ = ParticleSystem::create("particles/dressExplosion2.plist");

    root_ = NodeReader::createNode(rootFile_);
    if (!root_)
        root_ = Node::create(); // a damaged file was reported; the frame stays usable
    auto timeline = NodeReader::createTimeline(rootFile_);
    mainTimeline_ = timeline.get();
    root_->runAction(timeline);
    mainTimeline_->gotoFrameAndPause(0);

    initActivity();
    resolveSteps();
    root_->setPosition(0, 0);
    addChild(root_.get(), 0);

    homeButton_ = Sprite::create("home.png");
    homeButton_->setName("home");
    return true;
}

void ActivityFrame::onEnter()
{
    homeButton_->setPosition(kHomeButton);
    if (!homeButton_->getParent())
        addChild(homeButton_.get(), 1);
    if (!soundItem())
        addSoundButton(kSoundButton, this);
    soundItem()->shareEdgeWith(homeButton_.get());

    placeStopped(this, click_.get(), kCentre, 6);
    placeStopped(this, explosion_.get(), kExplosion, 5);
    for (ParticleSystem* burst : {dressExplosion4_.get(), dressExplosion3_.get(), dressExplosion2_.get()})
        placeStopped(this, burst, kCentre, 5);
    if (!successSparkle_) {
        auto sparkle = ParticleSystem::create("particles/successSparkle_fullScreen.plist");
        successSparkle_ = sparkle.get();
        placeStopped(this, successSparkle_, kCentre, 6);
    }
    placeStopped(this, trail_.get(), kCentre, 6);
    placeStopped(this, explosionNew_.get(), kCentre, 6);

    setSceneScale(this);
    GameScreen::onEnter();
}

bool ActivityFrame::onTouchBegan(Touch* touch)
{
    if (!isSceneTouchEnable() || SettingsStore::instance().getBool(keys::touchStateParentScene, false))
        return false;

    const Vec2 point = convertToNodeSpace(touch->getLocation());
    click_->setPosition(point);
    click_->resetSystem();

    if (homeButtonHit(point, touch->getLocation())) {
        goHome();
        return false;
    }
    stepsTouchBegan(point);
    return true;
}

void ActivityFrame::onTouchMoved(Touch* touch)
{
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    click_->setPosition(point);
    stepsTouchMoved(point);
}

void ActivityFrame::onTouchEnded(Touch*)
{
    click_->stopSystem();
    stepsTouchEnded();
}

void ActivityFrame::onTouchCancelled(Touch* touch)
{
    // A cancelled touch counts as a release, so the steps let go of a held item in the same way.
    onTouchEnded(touch);
    click_->stopSystem();
}

bool ActivityFrame::homeButtonHit(Vec2 point, Vec2 worldPoint) const
{
    // Scaled to nothing after the hand-over: its box shrinks to a point that must not react.
    const Rect box = homeButton_->getBoundingBox();
    return box.size.width > 0 && box.size.height > 0 && box.containsPoint(point) &&
           onOwnSide(homeButton_.get(), soundItem(), worldPoint);
}

void ActivityFrame::goHome()
{
    Director::instance().eventDispatcher().removeAllEventListeners();
    stopAllActions(); // pending step callbacks go with them
    stopAllEffect();
    playEffect(sounds::selection);
    SettingsStore::instance().setInt(keys::handPointerPosition, 2);
    runScene(ActivitySelection::createScene());
}
