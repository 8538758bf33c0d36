/*
 * Receives the engine's log while it lives and turns debug lines and events into timed trace lines
 * through add(). Errors and missing assets bypass add(), so they reach neither the output stream
 * nor the listener.
 */
#include "hosts/headless/Trace.h"

#include <cstdio>
#include <iostream>

namespace headless {

Trace::Trace(std::function<double()> clock, std::ostream* out, Keep keep)
    : clock_(std::move(clock)), out_(out), keep_(keep)
{
    // The sink is a raw pointer to this object, so the destructor must clear it.
    engine::log::setSink(this);
}

Trace::~Trace() { engine::log::setSink(nullptr); }

void Trace::add(std::string event)
{
    const double time = clock_ ? clock_() : 0.0;
    if (out_) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%.3f ", time);
        *out_ << stamp << event << '\n';
    }
    // The listener comes before the move below, which empties `event`.
    if (listener_)
        listener_(event);
    if (keep_ == Keep::Lines)
        lines_.push_back({time, std::move(event)});
}

void Trace::debug(std::string_view line) { add("log " + std::string(line)); }

void Trace::error(std::string_view line)
{
    if (keep_ == Keep::Lines)
        errors_.emplace_back(line);
    if (echoErrors_)
        std::cerr << "error: " << line << '\n';
}

void Trace::event(std::string_view record) { add(std::string(record)); }

void Trace::missing(std::string_view what)
{
    if (keep_ == Keep::Lines)
        errors_.push_back("missing " + std::string(what));
    // Kept even with Keep::Nothing, since failed() depends on it.
    if (firstMissing_.empty())
        firstMissing_ = what;
    if (echoErrors_)
        std::cerr << "missing: " << what << '\n';
}

} // namespace headless
