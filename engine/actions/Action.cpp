/*
 * Steps actions that change a node over time and joins them into sequences, spawns and repeats.
 * Time flows down through advance(), and what a finished action did not use comes back as the
 * return value for the next one. A sequence or repeat marks its running part in passingTo_, so a
 * caller can step the part at the end of that chain directly and let carryOn() work back up.
 * startWithTarget() must come before advance(), as it resets progress and reads the values a tween
 * starts from.
 */
#include "engine/actions/Action.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

// Clears done_ so that a repeat can run its body again, but leaves stopped_ alone: restarting does
// not undo a stop.
void Action::startWithTarget(Node* target)
{
    target_ = target;
    done_ = false;
}

namespace {
// Chains of actions passing time on deeper than this are stepped through advance() beyond it.
constexpr int kDeepestChain = 8;
} // namespace

Action* Action::workingPart()
{
    Action* working = this;
    // The same bound sizes passedBy in carryOn(), so the part returned here is never too deep for
    // the way back.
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
    // A callback run by the part may have stopped this action, so stopped_ is read after the call
    // and before anything more starts.
    if (stopped_ || !part->isDone())
        return 0;
    return afterPart(left);
}

double Action::carryOn(Action* working, double left)
{
    // Back up the chain the way the nested passOn() calls would return: each action passed
    // carries on once its part has finished, unless it has been stopped.
    Action* passedBy[kDeepestChain];
    int depth = 0;
    for (Action* above = this; above != working; above = above->passingTo_) {
        if (!above || depth == kDeepestChain) // not this action's working part
            return 0;
        passedBy[depth++] = above;
    }
    // Innermost first: for a repeat of a sequence of a delay, the finished delay lets the sequence
    // go on to its next step, and the repeat restarts its body only if that finished the sequence
    // too.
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

void IntervalAction::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void MoveTo::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    from_ = target->getPosition();
}

void MoveTo::update(float t) { target_->setPosition(from_ + (to_ - from_) * t); }

void MoveBy::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    from_ = last_ = target->getPosition();
}

// Whatever moved the node since the last update shifts the base. With a delta of 10 from 0, t =
// 0.5 puts it at 5; if another action then moves it to 8, from_ becomes 3 and the move ends at 13.
void MoveBy::update(float t)
{
    from_ = from_ + (target_->getPosition() - last_);
    last_ = from_ + delta_ * t;
    target_->setPosition(last_);
}

void ScaleTo::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}

void ScaleTo::update(float t)
{
    target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
}

void RotateBy::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    from_ = target->getRotation();
}

void RotateBy::update(float t) { target_->setRotation(from_ + delta_ * t); }

void FadeTo::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    const int from = target->getOpacity();
    from_ = static_cast<float>(from);
    change_ = static_cast<float>(to_ - from);
    toNearest_ = to_ >= from ? 0.5f : -0.5f;
}

void FadeTo::update(float t) { target_->setOpacity(static_cast<int>(from_ + change_ * t + toNearest_)); }

double CallFunc::advance(double dt)
{
    // Set before the call, so the action already counts as done while its function runs.
    done_ = true;
    if (fn_)
        fn_();
    return dt;
}

Sequence::Sequence(std::vector<RefPtr<Action>> steps) : steps_(std::move(steps))
{
    // Nulls go first, since the loop below and runOn() dereference each step.
    std::erase(steps_, nullptr);
    for (const auto& step : steps_)
        duration_ += step->duration();
}

// No step is started here. runOn() starts each when its turn comes, so a tween reads the state the
// steps before it left behind.
void Sequence::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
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

// Given 1.2 s, a delay of 1 followed by a call uses 1 s, runs the call in the same pass and
// returns 0.2. An empty sequence finishes at once and returns all its time.
double Sequence::runOn(double left)
{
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

// The stop has to reach nested parts, because each composite checks only its own stopped_ before
// going on.
void Sequence::stop()
{
    Action::stop();
    for (auto& step : steps_)
        step->stop();
}

Spawn::Spawn(std::vector<RefPtr<Action>> parts)
{
    std::erase(parts, nullptr);
    for (RefPtr<Action>& part : parts) {
        duration_ = std::max(duration_, part->duration());
        if (inlineCount_ < kInlineParts)
            firstParts_[inlineCount_++] = std::move(part);
        else
            moreParts_.push_back(std::move(part));
    }
}

template <class Fn>
bool Spawn::eachPart(Fn fn) const
{
    // The parts are held by this spawn and never change, as in Sequence::advance: their count is
    // read once, not again after each part's call.
    const std::size_t inlineCount = inlineCount_;
    for (std::size_t i = 0; i < inlineCount; ++i)
        if (!fn(firstParts_[i].get()))
            return false;
    for (const RefPtr<Action>& part : moreParts_)
        if (!fn(part.get()))
            return false;
    return true;
}

// All parts start together, before any of them has stepped, unlike the steps of a sequence.
void Spawn::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    elapsed_ = 0;
    eachPart([target](Action* part) {
        part->startWithTarget(target);
        return true;
    });
}

double Spawn::advance(double dt)
{
    const double before = elapsed_;
    elapsed_ += dt;
    bool allDone = true;
    const bool goneThrough = eachPart([&](Action* part) {
        // A finished part must not step again, or a call in it would run a second time.
        if (part->isDone())
            return true;
        part->advance(dt);
        if (stopped_)
            return false;
        allDone = allDone && part->isDone();
        return true;
    });
    if (!goneThrough || !allDone)
        return 0;
    done_ = true;
    // Counted from the longest part: with a duration of 1.0, 0.9 already elapsed and dt 0.3, 0.2
    // is left. The inner max keeps the result from exceeding dt.
    return std::max(0.0, dt - std::max(0.0, duration_ - before));
}

void Spawn::stop()
{
    Action::stop();
    eachPart([](Action* part) {
        part->stop();
        return true;
    });
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

// Never sets done_, so a repeat ends only by being stopped. With a 0.5 s body and 1.2 s left, two
// whole runs fit and a third is left 0.2 s in.
double RepeatForever::afterPart(double left)
{
    // A zero-length body runs once a frame rather than spinning.
    for (int guard = 0; guard < 1000; ++guard) {
        // Restarted before the time is checked, so a body that ended exactly on the frame is ready
        // for the next one.
        inner_->startWithTarget(target_);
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
    inner_->stop();
}

// The base is initialised before inner_, so the duration is read before the pointer is moved away.
EaseCubicInOut::EaseCubicInOut(RefPtr<IntervalAction> inner)
    : IntervalOf(inner->duration()), inner_(std::move(inner))
{
}

void EaseCubicInOut::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

// Only the inner effect is used; its advance() is not called, and this action keeps the time.
void EaseCubicInOut::update(float t) { inner_->update(ease(t)); }

void EaseCubicInOut::stop()
{
    IntervalAction::stop();
    inner_->stop();
}

// Two half curves that meet at 0.5: t = 0.25 gives 0.0625 and t = 0.75 gives 0.9375.
float EaseCubicInOut::ease(float t)
{
    t *= 2;
    if (t < 1)
        return 0.5f * t * t * t;
    t -= 2;
    return 0.5f * (t * t * t + 2);
}

namespace act {
RefPtr<Action> moveTo(double d, Vec2 to) { return RefPtr<Action>(new MoveTo(d, to)); }
RefPtr<Action> moveBy(double d, Vec2 delta) { return RefPtr<Action>(new MoveBy(d, delta)); }
RefPtr<Action> scaleTo(double d, float s) { return RefPtr<Action>(new ScaleTo(d, s, s)); }
RefPtr<Action> scaleTo(double d, float sx, float sy) { return RefPtr<Action>(new ScaleTo(d, sx, sy)); }
RefPtr<Action> rotateBy(double d, float degrees) { return RefPtr<Action>(new RotateBy(d, degrees)); }
RefPtr<Action> fadeTo(double d, int opacity) { return RefPtr<Action>(new FadeTo(d, opacity)); }
RefPtr<Action> delay(double d) { return RefPtr<Action>(new DelayTime(d)); }
RefPtr<Action> call(std::function<void()> fn) { return RefPtr<Action>(new CallFunc(std::move(fn))); }
RefPtr<Action> sequence(std::vector<RefPtr<Action>> steps) { return RefPtr<Action>(new Sequence(std::move(steps))); }
RefPtr<Action> spawn(std::vector<RefPtr<Action>> parts) { return RefPtr<Action>(new Spawn(std::move(parts))); }
RefPtr<Action> repeatForever(RefPtr<Action> inner) { return RefPtr<Action>(new RepeatForever(std::move(inner))); }

RefPtr<Action> easeInOut(RefPtr<Action> interval)
{
    auto* inner = dynamic_cast<IntervalAction*>(interval.get());
    // Anything that is not an interval action, such as a sequence or null, comes back uneased.
    if (!inner)
        return interval;
    return RefPtr<Action>(new EaseCubicInOut(RefPtr<IntervalAction>(inner)));
}

// Waits add up: {1.0, a}, {3.0, b} runs a at 1 s and b at 4 s. A wait of zero or less adds no
// delay, and an empty function no call.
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
