#pragma once
// What all seven activity screens share: creation, the first half of initialisation, the entry
// work, the touch gate, the click particle and the home button in the touch handlers, and the
// hand-over to the activity-complete popup. Each activity adds its own nodes in initActivity()
// and its steps in the steps* hooks.

#include "game/common/GameScreen.h"

#include "engine/actions/Action.h"
#include "engine/events/Events.h"
#include "engine/nodefile/Timeline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/activities/DragItem.h"
#include "game/activities/GirlRig.h"
#include "game/activities/StepChain.h"

#include <functional>
#include <vector>

class CompletionPopup;

class ActivityFrame : public GameScreen {
public:
    // Which celebration the popup plays at the end.
    enum class Ending { LevelEnd, GameEnd };

    bool init() override;
    void onEnter() override;

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void onTouchCancelled(engine::Touch* touch);

    // The last step of every activity: closing sounds, the popup over the screen at z-order 20,
    // and the frame's home button scaled away (the popup's own takes over). Runs once.
    void handOverToPopup();

    const std::string& rootFile() const { return rootFile_; }
    int levelNumber() const { return levelNumber_; }
    engine::Node* rootNode() const { return root_.get(); }
    engine::Timeline* mainTimeline() const { return mainTimeline_; }
    engine::Sprite* homeButton() const { return homeButton_.get(); }
    CompletionPopup* popup() const { return popup_; }
    // Which steps are open now: for tests and the monkey, which check the chain from outside.
    virtual const StepFlags& stepFlags() const = 0;

    // What a child would do to take an open step: tap a node, drag one onto another, or rub one
    // over another. How tests and the monkey play a chain without knowing it.
    struct StepGesture {
        enum class Kind { Tap, Drag, Rub } kind = Kind::Tap;
        engine::Node* touch = nullptr; // tapped, or where the finger goes down
        engine::Node* onto = nullptr;  // dropped on, or rubbed over
    };
    virtual std::vector<StepGesture> openStepGestures() const = 0;

    engine::ParticleSystem* clickParticle() const { return click_.get(); }
    engine::ParticleSystem* trailParticle() const { return trail_.get(); }
    engine::ParticleSystem* explosionNew() const { return explosionNew_.get(); }
    // The step-completion burst at (390, 480).
    engine::ParticleSystem* explosion() const { return explosion_.get(); }
    engine::ParticleSystem* dressExplosion4() const { return dressExplosion4_.get(); }
    engine::ParticleSystem* dressExplosion3() const { return dressExplosion3_.get(); }
    engine::ParticleSystem* dressExplosion2() const { return dressExplosion2_.get(); }
    engine::ParticleSystem* successSparkle() const { return successSparkle_; }

protected:
    ActivityFrame(std::string rootFile, int levelNumber, Ending ending);

    // The activity's own nodes and timelines, after the root node file is loaded and before the
    // root node is added to the screen.
    virtual void initActivity() {}
    // Step handling, with the touch in screen-layer coordinates. Touch down reaches it only past
    // the frame's gates and home button; the touch is claimed whatever the steps do.
    virtual void stepsTouchBegan(engine::Touch* touch, engine::Vec2 point);
    virtual void stepsTouchMoved(engine::Touch* touch, engine::Vec2 point);
    virtual void stepsTouchEnded(engine::Touch* touch, engine::Vec2 point);

    // "wait; [work]; wait; [work]" run on the screen, so that a home tap stops what is still due.
    void runSequence(const std::vector<engine::act::Step>& steps);
    // A step done: the completion sound and the step burst.
    void reward();
    // A dragged item let go: the screen's pending work (an earlier release's among it) and its
    // sounds stop, and the item eases home over `seconds`; `arrived` runs once it is there.
    void sendHome(DragItem& item, double seconds, std::function<void()> arrived);
    // The girl's reaction to a step done: her animation, the completion sound and the burst.
    void react(const GirlRig& girl, const char* animation);

private:
    bool homeButtonHit(engine::Vec2 point, engine::Vec2 worldPoint) const;
    void goHome();

    const std::string rootFile_;
    const int levelNumber_;
    const Ending ending_;

    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    // Made at creation and added to the screen as the frame says; held until then.
    engine::RefPtr<engine::Node> root_;
    engine::RefPtr<engine::Sprite> homeButton_;
    engine::Timeline* mainTimeline_ = nullptr; // run by the root node
    engine::RefPtr<engine::ParticleSystem> click_;
    engine::RefPtr<engine::ParticleSystem> trail_;
    engine::RefPtr<engine::ParticleSystem> explosionNew_;
    engine::RefPtr<engine::ParticleSystem> explosion_;
    engine::RefPtr<engine::ParticleSystem> dressExplosion4_;
    engine::RefPtr<engine::ParticleSystem> dressExplosion3_;
    engine::RefPtr<engine::ParticleSystem> dressExplosion2_;
    engine::ParticleSystem* successSparkle_ = nullptr; // made anew on every entry; a child
    CompletionPopup* popup_ = nullptr;                 // a child once handed over
};
