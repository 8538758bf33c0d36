/*
 * Runs the command list as a state machine that can stop after a frame or command and go on from
 * there at the next call. advance() spends its budget on the frames of a running wait first, then
 * takes the next command; next_ already points past the command whose wait is running. Once the
 * state is Done or Failed, further calls play nothing.
 */
#include "hosts/web/ScriptPlayer.h"

#include "game/app/Runtime.h"
#include "hosts/headless/Driver.h"
#include "hosts/headless/Play.h"

#include <algorithm>

namespace web {

using headless::Command;
using headless::Driver;

ScriptPlayer::ScriptPlayer(std::vector<Command> commands, headless::Trace& trace)
    : commands_(std::move(commands)), trace_(trace)
{
}

bool ScriptPlayer::afterCommand(int line)
{
    // Looked at before the game's exit, so a run with both ends as Failed and traces no exit.
    if (trace_.strict() && trace_.failed()) {
        failure_ = "strict assets: missing " + trace_.firstMissing();
        if (line > 0)
            failure_ += " (script line " + std::to_string(line) + ")";
        state_ = State::Failed;
        return true;
    }
    if (const auto code = dayloop::Runtime::exitStatus()) {
        trace_.event("exit " + std::to_string(*code));
        exitStatus_ = code;
        state_ = State::Done;
        return true;
    }
    return false;
}

ScriptPlayer::State ScriptPlayer::advance(long budget)
{
    if (state_ == State::Shot)
        state_ = State::Playing;
    if (state_ != State::Playing)
        return state_;
    if (!started_) {
        started_ = true;
        if (trace_.strict() && trace_.failed() && afterCommand(0))
            return state_;
    }
    while (budget > 0) {
        if (framesLeft_ > 0) {
            // One frame of a wait; its checks come after its last frame, as in the runner. Once
            // the game has ended, the rest of the wait plays nothing.
            --budget;
            --framesLeft_;
            if (Driver::frame() && framesLeft_ > 0)
                continue;
            framesLeft_ = 0;
            if (afterCommand(commands_[next_ - 1].line))
                return state_;
            continue;
        }
        // Seen only with budget left: a call whose last step was the last command still returns
        // Playing.
        if (next_ == commands_.size()) {
            if (!afterCommand(0))
                state_ = State::Done;
            return state_;
        }
        const Command& command = commands_[next_++];
        --budget;
        if (command.verb == Command::Verb::Wait) {
            // Taking up a wait costs a step too: with a budget of 3, a wait of 5 frames plays 2
            // now and leaves 3.
            framesLeft_ = std::max(0L, Driver::framesIn(command.seconds));
            if (framesLeft_ > 0)
                continue;
            if (afterCommand(command.line))
                return state_;
            continue;
        }
        bool shot = false;
        const std::string error = headless::playCommand(command, [&](const std::string& name) {
            shotName_ = name;
            shot = true;
            return std::string();
        });
        if (!error.empty()) {
            failure_ = "line " + std::to_string(command.line) + ": " + error;
            state_ = State::Failed;
            return state_;
        }
        if (afterCommand(command.line))
            return state_;
        // Told only after the checks, so a command that ends the run reports no shot.
        if (shot) {
            state_ = State::Shot;
            return state_;
        }
    }
    return state_;
}

} // namespace web
