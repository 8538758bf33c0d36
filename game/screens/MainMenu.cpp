/*
 * Sets up the title screen from node files, keeps its animations going, and turns touches into a
 * start of play or a call of the parent gate. init loads the main parts, onEnter attaches them
 * once and makes a new overlay on each entry, and onEnterTransitionDidFinish starts the banner
 * timer and the intro. New touches are refused while scene touch is off or the overlay has
 * isAdShowing set. Pressing play shuts off input first and leaves the screen after two short
 * steps.
 */
#include "game/screens/MainMenu.h"

#include "engine/director/Director.h"
#include "engine/files/TextureCache.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/platform/Log.h"
#include "game/bridge/NDKHelper.h"
#include "game/common/ScreenSetup.h"
#include "game/common/Sounds.h"
#include "game/factory/ScreenFactory.h"
#include "game/screens/ActivitySelection.h"
#include "game/screens/GateRestBadge.h"
#include "game/screens/MainMenuOverlay.h"
#include "game/screens/ParentsPanel.h"
#include "game/settings/SettingsKeys.h"

#include <string>

using namespace engine;

namespace {
// Indexed by MainMenu::Child, so the two lists must change together: entry 7, "more", is what
// children_[More] finds in the root node, and its timeline comes from "more.csb".
constexpr const char* kChildNames[MainMenu::kChildren] = {
    "clouds", "bird1", "bird2", "bird3", "butterFly1", "butterFly2", "title", "more", "play", "girl", "kitty",
};
// collectAdsStatus stops the timer by this key, so schedule and unschedule must use the same one.
constexpr const char* kBannerTimer = "collectDataKey1";
constexpr Vec2 kRestBadgeAt{100, 100}; // the "more" button's top right corner
} // namespace

RefPtr<Scene> MainMenu::createScene()
{
    return makeScene<MainMenu>();
}

bool MainMenu::init()
{
    if (!Layer::init())
        return false;
    TextureCache::instance().removeAllTextures();
    SettingsStore::instance().setInt(keys::sceneTurn, 0);
    touchListener_ = listenForTouches(this);

    clickParticle_ = ParticleSystem::create("particles/click.plist");
    clickParticle_->setName("clickParticle");
    trailParticle_ = ParticleSystem::create("particles/moveParticle.plist");
    trailParticle_->setName("trailParticle");
    placeStopped(this, trailParticle_.get(), {320, 480}, 6);

    root_ = NodeReader::createNode("mainPage.csb");
    if (!root_)
        root_ = Node::create(); // a damaged file was reported; the screen stays usable
    mainTimeline_ = NodeReader::createTimeline("mainPage.csb");
    return true;
}

void MainMenu::onEnter()
{
    stopbackGroundMusic();
    playbackGroundMusic("sounds/bg.mp3");

    placeStopped(this, clickParticle_.get(), {320, 480}, 6);

    // A root without a parent means the first entry. Later entries skip this block, or the sound
    // button, the banner band and the running timelines would be added twice.
    if (!root_->getParent()) {
        addChild(root_.get(), 0);
        root_->runAction(mainTimeline_);
        addSoundButton(550, 46.17f, this);
        for (int i = 0; i < kChildren; ++i) {
            children_[i] = root_->getChildByName(kChildNames[i]);
            childTimelines_[i] = NodeReader::createTimeline(std::string(kChildNames[i]) + ".csb");
            if (children_[i])
                children_[i]->runAction(childTimelines_[i]);
        }
        if (Node* more = children_[More])
            moreRest_ = GateRestBadge::attach(more, kRestBadgeAt, more->getChildByName("btn"));

        addBannerBand(this);
    }

    SettingsStore& settings = SettingsStore::instance();
    settings.setBool(keys::bannerAllowed, true);
    auto overlay = MainMenuOverlay::create(nullptr, this);
    settings.setBool(keys::isAdShowing, false);
    settings.setBool(keys::isOnMain, true);
    SendMessageWithParams("hideAd");
    setScaleY(1.0f);
    if (overlay) {
        if (overlay_)
            overlay_->removeFromParent(); // entered again: the overlay is made fresh
        // A bare pointer: the screen's child list keeps the overlay alive. Its order of 30 puts it
        // over the root node at 0 and the explosion at 6.
        overlay_ = overlay.get();
        addChild(overlay_, 30);
    }
    setSceneScale(this);
    GameScreen::onEnter();
}

void MainMenu::onEnterTransitionDidFinish()
{
    GameScreen::onEnterTransitionDidFinish();
    // Checks at once, as the timer's first call comes a fifth of a second later.
    collectAdsStatus(0);
    schedule([this](float dt) { collectAdsStatus(dt); }, kBannerCheckSeconds, kBannerTimer);
    startIntro();
}

// Each delay counts from the step before: the buttons and the title start at 0.5 s,
// "characterCome" at 1.5 s, the clouds, birds and butterflies at 4.5 s. The idle loops and the
// title's repeat run beside this chain from the start.
void MainMenu::startIntro()
{
    runAction(act::chain({
        {0.5,
         [this] {
             playEffect("sounds/welcome .wav");
             childTimelines_[Play]->play("ani0", true);
             childTimelines_[More]->play("ani0", true);
             childTimelines_[Title]->play("ani0", false);
         }},
        {1.0, [this] { mainTimeline_->play("characterCome", false); }},
        {3.0,
         [this] {
             mainTimeline_->play("birdsAni", true);
             for (Child child : {Clouds, Bird1, Bird2, Bird3, ButterFly1, ButterFly2})
                 childTimelines_[child]->play("ani0", true);
         }},
    }));

    startIdleLoop(children_[Girl], childTimelines_[Girl].get());
    startIdleLoop(children_[Kitty], childTimelines_[Kitty].get());

    // The repeat takes 1.5 + 2.33 = 3.83 s, so "ani1" plays at 1.5 s, 5.33 s and so on, the first
    // time 1 s after the intro has started "ani0". The bare pointer holds because childTimelines_
    // owns the timeline.
    Timeline* title = childTimelines_[Title].get();
    runAction(
        act::repeatForever(act::chain({{1.5, [title] { title->play("ani1", false); }}, {2.33, nullptr}})));

    auto explosion = ParticleSystem::create("particles/itemExplosion.plist");
    explosion->setPosition(320, 480);
    addChild(explosion.get(), 6);
    explosion->stopSystem();
}

// Plays four clips in turn for as long as the node runs actions: "breathing" at 0 s, "ani0" at
// 2.33 s, "ani1" at 4.33 s, "ani2" at 6.33 s, and round again at 8.33 s. The last, empty step
// gives "ani2" its 2 s. The timeline is captured bare and must stay owned by childTimelines_.
void MainMenu::startIdleLoop(Node* node, Timeline* timeline)
{
    if (!node)
        return;
    auto play = [timeline](const char* name) { return [timeline, name] { timeline->play(name, false); }; };
    node->runAction(act::repeatForever(act::chain({{0, play("breathing")},
                                                   {2.33, play("ani0")},
                                                   {2.0, play("ani1")},
                                                   {2.0, play("ani2")},
                                                   {2.0, nullptr}})));
}

// Called by the timer; the flag under keys::scaleY is what tells of a banner. Each check that
// finds it set scales the scene again and starts a chain of its own; the first chain to end stops
// the timer, so at 0.2 s a check there are about 40 after the first report.
void MainMenu::collectAdsStatus(float)
{
    if (!SettingsStore::instance().getBool(keys::scaleY, false))
        return;
    ++bannerChecks_;
    log::debugf("main menu banner check %d found a banner", bannerChecks_);
    setSceneScale(this);
    runAction(act::chain({{kBannerCheckSpan, [this] { unschedule(kBannerTimer); }}}));
}

bool MainMenu::onTouchBegan(Touch* touch)
{
    // Read afresh on each touch, since the overlay changes it while the menu is up.
    noticeShowing_ = SettingsStore::instance().getBool(keys::isAdShowing, false);
    if (!isSceneTouchEnable() || noticeShowing_)
        return false;

    const Vec2 point = convertToNodeSpace(touch->getLocation());
    clickParticle_->resetSystem();
    clickParticle_->setPosition(point);
    trailParticle_->resetSystem();
    trailParticle_->setPosition(point);
    log::debugf("main menu touch at %.1f, %.1f", point.x, point.y);

    // The buttons are children of the root node.
    const Vec2 inRoot = root_->convertToNodeSpace(touch->getLocation());
    if (children_[Play] && children_[Play]->getBoundingBox().containsPoint(inRoot))
        pressPlay();
    else if (children_[More] && children_[More]->getBoundingBox().containsPoint(inRoot))
        pressMore();
    // Claimed even when no button was hit, so that the trail follows the finger and is stopped
    // when it lifts.
    return true;
}

void MainMenu::pressPlay()
{
    // Must be done here: the touch listener is removed below, so onTouchEnded will not come to
    // stop the particles.
    stopTouchParticles();
    if (auto* burst = dynamic_cast<ParticleSystem*>(children_[Play]->getChildByName("Particle"))) {
        burst->resetSystem();
        burst->setVisible(true);
    }
    stopAllEffect();
    playEffect("sounds/playBtn.mp3");
    // From the press on nothing may reach the menu: neither listeners nor the gate are open.
    Director::instance().eventDispatcher().removeAllEventListeners();
    disableSceneTouch();
    // The voice starts 0.75 s after the press and the next screen 1.5 s after it.
    children_[Play]->runAction(act::chain({
        {kPlayHalfSeconds,
         [this] {
             stopAllEffect();
             playEffect("sounds/letsPlay.mp3");
         }},
        {kPlayHalfSeconds,
         [this] {
             cleanup(); // every action and timer of the menu and its children
             runScene(ActivitySelection::createScene());
         }},
    }));
}

void MainMenu::pressMore()
{
    stopAllEffect();
    playEffect(sounds::selection);
    stopTouchParticles();
    if (moreRest_)
        moreRest_->nod();
    // Leaving the game, and what a parent may change, are for grown-ups: the gate asks first.
    ParentsPanel::openBehindGate(this, this, ParentsPanel::Asked::Panel);
}

void MainMenu::stopTouchParticles()
{
    clickParticle_->stopSystem();
    trailParticle_->stopSystem();
}

void MainMenu::onTouchMoved(Touch* touch)
{
    trailParticle_->setPosition(convertToNodeSpace(touch->getLocation()));
}

void MainMenu::onTouchEnded(Touch*)
{
    stopTouchParticles();
}

// A touch taken away by the system ends like a lifted one, or the particles would go on.
void MainMenu::onTouchCancelled(Touch* touch)
{
    onTouchEnded(touch);
}
