#pragma once
// Records what the game did, one line an event: virtual time in seconds with three decimals, a
// space, the event. Debug lines become "log TEXT"; data errors and missing assets go to stderr
// (and, in strict mode, a missing asset or node name marks the run as failed). The runner only
// streams its lines out, so that a run of a week of virtual time takes no more memory than one of
// a minute; the tests keep them to look things up.

#include "engine/platform/Log.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace headless {

class Trace final : public engine::log::Sink {
public:
    enum class Keep { Lines, Nothing };
    struct Line {
        double time;
        std::string event;
    };

    // `clock` gives the virtual time; `out` (may be null) receives every line as it happens;
    // with Keep::Lines, lines() and errors() hold them too.
    Trace(std::function<double()> clock, std::ostream* out, Keep keep = Keep::Lines);
    ~Trace() override;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    void debug(std::string_view line) override;
    void error(std::string_view line) override;
    void event(std::string_view record) override;
    void missing(std::string_view what) override;

    void setStrict(bool strict) { strict_ = strict; }
    bool strict() const { return strict_; }
    // The first missing asset or name seen, if any.
    const std::string& firstMissing() const { return firstMissing_; }
    bool failed() const { return !firstMissing_.empty(); }
    void setEchoErrors(bool echo) { echoErrors_ = echo; }
    // Sees every line's event as it is added, kept or not.
    void setListener(std::function<void(std::string_view event)> listener) { listener_ = std::move(listener); }

    const std::vector<Line>& lines() const { return lines_; }
    const std::vector<std::string>& errors() const { return errors_; }
    void clear() { lines_.clear(); errors_.clear(); }

private:
    void add(std::string event);

    std::function<double()> clock_;
    std::ostream* out_;
    Keep keep_;
    std::function<void(std::string_view)> listener_;
    bool strict_ = false;
    bool echoErrors_ = true;
    std::string firstMissing_;
    std::vector<Line> lines_;
    std::vector<std::string> errors_;
};

} // namespace headless
