/*
 * Runs the privacy notice and the exit dialog as two timelines over the menu, with a few flags
 * deciding what a touch or a back key means. init loads the notice and loadDefault2 adds the key
 * listener and the dialog. onTouchBegan and onKeyReleased then pick one of the open and close
 * methods. These turn scene touch off when a transition starts, and where it is given back, that
 * happens after kSettleSeconds. While scene touch is off or the dialog is up, touches are tested
 * against "yes" and "no" alone.
 */
#include "game/screens/MainMenuOverlay.h"

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/platform/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/bridge/NDKHelper.h"
#include "game/common/Sounds.h"
#include "game/screens/GateRestBadge.h"
#include "game/screens/ParentsPanel.h"
#include "game/settings/SettingsKeys.h"

using namespace engine;

namespace {
constexpr const char* kOverlayFile = "mainAdPort.csb";
constexpr const char* kDialogFile = "exitMenu.csb";

// A node the file should have held: a miss was reported; this one lies far away with no size, so
// no touch ever hits it and every handle stays usable.
Node* childOrStandIn(Node* parent, const char* name, std::vector<RefPtr<Node>>& standIns)
{
    if (Node* child = parent->getChildByName(name))
        return child;
    auto standIn = Node::create();
    standIn->setName(name);
    standIn->setPosition(-100000, -100000);
    standIns.push_back(standIn);
    return standIn.get();
}

// Loads a node file placed centred over the screen, with its timeline run and frozen at frame 0.
Node* addCentredFile(Node* layer, const char* file, Timeline*& timeline)
{
    RefPtr<Node> root = NodeReader::createNode(file);
    if (!root)
        root = Node::create(); // a damaged file was reported; the overlay stays usable
    root->setPosition(320, 480);
    root->setAnchorPoint({0.5f, 0.5f});
    root->setGlobalZOrder(20);
    layer->addChild(root.get(), 0);
    auto loaded = NodeReader::createTimeline(file);
    // `loaded` ends with this call, so the caller's bare pointer relies on the root holding the
    // action it runs. Removing the root or stopping its actions would leave the pointer hanging.
    timeline = loaded.get();
    root->runAction(loaded);
    timeline->gotoFrameAndPause(0);
    return root.get();
}
} // namespace

RefPtr<MainMenuOverlay> MainMenuOverlay::create(Menu* menu, Layer* layer)
{
    return createWithInit<MainMenuOverlay>(menu, layer);
}

MainMenuOverlay::~MainMenuOverlay()
{
    // A fixed-priority listener is not tied to a node: it must not outlive the overlay.
    if (keyListener_)
        Director::instance().eventDispatcher().removeEventListener(keyListener_.get());
}

bool MainMenuOverlay::init(Menu* menu, Layer* layer)
{
    if (!Layer::init())
        return false;
    menu_ = menu;
    layer_ = layer;
    SettingsStore& settings = SettingsStore::instance();
    // A copy taken once: a later change of the key does not reach this overlay, and
    // takeDialogOutByBack goes by the copy.
    onMain_ = settings.getBool(keys::isOnMain, false);

    auto touch = EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(touch, this);

    settings.setBool(keys::isAdShowing, false);

    auto& standIns = standIns_;
    root_ = addCentredFile(this, kOverlayFile, overlayTimeline_);
    Node* ad = childOrStandIn(root_, "ad", standIns);
    childOrStandIn(ad, "cross", standIns);
    Node* newImg = childOrStandIn(root_, "newImg", standIns);
    childOrStandIn(newImg, "newAppImages", standIns);
    privacyBtn_ = childOrStandIn(root_, "privacyBtn", standIns);
    modal_ = childOrStandIn(root_, "modal", standIns);
    modalCross_ = childOrStandIn(modal_, "cross", standIns);
    link_ = childOrStandIn(modal_, "link", standIns);
    btnOk_ = childOrStandIn(modal_, "btnOk", standIns);
    link_->setPositionX(link_->getPosition().x + 6);
    // The content size taken as a point is the link's top right corner, in the link's own space.
    linkRest_ =
        GateRestBadge::attach(link_, {link_->getContentSize().width, link_->getContentSize().height}, link_);

    for (Node* hidden : {ad, newImg}) {
        hidden->setVisible(false);
        hidden->setOpacity(0);
    }

    busy_ = true;
    disableSceneTouch();
    runAction(act::chain({{kStartupSeconds, [this] {
                               busy_ = false;
                               enableSceneTouch();
                           }}}));

    loadDefault2();
    return true;
}

void MainMenuOverlay::loadDefault2()
{
    enableSceneTouch();
    busy_ = false;

    keyListener_ = EventListenerKeyboard::create();
    keyListener_->onKeyReleased = [this](KeyCode key) { onKeyReleased(key); };
    Director::instance().eventDispatcher().addEventListenerWithFixedPriority(keyListener_, 3);

    auto& standIns = standIns_;
    dialogRoot_ = addCentredFile(this, kDialogFile, dialogTimeline_);
    bg_ = childOrStandIn(dialogRoot_, "bg", standIns);
    yes_ = childOrStandIn(bg_, "yes", standIns);
    no_ = childOrStandIn(bg_, "no", standIns);
}

// Sorts a touch by what is up. A hidden privacy button stands for an open notice: the cross and
// "ok" close the notice if the button is hidden, and count as a touch on nothing while it shows.
// The link needs noticeOpen_ as well. What hits none of these goes to dialogTest.
bool MainMenuOverlay::onTouchBegan(Touch* touch)
{
    if (busy_)
        return false;
    const Vec2 world = touch->getLocation();
    if (!isSceneTouchEnable() || dialogShown_) {
        dialogTest(world);
        return false;
    }
    // Each box is tested in its parent's space.
    const Vec2 inRoot =
        privacyBtn_->getParent() ? privacyBtn_->getParent()->convertToNodeSpace(world) : world;
    const Vec2 inModal = modal_->convertToNodeSpace(world);
    if (privacyBtn_->isVisible() && privacyBtn_->getBoundingBox().containsPoint(inRoot)) {
        openNotice();
    } else if (noticeOpen_ && link_->isVisible() && link_->getBoundingBox().containsPoint(inModal)) {
        openPrivacyPage();
    } else if (modalCross_->getBoundingBox().containsPoint(inModal) ||
               btnOk_->getBoundingBox().containsPoint(inModal)) {
        if (privacyBtn_->isVisible())
            dialogTest(world);
        else
            closeNoticeByTouch();
    } else {
        dialogTest(world);
    }
    return false;
}

// With the notice open, the first back key closes it and sets backCloseUsed_, the second finds
// dialogShown_ false and brings the dialog in, and the third takes it out again.
void MainMenuOverlay::onKeyReleased(KeyCode key)
{
    if (key != KeyCode::Back && key != KeyCode::Backspace)
        return;
    if (GrownUpsLayer::up())
        return; // the gate or the parents' panel over the menu takes the back key

    // Looks at the button, not at the notice: bringing the dialog in hides the button too, so the
    // first back key after it is taken as a close of the notice.
    if (!privacyBtn_->isVisible() && !backCloseUsed_)
        closeNoticeByBack();
    else if (!dialogShown_)
        bringDialogIn();
    else
        takeDialogOutByBack();
}

void MainMenuOverlay::openNotice()
{
    disableSceneTouch();
    privacyBtn_->setVisible(false);
    // closeNoticeByTouch hides the link, so it has to be shown again at each opening.
    link_->setVisible(true);
    overlayTimeline_->play("policyInComing", false);
    SettingsStore::instance().setBool(keys::isAdShowing, true);
    noticeOpen_ = true;
    runAction(act::chain({{kSettleSeconds, [this] {
                               enableSceneTouch();
                               enableMenu(true);
                           }}}));
}

void MainMenuOverlay::openPrivacyPage()
{
    playEffect(sounds::selection);
    if (linkRest_)
        linkRest_->nod();
    // layer_ is known here as a plain Layer; the cast finds its Music side and gives null if it
    // has none.
    ParentsPanel::openBehindGate(this, dynamic_cast<Music*>(layer_), ParentsPanel::Asked::PrivacyPage);
}

void MainMenuOverlay::closeNoticeByTouch()
{
    disableSceneTouch();
    privacyBtn_->setVisible(false);
    link_->setVisible(false);
    noticeOpen_ = false;
    overlayTimeline_->play("policyOutGoing", false);
    // isAdShowing stays set until the transition is over, so the touch that closes the notice
    // cannot also press a button of the main menu under it.
    runAction(act::chain({{kSettleSeconds, [this] {
                               enableSceneTouch();
                               SettingsStore::instance().setBool(keys::isAdShowing, false);
                               enableMenu(true);
                           }}}));
}

void MainMenuOverlay::closeNoticeByBack()
{
    // Not reset in this overlay: from here on the back key works the dialog alone. The main menu
    // makes a new overlay when it is entered again, and the flag starts over.
    backCloseUsed_ = true;
    closeNoticeByTouch();
}

void MainMenuOverlay::bringDialogIn()
{
    if (!noticeOpen_) {
        dialogTimeline_->play("exitIn", false);
        // Set along with "exitIn", as onKeyReleased reads it to choose between bringing the dialog
        // in and taking it out.
        dialogShown_ = true;
        SendMessageWithParams("hideAd");
    }
    privacyBtn_->setVisible(false);
    noticeOpen_ = false;
    overlayTimeline_->play("policyOutGoing", false);
    // With the dialog in, this stays off until releaseTouchLater.
    disableSceneTouch();
    enableMenu(false);
}

void MainMenuOverlay::takeDialogOutByBack()
{
    dialogShown_ = false;
    loading_ = SettingsStore::instance().getBool(keys::isOnLoading, false);
    // Unlike "no", which sends this in any case, the back key sends it if the overlay was made
    // with isOnMain set or the game is loading now.
    if (onMain_ || loading_)
        SendMessageWithParams("hideAd");
    releaseTouchLater();
    dialogTimeline_->play("exitOut", false);
}

void MainMenuOverlay::takeDialogOutByNo()
{
    dialogShown_ = false;
    loading_ = SettingsStore::instance().getBool(keys::isOnLoading, false);
    SendMessageWithParams("hideAd");
    releaseTouchLater();
    dialogTimeline_->play("exitOut", false);
}

// dialogShown_ is already false during this half second, but scene touch is still off, so touches
// go on to dialogTest.
void MainMenuOverlay::releaseTouchLater()
{
    runAction(act::chain({{kSettleSeconds, [this] {
                               enableSceneTouch();
                               enableMenu(true);
                           }}}));
}

// Asks no flag whether the dialog is up; the buttons' places alone decide. Frame 0 of
// "exitMenu.csb" and the end of "exitOut" must therefore keep both off the screen, or an ordinary
// touch could end the game.
void MainMenuOverlay::dialogTest(Vec2 worldPoint)
{
    const Vec2 inBg = bg_->convertToNodeSpace(worldPoint);
    if (no_->getBoundingBox().containsPoint(inBg))
        takeDialogOutByNo();
    if (yes_->getBoundingBox().containsPoint(inBg))
        exitGame();
}

void MainMenuOverlay::exitGame()
{
    // Nothing the child changed may be lost: the store is written before the loop ends.
    SettingsStore::instance().flush();
    Director::instance().end(0);
}

void MainMenuOverlay::enableMenu(bool enabled)
{
    // The main menu passes no Menu, so for it this does nothing and scene touch does the blocking.
    if (menu_)
        menu_->setEnabled(enabled);
}
