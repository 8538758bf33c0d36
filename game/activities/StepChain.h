#pragma once
// Which steps of an activity are open: the one model every activity holds its chain in.
//
// A step is open while a touch may start it. Most activities are strict chains: opening a step
// closes the others, so at most one is open at any moment and a test (or the monkey) can ask
// which. An activity whose steps are offered together (free choice) uses Rule::Free.

#include <cstddef>
#include <optional>
#include <vector>

class StepFlags {
public:
    enum class Rule { StrictChain, Free };

    StepFlags(int count, Rule rule) : open_(static_cast<std::size_t>(count), false), rule_(rule) {}

    void open(int step);
    void close(int step);
    void closeAll();
    bool isOpen(int step) const;
    // Closes the step if it is open and says whether it was: a tap that fires a step once.
    bool take(int step);

    int count() const { return static_cast<int>(open_.size()); }
    int openCount() const;
    // The lowest open step, or -1 when none is.
    int firstOpen() const;
    bool strict() const { return rule_ == Rule::StrictChain; }

private:
    bool valid(int step) const { return step >= 0 && step < count(); }

    std::vector<bool> open_;
    Rule rule_;
};

// The same, by an activity's own enum of steps (whose last enumerator is `Count`).
template <class Step>
class StepChain : public StepFlags {
public:
    explicit StepChain(Rule rule = Rule::StrictChain) : StepFlags(static_cast<int>(Step::Count), rule) {}

    void open(Step step) { StepFlags::open(index(step)); }
    void close(Step step) { StepFlags::close(index(step)); }
    bool isOpen(Step step) const { return StepFlags::isOpen(index(step)); }
    bool take(Step step) { return StepFlags::take(index(step)); }
    std::optional<Step> openStep() const
    {
        const int first = firstOpen();
        return first < 0 ? std::nullopt : std::optional<Step>(static_cast<Step>(first));
    }

    using StepFlags::close;
    using StepFlags::isOpen;
    using StepFlags::open;
    using StepFlags::take;

private:
    static int index(Step step) { return static_cast<int>(step); }
};
