#pragma once
// Plays a runner script in slices, so that a browser page can hand control back between them (to
// draw a shot, to let downloads arrive, to stay responsive): the same commands, frames and checks
// as dayloop-headless, in the same order, so the trace comes out the same line for line. The game
// must have been started (dayloop::Runtime::start) with `trace` as the log's sink.

#include "hosts/headless/Script.h"
#include "hosts/headless/Trace.h"

#include <optional>
#include <string>
#include <vector>

namespace web {

class ScriptPlayer {
public:
    enum class State {
        Playing, // more to play
        Shot,    // a shot is due now: shotName(); the next advance() goes on after it
        Done,    // the script has ended (or the game did: exitStatus())
        Failed,  // failure() says why, as the runner would
    };

    ScriptPlayer(std::vector<headless::Command> commands, headless::Trace& trace);

    // Plays on for at most `budget` steps (a frame, or a command that is no wait) or until a shot
    // is due, the script ends or fails.
    State advance(long budget);
    State state() const { return state_; }

    const std::string& shotName() const { return shotName_; }
    // "line N: reason" for a script error, "strict assets: missing WHAT (script line N)" when the
    // trace is strict and an asset or node name was missing.
    const std::string& failure() const { return failure_; }
    // The game's status when it ended the run.
    std::optional<int> exitStatus() const { return exitStatus_; }

private:
    // The checks the runner makes after each command (`line` 0: before or after them all); true
    // when they end the run.
    bool afterCommand(int line);

    std::vector<headless::Command> commands_;
    headless::Trace& trace_;
    std::size_t next_ = 0;
    long framesLeft_ = 0; // of the wait being played
    bool started_ = false;
    State state_ = State::Playing;
    std::string shotName_;
    std::string failure_;
    std::optional<int> exitStatus_;
};

} // namespace web
