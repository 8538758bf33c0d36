/*
 * Steps nodes through time by the dt it is given: an action applies its effect or hands the time
 * to its parts, and reports what it did not use once it has finished. Starting an action binds it
 * to a target and clears its finished state, so it comes before the first step and again before
 * each repeat. Sequences and repeats point at the part now running, so that a caller can step that
 * part directly and climb back up through carryOn(). A callback may stop the very action being
 * stepped, so composites look at stopped_ after a part has run.
 */
#include "engine/actions/Action.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <span>

namespace engine {

void Action::startWithTarget(Node* target)
{
    target_ = target;
    // Only done_ is reset: an action that was stopped stays stopped even when it is started again.
    done_ = false;
}

namespace {
// Chains of actions passing time on deeper than this are stepped through advance() beyond it.
constexpr int kDeepestChain = 8;
} // namespace

// For a repeat of a sequence whose current step is a tween, this follows two links and returns the
// tween. Past the depth limit it returns an action that still passes time on, whose own advance()
// covers the rest.
Action* Action::workingPart()
{
    Action* working = this;
    for (int depth = 0; working->passingTo_ && depth < kDeepestChain; ++depth)
        working = working->passingTo_;
    return working;
}

double Action::passOn(double dt)
{
    // No reference taken: a part lives as long as the action that holds it, which whoever steps
    // it holds (the action manager holds what it steps).
    Action* part = passingTo_;
    const double left = part->advance(dt);
    if (stopped_ || !part->isDone())
        return 0;
    return afterPart(left);
}

double Action::carryOn(Action* working, double left)
{
    // Back up the chain the way the nested passOn() calls would return: each action passed
    // carries on once its part has finished, unless it has been stopped.
    Action* passedBy[kDeepestChain];
    // The whole path is recorded before anything carries on, because afterPart() changes
    // passingTo_. With a repeat over a sequence over a finished tween, the sequence carries on
    // first, and the repeat only if that finishes the sequence.
    int depth = 0;
    for (Action* above = this; above != working; above = above->passingTo_) {
        if (!above || depth == kDeepestChain) // not this action's working part
            return 0;
        passedBy[depth++] = above;
    }
    while (depth > 0) {
        if (!working->isDone())
            return 0;
        Action* above = passedBy[--depth];
        if (above->stopped_)
            return 0;
        left = above->afterPart(left);
        working = above;
    }
    return left;
}

Tween::Tween(const TweenTrack& track) : IntervalAction(track.duration)
{
    set_.count = 1;
    set_.tracks[0] = track;
    // The base class has turned a negative duration into 0, and the track must agree with it.
    set_.tracks[0].duration = duration_;
    set_.duration = duration_;
}

void Tween::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    tweens::start(set_, *target);
}

double Tween::advance(double dt)
{
    double left = 0;
    done_ = tweens::advance(set_, *target_, dt, left);
    return done_ ? left : 0;
}

void Tween::update(float t) { tweens::apply(set_.tracks[0], *target_, t); }

double CallFunc::advance(double dt)
{
    // Set before the function runs, so that code called from it already sees this action as
    // finished.
    done_ = true;
    if (fn_)
        fn_();
    return dt;
}

Sequence::Sequence(std::vector<RefPtr<Action>> steps) : steps_(std::move(steps))
{
    // runOn() uses each step without a null check.
    std::erase(steps_, nullptr);
    for (const auto& step : steps_)
        duration_ += step->duration();
}

void Sequence::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    // No step is started here: runOn() starts each when its turn comes, so it begins from the node
    // as the earlier steps left it.
    current_ = 0;
    passingTo_ = nullptr;
}

double Sequence::advance(double dt) { return passingTo_ ? passOn(dt) : runOn(dt); }

double Sequence::afterPart(double left)
{
    ++current_;
    passingTo_ = nullptr;
    return runOn(left);
}

double Sequence::runOn(double left)
{
    // With {delay(1), call(f), moveTo(2, p)} and 1.5 s, the delay leaves 0.5, the call uses none,
    // and the move takes the 0.5 and runs on. A step is advanced even with 0 s left, so a callback
    // that is due does not wait a frame. An empty sequence finishes at once and returns all its
    // time.
    while (current_ < steps_.size()) {
        // No reference taken, as in passOn().
        Action* step = steps_[current_].get();
        step->startWithTarget(target_);
        passingTo_ = step;
        left = step->advance(left);
        if (stopped_ || !step->isDone())
            return 0;
        ++current_;
        passingTo_ = nullptr;
    }
    done_ = true;
    return left;
}

void Sequence::stop()
{
    Action::stop();
    // Steps not yet reached are stopped too, and a nested composite in the middle of its own step
    // sees its flag and returns.
    for (auto& step : steps_)
        stopPart(step.get());
}

namespace {
// The tween `action` is, if it is one.
const Tween* asTween(const RefPtr<Action>& action) { return dynamic_cast<const Tween*>(action.get()); }
} // namespace

Spawn::Spawn(std::vector<RefPtr<Action>> parts)
{
    std::erase(parts, nullptr);
    for (const RefPtr<Action>& part : parts)
        duration_ = std::max(duration_, part->duration());
    tracks_.spawned = true;
    tracks_.duration = duration_;
    // The tracks are copied and parts_ stays empty, which is what the other methods go by to
    // choose the flat record. An empty list takes this way too; one part that is not a tween keeps
    // all of them as objects.
    if (parts.size() <= Tweens::kMostTracks && std::all_of(parts.begin(), parts.end(), asTween)) {
        for (const RefPtr<Action>& part : parts) {
            tracks_.tracks[tracks_.count] = asTween(part)->track();
            tracks_.tracks[tracks_.count].order = tracks_.count;
            ++tracks_.count;
        }
        return;
    }
    parts_ = std::move(parts);
}

void Spawn::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    elapsed_ = 0;
    if (parts_.empty())
        tweens::start(tracks_, *target);
    for (const RefPtr<Action>& part : parts_)
        part->startWithTarget(target);
}

double Spawn::advance(double dt)
{
    if (parts_.empty()) {
        double left = 0;
        done_ = tweens::advance(tracks_, *target_, dt, left);
        return done_ ? left : 0;
    }
    const double before = elapsed_;
    elapsed_ += dt;
    bool allDone = true;
    // The parts are held by this spawn and never change: where they lie is taken once.
    for (const RefPtr<Action>& part : std::span<const RefPtr<Action>>(parts_)) {
        // A shorter part is not stepped again while longer ones run on.
        if (part->isDone())
            continue;
        part->advance(dt);
        if (stopped_)
            return 0;
        allDone = allDone && part->isDone();
    }
    if (!allDone)
        return 0;
    done_ = true;
    // With a duration of 2 s, 1.9 s already elapsed and a dt of 0.25, only 0.1 was needed and 0.15
    // is left over.
    return std::max(0.0, dt - std::max(0.0, duration_ - before));
}

void Spawn::stop()
{
    Action::stop();
    for (const RefPtr<Action>& part : parts_)
        stopPart(part.get());
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

// A 0.5 s body that finished with 1.2 s to spare runs twice more, leaving 0.7 and then 0.2; the
// next restart takes the 0.2 and runs on.
double RepeatForever::afterPart(double left)
{
    // A zero-length body runs once a frame rather than spinning.
    for (int guard = 0; guard < 1000; ++guard) {
        inner_->startWithTarget(target_);
        // The body has been restarted but takes its first step in the next frame.
        if (left <= kTimeEpsilon || inner_->duration() <= kTimeEpsilon)
            return 0;
        left = inner_->advance(left);
        if (stopped_ || !inner_->isDone())
            return 0;
    }
    return 0;
}

void RepeatForever::stop()
{
    Action::stop();
    stopPart(inner_.get());
}

// The base is initialised before inner_, so the duration is read while the parameter still holds
// the action.
EaseCubicInOut::EaseCubicInOut(RefPtr<IntervalAction> inner)
    : IntervalAction(inner->duration()), inner_(std::move(inner))
{
}

void EaseCubicInOut::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    elapsed_ = 0;
    inner_->startWithTarget(target);
}

double EaseCubicInOut::advance(double dt)
{
    elapsed_ += dt;
    // The tolerance keeps rounding in the summed frame times from costing an extra frame. A zero
    // duration also ends here, before the division below.
    if (elapsed_ >= duration_ - kTimeEpsilon) {
        update(1.0f);
        done_ = true;
        return std::max(0.0, elapsed_ - duration_);
    }
    update(static_cast<float>(elapsed_ / duration_));
    return 0;
}

// The inner action is driven by progress alone and never advanced, so an ease around another ease
// applies both curves.
void EaseCubicInOut::update(float t) { inner_->update(ease(t)); }

void EaseCubicInOut::stop()
{
    Action::stop();
    stopPart(inner_.get());
}

namespace act {
namespace {
RefPtr<Action> tween(TweenKind kind, double duration, Vec2 to, int toOpacity = 0)
{
    TweenTrack track;
    track.duration = duration;
    track.to = to;
    track.toOpacity = toOpacity;
    track.kind = kind;
    return RefPtr<Action>(new Tween(track));
}
} // namespace

RefPtr<Action> moveTo(double d, Vec2 to) { return tween(TweenKind::MoveTo, d, to); }
RefPtr<Action> moveBy(double d, Vec2 delta) { return tween(TweenKind::MoveBy, d, delta); }
RefPtr<Action> scaleTo(double d, float s) { return tween(TweenKind::ScaleTo, d, {s, s}); }
RefPtr<Action> scaleTo(double d, float sx, float sy) { return tween(TweenKind::ScaleTo, d, {sx, sy}); }
// The angle travels in the x of the track's target.
RefPtr<Action> rotateBy(double d, float degrees) { return tween(TweenKind::RotateBy, d, {degrees, 0}); }
RefPtr<Action> fadeTo(double d, int opacity) { return tween(TweenKind::FadeTo, d, {}, opacity); }
RefPtr<Action> delay(double d) { return tween(TweenKind::Wait, d, {}); }
RefPtr<Action> call(std::function<void()> fn) { return RefPtr<Action>(new CallFunc(std::move(fn))); }
RefPtr<Action> sequence(std::vector<RefPtr<Action>> steps) { return RefPtr<Action>(new Sequence(std::move(steps))); }
RefPtr<Action> spawn(std::vector<RefPtr<Action>> parts) { return RefPtr<Action>(new Spawn(std::move(parts))); }
RefPtr<Action> repeatForever(RefPtr<Action> inner) { return RefPtr<Action>(new RepeatForever(std::move(inner))); }

RefPtr<Action> easeInOut(RefPtr<Action> interval)
{
    // A plain tween takes the ease into its own track (a new one: the caller may hold the first).
    if (const auto* tween = dynamic_cast<const Tween*>(interval.get());
        tween && tween->track().ease == TweenEase::Linear) {
        TweenTrack eased = tween->track();
        eased.ease = TweenEase::CubicInOut;
        return RefPtr<Action>(new Tween(eased));
    }
    // A tween that is already eased comes here and is wrapped. Anything without a progress
    // function, such as a sequence or a spawn, is returned as it was.
    auto* inner = dynamic_cast<IntervalAction*>(interval.get());
    if (!inner)
        return interval;
    return RefPtr<Action>(new EaseCubicInOut(RefPtr<IntervalAction>(inner)));
}

// A step without a wait adds no delay, so {1.0, a}, {0, b} runs a and then b in the same frame.
RefPtr<Action> chain(const std::vector<Step>& steps)
{
    std::vector<RefPtr<Action>> parts;
    for (const Step& step : steps) {
        if (step.wait > 0)
            parts.push_back(delay(step.wait));
        if (step.work)
            parts.push_back(call(step.work));
    }
    return sequence(std::move(parts));
}
} // namespace act

} // namespace engine
