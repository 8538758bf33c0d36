#pragma once
// The runner's script language: one command a line (ended by "\n", "\r\n" or a bare "\r"); a
// word that starts with '#' starts a comment, on a line of its own or after a command. A word
// that starts with '/' is a node path, for names that would read as numbers ("tap /3"). Parsing
// checks every line before anything runs, so a typo on line 40 fails at once with its line number.

#include <optional>
#include <string>
#include <vector>

namespace headless {

struct Target {
    std::string path; // empty when given as coordinates
    float x = 0, y = 0;
};

struct Command {
    enum class Verb { Wait, Tap, Down, Move, Up, Cancel, Drag, Rub, Key, Host, Shot, Background, Foreground };
    Verb verb;
    int line = 0;
    double seconds = 0;    // wait
    Target first, second;  // tap/down/move/up: first; drag/rub: both
    int count = 0;         // drag moves (default 12), rub moves
    int finger = 0;        // down/move/up: which finger (default 0)
    std::string text;      // key name, host JSON, shot name
};

struct ParseResult {
    std::vector<Command> commands;
    std::string error; // "line N: reason" when parsing failed
    bool ok() const { return error.empty(); }
};

ParseResult parseScript(const std::string& text);

// The script line that parses back into `command` (its line number aside).
std::string toScriptLine(const Command& command);

} // namespace headless
