#pragma once
// Actions change a node over time. Ownership: the action manager holds running actions (and
// through them, keeps their target alive); composite actions own their parts.
//
// Time is an input: an action advances only by the dt it is given. An action run during a frame
// (or between frames, from a touch) takes its first step in the next frame, so an action of
// duration d started at time T finishes in the frame at time T + d. Composite actions hand the
// time left over by a finished part to the next part, so a sequence's callbacks run, in order, in
// the frame they come due.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

namespace engine {

class Node;

// Tolerance for comparing accumulated frame times with durations (30 steps of 1/30 make 1 s).
inline constexpr double kTimeEpsilon = 1e-6;

class Action : public Ref {
public:
    virtual void startWithTarget(Node* target);
    // Advances by dt seconds. Returns the time left over once the action has finished in this
    // step (0 while it is still running).
    virtual double advance(double dt) = 0;
    virtual double duration() const = 0;

    bool isDone() const { return done_; }
    Node* target() const { return target_; }
    // Set when the action was stopped from outside; a stopped action never steps again.
    bool isStopped() const { return stopped_; }
    virtual void stop() { stopped_ = true; }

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
    // advance() of an action that passes its time on: to `passingTo_`, then on to afterPart().
    double passOn(double dt);
    // The part passed to has finished with `left` seconds to spare; returns as advance() does.
    // Asked only of actions that pass time on.
    virtual double afterPart(double left) { return left; }

    Action* passingTo_ = nullptr; // set while this action only passes time on to that part
    Node* target_ = nullptr;
    bool done_ = false;
    bool stopped_ = false;
};

// An action with a duration whose effect is a function of progress 0..1.
class IntervalAction : public Action {
public:
    explicit IntervalAction(double duration) : duration_(duration > 0 ? duration : 0) {}
    void startWithTarget(Node* target) override;
    double duration() const override { return duration_; }
    // Applies the effect at progress t (0..1, possibly eased).
    virtual void update(float t) = 0;

protected:
    double duration_;
    double elapsed_ = 0;
};

// Steps a kind of interval action with its effect called directly, not through update(): one call
// a frame for each running tween, the most common thing a frame does.
template <class Kind>
class IntervalOf : public IntervalAction {
public:
    using IntervalAction::IntervalAction;
    double advance(double dt) final
    {
        elapsed_ += dt;
        if (elapsed_ >= duration_ - kTimeEpsilon) {
            static_cast<Kind*>(this)->Kind::update(1.0f);
            done_ = true;
            return std::max(0.0, elapsed_ - duration_);
        }
        static_cast<Kind*>(this)->Kind::update(static_cast<float>(elapsed_ / duration_));
        return 0;
    }
};

class MoveTo final : public IntervalOf<MoveTo> {
public:
    MoveTo(double duration, Vec2 to) : IntervalOf(duration), to_(to) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 from_, to_;
};

// Relative move; repeated runs accumulate from wherever the node is when each run starts.
// Relative: movement that other actions give the node meanwhile is kept, so a shake can run on
// a node that is also travelling.
class MoveBy final : public IntervalOf<MoveBy> {
public:
    MoveBy(double duration, Vec2 delta) : IntervalOf(duration), delta_(delta) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 from_, delta_, last_;
};

class ScaleTo final : public IntervalOf<ScaleTo> {
public:
    ScaleTo(double duration, float sx, float sy) : IntervalOf(duration), toX_(sx), toY_(sy) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

class RotateBy final : public IntervalOf<RotateBy> {
public:
    RotateBy(double duration, float degrees) : IntervalOf(duration), delta_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float from_ = 0, delta_;
};

class FadeTo final : public IntervalOf<FadeTo> {
public:
    FadeTo(double duration, int opacity) : IntervalOf(duration), to_(opacity) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    int to_;
    // Taken when it starts, as floats: the opacity from + change * t, rounded to the nearest.
    float from_ = 255, change_ = 0, toNearest_ = 0.5f;
};

class DelayTime final : public IntervalOf<DelayTime> {
public:
    explicit DelayTime(double duration) : IntervalOf(duration) {}
    void update(float) override {}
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
    void stop() override;

private:
    double afterPart(double left) override;
    // Starts and steps the parts from the current one on, until one runs on (it is then passed
    // the time) or all are done.
    double runOn(double left);

    std::vector<RefPtr<Action>> steps_;
    std::size_t current_ = 0;
    double duration_ = 0;
};

class Spawn : public Action {
public:
    explicit Spawn(std::vector<RefPtr<Action>> parts);
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    double duration() const override { return duration_; }
    void stop() override;

private:
    // Calls `fn` on each part in order while it returns true; says whether it went through all.
    template <class Fn>
    bool eachPart(Fn fn) const;

    // The first few parts are kept inside the spawn itself: stepping them each frame takes no
    // second lookup in memory. Any more follow on the heap.
    static constexpr std::size_t kInlineParts = 3;
    std::array<RefPtr<Action>, kInlineParts> firstParts_;
    std::vector<RefPtr<Action>> moreParts_;
    std::size_t inlineCount_ = 0;
    double duration_ = 0;
    double elapsed_ = 0;
};

class RepeatForever : public Action {
public:
    explicit RepeatForever(RefPtr<Action> inner) : inner_(std::move(inner)) { passingTo_ = inner_.get(); }
    void startWithTarget(Node* target) override;
    double advance(double dt) override { return passOn(dt); }
    double duration() const override { return 0; }
    void stop() override;

private:
    // The inner action has finished: it starts again.
    double afterPart(double left) override;

    RefPtr<Action> inner_;
};

// Cubic ease in and out over an interval action.
class EaseCubicInOut final : public IntervalOf<EaseCubicInOut> {
public:
    explicit EaseCubicInOut(RefPtr<IntervalAction> inner);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

    static float ease(float t);

private:
    RefPtr<IntervalAction> inner_;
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
