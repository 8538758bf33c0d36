#pragma once
// Actions change a node over time. Ownership: the action manager holds running actions (and
// through them, keeps their target alive); composite actions own their parts.
//
// Time is an input: an action advances only by the dt it is given. An action run during a frame
// (or between frames, from a touch) takes its first step in the next frame, so an action of
// duration d started at time T finishes in the frame at time T + d. Composite actions hand the
// time left over by a finished part to the next part, so a sequence's callbacks run, in order, in
// the frame they come due.

#include "engine/actions/Tweens.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace engine {

class Node;

class Action : public Ref {
public:
    virtual void startWithTarget(Node* target);
    // Advances by dt seconds. Returns the time left over once the action has finished in this
    // step (0 while it is still running).
    virtual double advance(double dt) = 0;
    virtual double duration() const = 0;

    bool isDone() const { return done_; }
    Node* target() const { return target_; }
    // Set when the action was stopped from outside; a stopped action never steps again. Actions
    // are stopped through their node (Node::stopAction, stopAllActions): the action manager then
    // knows, and does not have to look at every running action again each frame to find out.
    bool isStopped() const { return stopped_; }

    int tag = -1;

    // For whoever steps actions every frame. Some actions only pass each frame's time on to one
    // part while that part runs: a repeat to its body, a sequence to its running step (a looping
    // animation is a repeat of a sequence). The part at the end of that chain can be advanced
    // straight away, frame after frame: the chain changes only when a part in it finishes or the
    // working part begins to pass time on itself. This action itself when it passes nothing on.
    Action* workingPart();
    // Whether this action now passes its time on (its working part lies further down).
    bool passesTimeOn() const { return passingTo_ != nullptr; }
    // `working`, the working part of this action, has just been advanced and has finished with
    // `left` seconds to spare: the actions between carry on as their own advance() would.
    // Returns what this action's advance() would have.
    double carryOn(Action* working, double left);

protected:
    virtual void stop() { stopped_ = true; }
    // For composites: stops one of their parts.
    static void stopPart(Action* part) { part->stop(); }

    // advance() of an action that passes its time on: to `passingTo_`, then on to afterPart().
    double passOn(double dt);
    // The part passed to has finished with `left` seconds to spare; returns as advance() does.
    // Asked only of actions that pass time on.
    virtual double afterPart(double left) { return left; }

    Action* passingTo_ = nullptr; // set while this action only passes time on to that part
    Node* target_ = nullptr;
    bool done_ = false;
    bool stopped_ = false;

private:
    friend class ActionManager;
    // The tracks of a tween or of a spawn of tweens, as they stand: whoever steps this action every
    // frame may step a copy of them instead, until they finish. Nothing for other actions.
    virtual const Tweens* tweens() const { return nullptr; }
};

// An action with a duration whose effect is a function of progress 0..1.
class IntervalAction : public Action {
public:
    explicit IntervalAction(double duration) : duration_(duration > 0 ? duration : 0) {}
    double duration() const override { return duration_; }
    // Applies the effect at progress t (0..1, possibly eased).
    virtual void update(float t) = 0;

protected:
    double duration_;
};

// A move, scale, turn, fade or wait (act::moveTo, ...), eased or not: one track of its own kept
// as a flat record (Tweens.h).
class Tween final : public IntervalAction {
public:
    explicit Tween(const TweenTrack& track);
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    void update(float t) override;

    const TweenTrack& track() const { return set_.tracks[0]; }

private:
    const Tweens* tweens() const override { return &set_; }

    Tweens set_;
};

// Runs a function once, taking no time.
class CallFunc : public Action {
public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    double advance(double dt) override;
    double duration() const override { return 0; }

private:
    std::function<void()> fn_;
};

class Sequence : public Action {
public:
    explicit Sequence(std::vector<RefPtr<Action>> steps);
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    double duration() const override { return duration_; }

private:
    void stop() override;
    double afterPart(double left) override;
    // Starts and steps the parts from the current one on, until one runs on (it is then passed
    // the time) or all are done.
    double runOn(double left);

    std::vector<RefPtr<Action>> steps_;
    std::size_t current_ = 0;
    double duration_ = 0;
};

// Parts run side by side; done when the last is. A spawn of tweens alone (up to
// Tweens::kMostTracks) keeps them as the tracks of one flat record, and none of their objects.
class Spawn : public Action {
public:
    explicit Spawn(std::vector<RefPtr<Action>> parts);
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    double duration() const override { return duration_; }

private:
    void stop() override;
    const Tweens* tweens() const override { return parts_.empty() ? &tracks_ : nullptr; }

    std::vector<RefPtr<Action>> parts_; // none when the parts are tracks_
    Tweens tracks_;
    double duration_ = 0;
    double elapsed_ = 0;
};

class RepeatForever : public Action {
public:
    explicit RepeatForever(RefPtr<Action> inner) : inner_(std::move(inner)) { passingTo_ = inner_.get(); }
    void startWithTarget(Node* target) override;
    double advance(double dt) override { return passOn(dt); }
    double duration() const override { return 0; }

private:
    void stop() override;
    // The inner action has finished: it starts again.
    double afterPart(double left) override;

    RefPtr<Action> inner_;
};

// Cubic ease in and out over an interval action that is not a plain tween (a tween takes the ease
// as its own: act::easeInOut).
class EaseCubicInOut final : public IntervalAction {
public:
    explicit EaseCubicInOut(RefPtr<IntervalAction> inner);
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    void update(float t) override;

    static float ease(float t) { return tweens::easeCubicInOut(t); }

private:
    void stop() override;

    RefPtr<IntervalAction> inner_;
    double elapsed_ = 0;
};

// Short constructors, so that step chains read like their tables.
namespace act {
RefPtr<Action> moveTo(double duration, Vec2 to);
RefPtr<Action> moveBy(double duration, Vec2 delta);
RefPtr<Action> scaleTo(double duration, float scale);
RefPtr<Action> scaleTo(double duration, float sx, float sy);
RefPtr<Action> rotateBy(double duration, float degrees);
RefPtr<Action> fadeTo(double duration, int opacity);
RefPtr<Action> delay(double duration);
RefPtr<Action> call(std::function<void()> fn);
RefPtr<Action> sequence(std::vector<RefPtr<Action>> steps);
RefPtr<Action> spawn(std::vector<RefPtr<Action>> parts);
RefPtr<Action> repeatForever(RefPtr<Action> inner);
// Eases an interval action (moveTo, scaleTo, ...) with a cubic in-out curve.
RefPtr<Action> easeInOut(RefPtr<Action> interval);

// "wait 1; [work]; wait 3; [work]" as chain({1.0, work}, {3.0, work}).
struct Step {
    double wait;
    std::function<void()> work;
};
RefPtr<Action> chain(const std::vector<Step>& steps);
} // namespace act

} // namespace engine
