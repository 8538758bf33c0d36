#pragma once
// The platform log. Hosts route it: the desktop to stderr, the runner into its trace, tests into a
// capture. Four kinds of line:
//  - debug: the game's debug lines;
//  - error: a data error (bad file, bad host text, bad setting), one clear line naming what and where;
//  - event: a structured record of what the game did ("effect sounds/a.mp3 loop=0"), for the trace;
//  - missing: an asset or node name that could not be found (the runner's strict mode fails on it).
// Every line reaches the sink as one line: control characters in it (from a file's names, a host's
// text) come written as escapes: \n, \r, \t, \x1b.

#include <string>
#include <string_view>

namespace engine::log {

class Sink {
public:
    virtual ~Sink() = default;
    virtual void debug(std::string_view line) = 0;
    virtual void error(std::string_view line) = 0;
    virtual void event(std::string_view record) = 0;
    virtual void missing(std::string_view what) = 0;
};

// Replaces the current sink; nullptr restores the default (stderr for debug, error and missing;
// events dropped). The sink must outlive its use.
void setSink(Sink* sink);

void debug(std::string_view line);
void error(std::string_view line);
void event(std::string_view record);
void missing(std::string_view what);

// `text` as one line, its control characters written as the sink receives them (\n, \x1b, \x00),
// for a host's own messages that quote outside text.
std::string oneLine(std::string_view text);

// printf-style debug line.
void debugf(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace engine::log
