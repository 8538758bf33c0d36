/*
 * Builds the selection screen in stages: init() creates the pieces and finds the places, onEnter()
 * puts them on the layer, and the end of the transition starts the idle loop and the new stars. A
 * touch is tested against the home button first and then against the places. Both kinds of hit go
 * through leaveFor(), which takes the listeners away before it makes and runs the next scene.
 */
#include "game/screens/ActivitySelection.h"

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/files/TextureCache.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/platform/Log.h"
#include "engine/scene/SharedEdge.h"
#include "game/bridge/NDKHelper.h"
#include "game/common/ScreenSetup.h"
#include "game/common/Sounds.h"
#include "game/factory/ScreenFactory.h"
#include "game/screens/MainMenu.h"
#include "game/screens/RunProgress.h"
#include "game/settings/SettingsKeys.h"

#include <string>

using namespace engine;

namespace {
constexpr const char* kParticleFiles[] = {
    "Armatures/explosion_1.plist", "particles/explosion_2.plist", "particles/bubbleOnStart1.plist",
    "particles/explosion_1.plist", "particles/click_1.plist",     "particles/moveParticle.plist",
};
constexpr int kClickParticle = 4;
constexpr int kTrailParticle = 5;
// Buttons below this index silence running effects and play the selection sound.
constexpr int kButtonsWithSound = 3;
constexpr const char* kBannerTimer = "collectDataKey";
// The star on a finished activity's place: at its top right corner, popping in once, after the fade.
constexpr const char* kStarPicture = "selection/star.png";
constexpr float kStarInset = 16;
constexpr double kStarPopDelay = 0.2;
constexpr double kStarPopSeconds = 0.35;
} // namespace

RefPtr<Scene> ActivitySelection::createScene()
{
    return makeScene<ActivitySelection>();
}

bool ActivitySelection::init()
{
    if (!Layer::init())
        return false;
    // Comes before anything of this screen is loaded, so the pictures made below are not among
    // those dropped.
    TextureCache::instance().removeAllTextures();

    touchListener_ = listenForTouches(this);

    addBannerBand(this);

    for (std::size_t i = 0; i < particles_.size(); ++i)
        particles_[i] = ParticleSystem::create(kParticleFiles[i]);
    clickParticle_ = particles_[kClickParticle].get();
    clickParticle_->setName("clickParticle");
    trailParticle_ = particles_[kTrailParticle].get();
    trailParticle_->setName("trailParticle");

    root_ = NodeReader::createNode("selection.csb");
    if (!root_)
        root_ = Node::create(); // a damaged file was reported; the screen stays usable
    auto timeline = NodeReader::createTimeline("selection.csb");
    timeline_ = timeline.get();
    root_->runAction(timeline);
    // A place that is not found, as with the empty root above, leaves a null entry; addStars() and
    // onTouchBegan() skip it.
    for (int i = 0; i < kActivities; ++i)
        buttons_[i] = root_->getChildByName("home" + std::to_string(i));
    addStars();

    homeButton_ = Sprite::create("home.png");
    homeButton_->setName("home");

    // The direct call has to come before schedule(): collectData() unschedules kBannerTimer, so in
    // the other order the later tick would never come.
    collectData();
    schedule([this](float) { collectData(); }, 0.2f, kBannerTimer);
    return true;
}

void ActivitySelection::onEnter()
{
    // The parent checks here and below keep a second entry from adding the same node twice.
    if (!homeButton_->getParent()) {
        homeButton_->setPosition(33, 886);
        addChild(homeButton_.get(), 1);
    }
    if (!soundItem())
        addSoundButton(33, 820, this);
    soundItem()->shareEdgeWith(homeButton_.get());
    for (auto& particle : particles_)
        placeStopped(this, particle.get(), {320, 480}, 6);
    if (!root_->getParent())
        addChild(root_.get(), 0);
    setSceneScale(this);
    GameScreen::onEnter();
}

void ActivitySelection::onEnterTransitionDidFinish()
{
    GameScreen::onEnterTransitionDidFinish();
    timeline_->play("ani0", true);
    // New stars wait out the 0.2 s delay and then grow for 0.35 s, so they reach full size 0.55 s
    // after the transition. Clearing the list keeps them from popping again on another entry.
    for (Node* star : newStars_)
        star->runAction(act::sequence({act::delay(kStarPopDelay), act::easeInOut(act::scaleTo(kStarPopSeconds, 1.0f))}));
    newStars_.clear();
}

void ActivitySelection::addStars()
{
    // A child of its place: it grows with the place's idle loop, and takes no touch of its own,
    // since the places are tested by their own boxes.
    std::string finished;
    // Places count from 0 and activities from 1, so "home0" shows the star of activity 1.
    for (int i = 0; i < kActivities; ++i) {
        if (!buttons_[i] || !progress::isFinished(i + 1))
            continue;
        auto star = Sprite::create(kStarPicture);
        star->setName("star");
        const Size place = buttons_[i]->getContentSize();
        // Measured in the place's own space: on a place of 200 x 150 the star's position is (184,
        // 134).
        star->setPosition(place.width - kStarInset, place.height - kStarInset);
        // A new star starts at scale zero and stays unseen until onEnterTransitionDidFinish()
        // grows it; an older one is shown at full size at once. newStars_ holds plain pointers,
        // and it is the place that keeps the star alive as its child.
        if (progress::takeNewStar(i + 1)) {
            star->setScale(0);
            newStars_.push_back(star.get());
        }
        buttons_[i]->addChild(star.get(), 1);
        finished += " " + std::to_string(i + 1);
    }
    if (!finished.empty())
        log::event("selection stars" + finished);
}

void ActivitySelection::collectData()
{
    SendMessageWithParams("hideAd");
    SettingsStore::instance().setBool(keys::scaleY, false);
    stretchBack(this);
    unschedule(kBannerTimer);
}

bool ActivitySelection::onTouchBegan(Touch* touch)
{
    if (!isSceneTouchEnable() || SettingsStore::instance().getBool(keys::touchStateParentScene, false))
        return false;

    // The effects and the home button are in the layer's space, while onOwnSide() is given the
    // unconverted location.
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    clickParticle_->setPosition(point);
    clickParticle_->resetSystem();
    trailParticle_->setPosition(point);
    trailParticle_->resetSystem();

    if (homeButton_->getBoundingBox().containsPoint(point) &&
        onOwnSide(homeButton_.get(), soundItem(), touch->getLocation())) {
        leaveFor(&MainMenu::createScene, true);
        return false;
    }
    // The buttons are children of the root node, which lies at the origin unscaled.
    const Vec2 inRoot = root_->convertToNodeSpace(touch->getLocation());
    for (int i = 0; i < kActivities; ++i) {
        if (buttons_[i] && buttons_[i]->getBoundingBox().containsPoint(inRoot)) {
            startActivity(i);
            // Places 0 to 2 leave the touch unclaimed and places 3 to 6 claim it.
            return i >= kButtonsWithSound;
        }
    }
    return true;
}

void ActivitySelection::startActivity(int index)
{
    loadInterAd(this, nullptr);
    // Index 2 opens activity 3 with the selection sound; index 3 opens activity 4 and leaves
    // running effects alone.
    leaveFor([index] { return activityScene(index + 1); }, index < kButtonsWithSound);
}

void ActivitySelection::leaveFor(const std::function<RefPtr<Scene>()>& makeScene, bool withSound)
{
    // No second touch may reach the screen during the fade. The next screen is made only after
    // this, so its own listeners survive.
    Director::instance().eventDispatcher().removeAllEventListeners();
    if (withSound) {
        stopAllActions();
        stopAllEffect();
        playEffect(sounds::selection);
    }
    runScene(makeScene());
}

void ActivitySelection::onTouchMoved(Touch* touch)
{
    trailParticle_->setPosition(convertToNodeSpace(touch->getLocation()));
}

void ActivitySelection::onTouchEnded(Touch*)
{
    trailParticle_->stopSystem();
}

void ActivitySelection::onTouchCancelled(Touch* touch)
{
    onTouchEnded(touch);
}
