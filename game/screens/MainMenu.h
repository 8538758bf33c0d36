#pragma once
// The animated title screen: the garden with the girl and her kitten, music, the overlay with the
// privacy notice and the exit dialog, and two buttons: play (to the activity selection) and more
// (the store's list of the publisher's apps).

#include "game/common/GameScreen.h"

#include "engine/events/Events.h"
#include "engine/nodefile/Timeline.h"
#include "engine/particles/ParticleSystem.h"

#include <array>

class GateRestBadge;
class MainMenuOverlay;

class MainMenu : public GameScreen {
public:
    static engine::RefPtr<engine::Scene> createScene();
    const char* className() const override { return "MainMenu"; }
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void onTouchCancelled(engine::Touch* touch);

    // Asks for a banner again while the host reports one, for 8 s after the first report.
    void collectAdsStatus(float dt);
    int bannerChecks() const { return bannerChecks_; }

    static constexpr double kPlayHalfSeconds = 0.75;
    static constexpr float kBannerCheckSeconds = 0.2f;
    static constexpr double kBannerCheckSpan = 8.0;

    // The animated children of "mainPage.csb", in the order they are set up; each runs the
    // timeline of the node file of its own name.
    enum Child {
        Clouds,
        Bird1,
        Bird2,
        Bird3,
        ButterFly1,
        ButterFly2,
        Title,
        More,
        Play,
        Girl,
        Kitty,
        kChildren
    };

private:
    void startIntro();
    void startIdleLoop(engine::Node* node, engine::Timeline* timeline);
    void pressPlay();
    void pressMore();
    void stopTouchParticles();

    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    // Made at creation and added when the screen enters; held until then.
    engine::RefPtr<engine::Node> root_;
    engine::RefPtr<engine::Timeline> mainTimeline_;
    engine::RefPtr<engine::ParticleSystem> clickParticle_;
    engine::RefPtr<engine::ParticleSystem> trailParticle_;

    std::array<engine::Node*, kChildren> children_{}; // in the root node
    // Owned here too: a child missing from the file runs no timeline, yet the intro plays them all.
    std::array<engine::RefPtr<engine::Timeline>, kChildren> childTimelines_{};
    MainMenuOverlay* overlay_ = nullptr; // a child of the screen
    GateRestBadge* moreRest_ = nullptr;  // on the "more" button
    bool noticeShowing_ = false;
    int bannerChecks_ = 0;
};
