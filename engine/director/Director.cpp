/*
 * Advances the frame clock and moves the program from scene to scene. replaceScene only records
 * the wanted scene; applyPendingChanges, run at the end of a frame and after each input event,
 * passes it to startScene, so a scene is not torn down under its own callback. With a fade, the
 * old scene stays in transition_ and input is off until mainLoop has added up the duration and
 * calls finishTransition.
 */
#include "engine/director/Director.h"

#include "engine/actions/Action.h"
#include "engine/platform/Log.h"
#include "engine/storage/SettingsStore.h"

#include <algorithm>
#include <string>

namespace engine {

Director& Director::instance()
{
    // Never destroyed: nodes released during static destruction may still reach it.
    static Director* director = new Director();
    return *director;
}

Director::Director() { NodeServices::install(this); }

namespace {
// Made with the program, so that a node has its services before anything asks for the director.
[[maybe_unused]] const Director& theDirector = Director::instance();
} // namespace

void Director::runWithScene(RefPtr<Scene> scene)
{
    if (!scene)
        return;
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    startScene(std::move(scene), 0);
}

void Director::replaceScene(RefPtr<Scene> scene, double fadeSeconds)
{
    if (!scene)
        return;
    // A second request before the change takes the place of the first, fade included, and the
    // earlier scene is never entered.
    next_ = std::move(scene);
    nextFade_ = fadeSeconds;
}

void Director::startScene(RefPtr<Scene> scene, double fade)
{
    // running_ already names the new scene when the old one gets onExit, so getRunningScene called
    // from there returns the new one.
    RefPtr<Scene> old = std::move(running_);
    running_ = std::move(scene);
    log::event(std::string("scene ") + running_->className());
    if (fade > 0 && old) {
        transition_ = Transition{std::move(old), 0, fade};
        events_.setEnabled(false);
        events_.forgetTouch();
        running_->onEnter();
        return;
    }
    if (old) {
        old->onExit();
        old->cleanup();
        old = nullptr;
    }
    running_->onEnter();
    log::event(std::string("entered ") + running_->className());
    running_->onEnterTransitionDidFinish();
}

void Director::finishTransition()
{
    // Taken out first because the reset would drop this reference, and the scene must live through
    // onExit and cleanup.
    RefPtr<Scene> old = std::move(transition_->from);
    transition_.reset();
    old->onExit();
    old->cleanup();
    old = nullptr; // destroyed here, with all it holds
    events_.setEnabled(true);
    log::event(std::string("entered ") + running_->className());
    running_->onEnterTransitionDidFinish();
}

float Director::fadeAmount() const
{
    if (!transition_)
        return 0;
    const double half = transition_->duration / 2;
    const double t = transition_->elapsed;
    // Up to 1 at the middle, then down: for a fade of 2 s, half is 1, so 0.5 s gives 0.5, 1 s
    // gives 1 and 1.5 s gives 0.5 again.
    const double amount = t < half ? t / half : 1 - (t - half) / half;
    return static_cast<float>(std::clamp(amount, 0.0, 1.0));
}

bool Director::fadeShowsOutgoing() const
{
    return transition_ && transition_->elapsed < transition_->duration / 2;
}

void Director::applyPendingChanges()
{
    if (next_ && !transition_) {
        // Emptied before the scene starts, so that a replaceScene made from its onEnter is kept
        // for the next call instead of being lost.
        RefPtr<Scene> scene = std::move(next_);
        startScene(std::move(scene), nextFade_);
    }
}

void Director::mainLoop(double dt)
{
    // While stopped or ended, time and frames stand still too, but input events still apply a
    // pending change.
    if (!animating_ || endStatus_)
        return;
    time_ += dt;
    ++frames_;
    actions_.update(dt);
    scheduler_.update(dt);
    if (transition_) {
        transition_->elapsed += dt;
        if (transition_->elapsed >= transition_->duration - kTimeEpsilon)
            finishTransition();
    }
    applyPendingChanges();
    SettingsStore::instance().flushIfDue();
}

void Director::end(int status)
{
    if (!endStatus_)
        endStatus_ = status;
}

void Director::touchBegan(int finger, Vec2 p)
{
    events_.touchBegan(finger, p);
    applyPendingChanges();
}

void Director::touchMoved(int finger, Vec2 p)
{
    events_.touchMoved(finger, p);
    applyPendingChanges();
}

void Director::touchEnded(int finger, Vec2 p)
{
    events_.touchEnded(finger, p);
    applyPendingChanges();
}

void Director::touchCancelled(Vec2 p)
{
    if (!events_.touchActive())
        return;
    events_.touchCancelled(events_.activeTouchId(), p);
    applyPendingChanges();
}

void Director::keyReleased(KeyCode key)
{
    events_.keyReleased(key);
    applyPendingChanges();
}

void Director::reset()
{
    // Held in locals until the listeners, actions and timers are cleared; the references are
    // dropped only after that.
    RefPtr<Scene> running = std::move(running_);
    RefPtr<Scene> from = transition_ ? std::move(transition_->from) : nullptr;
    transition_.reset();
    next_ = nullptr;
    for (Scene* scene : {running.get(), from.get()}) {
        if (!scene)
            continue;
        if (scene->isRunning())
            scene->onExit();
        scene->cleanup();
    }
    events_.clear();
    actions_.clear();
    scheduler_.clear();
    running = nullptr;
    from = nullptr;
    time_ = 0;
    frames_ = 0;
    animating_ = true;
    endStatus_.reset();
    interval_ = 1.0 / 60;
    displayStats_ = false;
}

} // namespace engine
