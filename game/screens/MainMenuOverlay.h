#pragma once
// The layer the main menu lays over itself: the privacy notice behind a small button, the exit
// dialog that the back key brings up, and the promotional panels, which stay hidden. It publishes
// "isAdShowing" while the notice is open, so the main menu ignores its own touches meanwhile.
// Its touch handler never claims a touch: every touch also reaches the main menu, and every touch
// that hits nothing of the overlay goes through the dialog test, so the dialog rests out of reach.

#include "game/common/GameScreen.h"

#include "engine/events/Events.h"
#include "engine/nodefile/Timeline.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"

#include <vector>

class GateRestBadge;

class MainMenuOverlay : public GameScreen {
public:
    static engine::RefPtr<MainMenuOverlay> create(engine::Menu* menu, engine::Layer* layer);
    ~MainMenuOverlay() override;

    const char* className() const override { return "mainAd"; }
    bool init(engine::Menu* menu, engine::Layer* layer);

    bool onTouchBegan(engine::Touch* touch);
    void onKeyReleased(engine::KeyCode key);

    bool dialogShown() const { return dialogShown_; }
    bool noticeOpen() const { return noticeOpen_; }

    static constexpr double kStartupSeconds = 4.0;
    static constexpr double kSettleSeconds = 0.5;

private:
    using engine::Layer::init;

    void loadDefault2();
    void openNotice();
    // The notice's link: the privacy page, behind the parent gate, with the parents' panel under it.
    void openPrivacyPage();
    void closeNoticeByTouch();
    void closeNoticeByBack();
    void bringDialogIn();
    void takeDialogOutByBack();
    void takeDialogOutByNo();
    // "yes" and "no" are tested on every touch that reaches it.
    void dialogTest(engine::Vec2 worldPoint);
    void exitGame();
    // Scene touch and the menu come back once the dialog's transition has played.
    void releaseTouchLater();
    void enableMenu(bool enabled);

    engine::Menu* menu_ = nullptr;   // not owned
    engine::Layer* layer_ = nullptr; // not owned: the main menu under us
    engine::RefPtr<engine::EventListenerKeyboard> keyListener_;
    std::vector<engine::RefPtr<engine::Node>> standIns_; // for nodes missing from the files

    engine::Node* root_ = nullptr;
    engine::Timeline* overlayTimeline_ = nullptr;
    engine::Node* privacyBtn_ = nullptr;
    engine::Node* modal_ = nullptr;
    engine::Node* modalCross_ = nullptr;
    engine::Node* link_ = nullptr;
    GateRestBadge* linkRest_ = nullptr; // on the link
    engine::Node* btnOk_ = nullptr;
    engine::Node* dialogRoot_ = nullptr;
    engine::Timeline* dialogTimeline_ = nullptr;
    engine::Node* bg_ = nullptr;
    engine::Node* yes_ = nullptr;
    engine::Node* no_ = nullptr;

    bool dialogShown_ = false;
    bool noticeOpen_ = false;
    bool backCloseUsed_ = false;
    bool busy_ = false;
    bool onMain_ = false;
    bool loading_ = false;
};
