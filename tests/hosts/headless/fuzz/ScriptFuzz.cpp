// libFuzzer target for the runner's scripts: parseScript on any text. Besides not crashing, it
// keeps the promises the runner's help gives:
//  - a refused script gives no commands and one line "line N: REASON" naming a line it has;
//  - a taken one gives its commands in line order, each within the limits the help states
//    (wait 0 to 1e6 seconds, finger 0 to 99, 1 to 100,000 moves, a plain shot name, a key the
//    runner knows, host text that is not empty, finite coordinates).

#include "hosts/headless/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void broken(const char* promise, const std::string& detail = {})
{
    std::fprintf(stderr, "broken promise: %s\n%s\n", promise, detail.c_str());
    std::abort();
}

bool goodTarget(const headless::Target& target)
{
    if (!target.path.empty())
        return target.path.find_first_of(" \t\r\n\v\f") == std::string::npos;
    return std::isfinite(target.x) && std::isfinite(target.y);
}

void checkCommand(const headless::Command& c)
{
    using Verb = headless::Command::Verb;
    switch (c.verb) {
    case Verb::Wait:
        if (!(c.seconds >= 0 && c.seconds <= 1e6))
            broken("wait takes 0 to 1e6 seconds");
        break;
    case Verb::Tap:
    case Verb::Down:
    case Verb::Move:
    case Verb::Up:
        if (!goodTarget(c.first) || c.finger < 0 || c.finger > 99)
            broken("a touch has a target and a finger from 0 to 99");
        break;
    case Verb::Drag:
    case Verb::Rub:
        if (!goodTarget(c.first) || !goodTarget(c.second) || c.count < 1 || c.count > 100000)
            broken("a drag or rub has two targets and 1 to 100,000 moves");
        break;
    case Verb::Key:
        if (c.text != "back" && c.text != "backspace")
            broken("key is back or backspace");
        break;
    case Verb::Host:
        if (c.text.empty())
            broken("host text is not empty");
        break;
    case Verb::Shot:
        if (c.text.empty() || c.text == "." || c.text == ".." || c.text.find('/') != std::string::npos)
            broken("a shot name is a plain file name");
        break;
    case Verb::Cancel:
    case Verb::Background:
    case Verb::Foreground:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const headless::ParseResult result = headless::parseScript(text);
    // Lines ended by "\n", "\r\n" or a bare "\r"; a last line without an end still counts.
    long lines = 0;
    for (std::size_t at = 0; at < text.size(); ++lines) {
        at = text.find_first_of("\r\n", at);
        if (at == std::string::npos)
            at = text.size();
        else
            at += text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
    }
    if (!result.ok()) {
        long line = 0;
        const bool named = std::sscanf(result.error.c_str(), "line %ld: ", &line) == 1 &&
                           result.error.starts_with("line " + std::to_string(line) + ": ");
        if (!named || line < 1 || line > lines || !result.commands.empty() ||
            result.error.find('\n') != std::string::npos)
            broken("a refused script gives one line \"line N: REASON\" and no commands", result.error);
        return 0;
    }
    int last = 0;
    for (const headless::Command& c : result.commands) {
        if (c.line <= last || c.line > lines)
            broken("commands come in line order, one a line");
        last = c.line;
        checkCommand(c);
    }
    return 0;
}
