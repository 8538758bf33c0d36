#pragma once
// The frame loop and the running scene.
//
// A frame of dt: time advances, actions step, timers fire, a running transition advances, a
// requested scene change starts, and the settings store is flushed if it was written. Scene
// changes requested at any time (touch, timer, action callback) take effect at the end of the
// current frame or input event, never in the middle of a walk.
//
// Replacing the scene with a fade: the new scene enters when the fade starts; over the first half
// the old scene fades to black, over the second the new one fades in; at the end the old scene
// exits and is destroyed, then the new scene's entry-transition-finished handler runs. No input is
// delivered while a fade runs.
//
// It is what every node asks for its actions, timers and listeners (NodeServices), from the start
// of the program.

#include "engine/actions/ActionManager.h"
#include "engine/events/Events.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeServices.h"
#include "engine/scheduler/Scheduler.h"

#include <optional>

namespace engine {

class Director : private NodeServices {
public:
    static Director& instance();

    void runWithScene(RefPtr<Scene> scene);
    // A fade of `fadeSeconds` through black; 0 replaces at once.
    void replaceScene(RefPtr<Scene> scene, double fadeSeconds = 0);
    Scene* getRunningScene() const { return running_.get(); }
    bool inTransition() const { return transition_.has_value(); }
    // During a fade: the scene being left (drawn in the first half).
    Scene* outgoingScene() const { return transition_ ? transition_->from.get() : nullptr; }
    // Black overlay opacity 0..1 of the running fade.
    float fadeAmount() const;
    bool fadeShowsOutgoing() const;

    void mainLoop(double dt);
    // Applies a pending scene change now; the event entry points call this after dispatch.
    void applyPendingChanges();
    double time() const { return time_; }
    unsigned long frames() const { return frames_; }

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // Ends the main loop; the host then flushes and ends the process with this status.
    void end(int status);
    std::optional<int> endStatus() const { return endStatus_; }

    Size getVisibleSize() const { return {640, 960}; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }

    ActionManager& actionManager() { return actions_; }
    Scheduler& scheduler() { return scheduler_; }
    EventDispatcher& eventDispatcher() { return events_; }

    // Input, in design points; scene changes they cause are applied right after. `finger` tells
    // one pointer from another (0 and up): the first finger down owns the touch until it lifts or
    // the touch is cancelled, and the others are ignored meanwhile.
    void touchBegan(int finger, Vec2 p);
    void touchMoved(int finger, Vec2 p);
    void touchEnded(int finger, Vec2 p);
    // Ends the touch in progress, whichever finger owns it.
    void touchCancelled(Vec2 p);
    void keyReleased(KeyCode key);

    // Drops every scene, action, timer and listener (tests and host shutdown).
    void reset();

private:
    Director();

    void addAction(Action* action, Node* target) override { actions_.addAction(action, target); }
    void removeAllActions(Node* target) override { actions_.removeAllActionsFromTarget(target); }
    void removeAction(Action* action, Node* target) override { actions_.removeAction(action, target); }
    std::size_t runningActions(const Node* target) const override { return actions_.numberOfRunningActions(target); }
    void schedule(Node* target, const std::string& key, float interval, std::function<void(float)> callback) override
    {
        scheduler_.schedule(target, key, interval, std::move(callback));
    }
    void unschedule(Node* target, const std::string& key) override { scheduler_.unschedule(target, key); }
    void unscheduleAll(Node* target) override { scheduler_.unscheduleAll(target); }
    void addListener(EventListener* listener, Node* target) override
    {
        events_.addEventListenerWithSceneGraphPriority(listener, target);
    }
    void removeListeners(Node* target) override { events_.removeEventListenersForTarget(target); }

    struct Transition {
        RefPtr<Scene> from;
        double elapsed = 0, duration = 0;
    };
    void startScene(RefPtr<Scene> scene, double fade);
    void finishTransition();

    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    double nextFade_ = 0;
    std::optional<Transition> transition_;
    double interval_ = 1.0 / 60;
    double time_ = 0;
    unsigned long frames_ = 0;
    bool displayStats_ = false;
    bool animating_ = true;
    std::optional<int> endStatus_;

    ActionManager actions_;
    Scheduler scheduler_;
    EventDispatcher events_;
};

} // namespace engine
