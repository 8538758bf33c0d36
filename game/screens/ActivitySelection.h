#pragma once
// The screen from which the child picks one of the seven activities ("home0".."home6" of
// "selection.csb"); its home button goes back to the main menu. All activities are open; each
// one finished in this run wears a star.

#include "game/common/GameScreen.h"

#include "engine/events/Events.h"
#include "engine/nodefile/Timeline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"

#include <array>
#include <functional>
#include <vector>

class ActivitySelection : public GameScreen {
public:
    static engine::RefPtr<engine::Scene> createScene();
    const char* className() const override { return "GamePlaySceneSelection"; }
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    // Hides any banner and keeps the screen unscaled; stops its own timer, so it runs twice per
    // visit (at creation and at the first tick).
    void collectData();

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void onTouchCancelled(engine::Touch* touch);

    static constexpr int kActivities = 7;

private:
    // Leaves for the activity of button `index` (0..6); the first three silence effects first.
    void startActivity(int index);
    void leaveFor(const std::function<engine::RefPtr<engine::Scene>()>& makeScene, bool withSound);
    // A star on the place of each activity finished in this run.
    void addStars();

    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    // Made at creation and added to the screen when it enters; held until then.
    engine::RefPtr<engine::Node> root_;
    engine::RefPtr<engine::Sprite> homeButton_;
    std::array<engine::RefPtr<engine::ParticleSystem>, 6> particles_{};

    engine::Timeline* timeline_ = nullptr;             // run by the root node
    engine::ParticleSystem* clickParticle_ = nullptr;  // among particles_
    engine::ParticleSystem* trailParticle_ = nullptr;  // among particles_
    std::array<engine::Node*, kActivities> buttons_{}; // children of the root node
    std::vector<engine::Node*> newStars_;              // earned since the last visit: they pop in
};
