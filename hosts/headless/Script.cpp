/*
 * Turns script text into commands and a command back into its line. Parsing cuts the text into
 * lines, the lines into words, and lets the verb decide how the remaining words are read; a shared
 * index marks the next unread word, and a word left over is an error. The first bad line ends the
 * parse with no commands at all. One verb table serves both directions, and the writer adds marks
 * and counts where the reader would otherwise take the words differently.
 */
#include "hosts/headless/Script.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <sstream>

namespace headless {
namespace {

// The whole token must be a number: "1.5x" stops at the x and gives nothing. from_chars ignores
// the locale but does accept "inf" and "nan", which the finite check turns away.
std::optional<double> number(const std::string& token)
{
    double value = 0;
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A whole number from 1 to 100000. "12.5" is refused because reading stops at the point, and a
// value too big for an int comes back as an error code.
std::optional<int> count(const std::string& token)
{
    int value = 0;
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 1 || value > 100000)
        return std::nullopt;
    return value;
}

// Which finger a touch event is of: 0 (the default) and up.
std::optional<int> fingerNumber(const std::string& token)
{
    int value = 0;
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 0 || value > 99)
        return std::nullopt;
    return value;
}

constexpr double kMaxCoordinate = 1e6;

// The words of one line and the reason it failed. fail() returns false so that a reader can store
// the reason and give up in one statement.
struct LineParser {
    std::vector<std::string> words;
    std::string error;

    bool fail(std::string reason)
    {
        error = std::move(reason);
        return false;
    }

    // PATH or X Y, starting at words[at]; advances `at`.
    bool target(std::size_t& at, Target& out)
    {
        if (at >= words.size())
            return fail("expected a node path or X Y");
        // Two numbers in a row are tried first, so a name followed by a count stays a path. In
        // "rub 10 20 door 30" the first target takes 10 20, the second takes door because "door"
        // is no number, and 30 is left for the count.
        if (at + 1 < words.size()) {
            auto x = number(words[at]), y = number(words[at + 1]);
            if (x && y) {
                // Far past any screen, yet well inside a float: a touch is never infinite.
                if (std::fabs(*x) > kMaxCoordinate || std::fabs(*y) > kMaxCoordinate)
                    return fail("a coordinate must be within -1e6..1e6");
                out.x = static_cast<float>(*x);
                out.y = static_cast<float>(*y);
                at += 2;
                return true;
            }
        }
        if (number(words[at]))
            return fail("a coordinate needs both X and Y");
        // A leading "/" says that a path follows, for a node whose name reads as a number.
        const std::string& word = words[at++];
        // Only one slash is taken off, so "//a" names the node "/a".
        out.path = word.starts_with('/') ? word.substr(1) : word;
        if (out.path.empty())
            return fail("expected a node name after /");
        return true;
    }
};

// Read by name when parsing and by verb when writing. A new verb needs an entry here as well as a
// case in both switches below and in playCommand; without the entry no script can use it and its
// written line lacks the verb.
const std::pair<const char*, Command::Verb> kVerbs[] = {
    {"wait", Command::Verb::Wait},     {"tap", Command::Verb::Tap},
    {"down", Command::Verb::Down},     {"move", Command::Verb::Move},
    {"up", Command::Verb::Up},         {"cancel", Command::Verb::Cancel},
    {"drag", Command::Verb::Drag},     {"rub", Command::Verb::Rub},
    {"key", Command::Verb::Key},       {"host", Command::Verb::Host},
    {"shot", Command::Verb::Shot},     {"background", Command::Verb::Background},
    {"foreground", Command::Verb::Foreground},
};

// The white space the word splitter (a stream's >>) skips, so that trimming and splitting agree on
// what an empty line is.
constexpr const char* kSpace = " \t\r\n\v\f";

std::string trim(const std::string& s)
{
    const auto first = s.find_first_not_of(kSpace);
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(kSpace);
    return s.substr(first, last - first + 1);
}

// The next line of `text` from `at`, ended by "\n", "\r\n" or a bare "\r"; advances `at`.
std::string nextLine(const std::string& text, std::size_t& at)
{
    // On the last line find_first_of gives npos, which min turns into the end of the text.
    const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
    std::string line = text.substr(at, end - at);
    at = end;
    // "\r\n" is stepped over as one ending, otherwise it would count as two lines and the line
    // numbers in errors would be off. With a single character left, compare sees just that one and
    // the step is 1.
    if (at < text.size())
        at += text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
    return line;
}

// The words of a line up to a comment: a word that starts with '#'.
std::vector<std::string> wordsOf(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    // A '#' inside a word does not start a comment: "a#b" stays whole.
    for (std::string w; in >> w && !w.starts_with('#');)
        words.push_back(std::move(w));
    return words;
}

// A host line's text: a JSON object or array runs to its closing bracket, and what follows may
// only be a comment. Anything else (a bare value, broken text) is taken whole, for the game to judge.
std::string hostText(const std::string& rest)
{
    const std::string text = trim(rest);
    if (text.starts_with('#'))
        return {};
    if (text.empty() || (text[0] != '{' && text[0] != '['))
        return text;
    // Both kinds of bracket share one depth, since only the place where the outermost one closes
    // matters, not whether the kinds match.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && --depth == 0) {
            // For {"a":[1]} # hi the depth goes 1, 2, 1, 0 and the text ends at the last bracket.
            // With other words after it the whole text is returned.
            const std::string after = trim(text.substr(i + 1));
            return after.empty() || after[0] == '#' ? text.substr(0, i + 1) : text;
        }
    }
    return text;
}

} // namespace

// Blank and comment lines give no command but are counted, so each command keeps the line number
// an editor shows.
ParseResult parseScript(const std::string& text)
{
    ParseResult result;
    int lineNumber = 0;
    for (std::size_t next = 0; next < text.size();) {
        ++lineNumber;
        const std::string line = trim(nextLine(text, next));
        LineParser p;
        p.words = wordsOf(line);
        if (p.words.empty())
            continue;

        Command c{};
        c.line = lineNumber;
        const std::string& verb = p.words[0];
        bool known = false;
        for (const auto& [name, v] : kVerbs)
            if (verb == name) {
                c.verb = v;
                known = true;
            }
        // Drops the commands read so far, so a caller never gets half a script.
        auto error = [&](const std::string& why) {
            result.error = "line " + std::to_string(lineNumber) + ": " + why;
            result.commands.clear();
            return result;
        };
        if (!known)
            return error("unknown command \"" + verb + "\"");

        // The next unread word. Each case moves it past what it used; a verb without arguments
        // leaves it at 1, so "cancel x" is refused after the switch.
        std::size_t at = 1;
        bool ok = true;
        switch (c.verb) {
        case Command::Verb::Wait: {
            auto s = p.words.size() == 2 ? number(p.words[1]) : std::nullopt;
            if (!s || *s < 0 || *s > 1e6)
                return error("wait takes one number of seconds (0 or more)");
            c.seconds = *s;
            at = 2;
            break;
        }
        case Command::Verb::Tap:
            ok = p.target(at, c.first);
            break;
        case Command::Verb::Down:
        case Command::Verb::Move:
        case Command::Verb::Up:
            ok = p.target(at, c.first);
            // The target has been read by now, so "finger" is a keyword only after it: "down
            // finger" still names a node.
            if (ok && at < p.words.size() && p.words[at] == "finger") {
                const auto finger = at + 1 < p.words.size() ? fingerNumber(p.words[at + 1]) : std::nullopt;
                if (!finger)
                    return error("finger takes a whole number from 0 to 99");
                c.finger = *finger;
                at += 2;
            }
            break;
        case Command::Verb::Drag:
        case Command::Verb::Rub:
            ok = p.target(at, c.first) && p.target(at, c.second);
            // Whatever follows the two targets must be the count. A drag without one gets 12, a
            // rub is refused.
            if (ok && at < p.words.size()) {
                auto n = count(p.words[at++]);
                if (!n)
                    return error("the number of moves must be a whole number from 1");
                c.count = *n;
            } else if (ok && c.verb == Command::Verb::Rub) {
                return error("rub needs the number of moves");
            } else {
                c.count = 12;
            }
            break;
        case Command::Verb::Key:
            if (p.words.size() != 2 || (p.words[1] != "back" && p.words[1] != "backspace"))
                return error("key takes back or backspace");
            c.text = p.words[1];
            at = 2;
            break;
        case Command::Verb::Host:
            // Cut from the line itself rather than joined from the words, which would lose the
            // spacing inside JSON strings and stop at a word starting with '#'.
            c.text = hostText(line.substr(p.words[0].size()));
            if (c.text.empty())
                return error("host needs JSON text");
            // hostText has dealt with the rest of the line, so the check for leftover words must
            // find none.
            at = p.words.size();
            break;
        case Command::Verb::Shot:
            if (p.words.size() != 2 || p.words[1].find('/') != std::string::npos || p.words[1] == ".." ||
                p.words[1] == ".")
                return error("shot takes one plain file name (no folders)");
            c.text = p.words[1];
            at = 2;
            break;
        case Command::Verb::Cancel:
        case Command::Verb::Background:
        case Command::Verb::Foreground:
            break;
        }
        if (!ok)
            return error(p.error);
        if (at < p.words.size())
            return error("unexpected \"" + p.words[at] + "\"");
        result.commands.push_back(std::move(c));
    }
    return result;
}

} // namespace headless

namespace headless {
namespace {

std::string numberWord(double value)
{
    // Nine significant digits are enough for a float to read back as the same value, so
    // coordinates survive the trip; 12.5 is still written as "12.5".
    std::ostringstream out;
    out.precision(9);
    out << value;
    return out.str();
}

// A node called "3" is written "/3" and one called "/a" becomes "//a"; the parser takes the first
// slash off again.
std::string targetWords(const Target& target)
{
    if (target.path.empty())
        return numberWord(target.x) + " " + numberWord(target.y);
    // A name that would read as a number, a comment or the path mark itself keeps its mark.
    const bool marked = number(target.path) || target.path.starts_with('/') || target.path.starts_with('#');
    return marked ? "/" + target.path : target.path;
}

} // namespace

// Leaves finger 0 out, as the parser assumes it, but writes the count of a drag even when it is
// 12. That count must be at least 1 for the line to parse again.
std::string toScriptLine(const Command& c)
{
    std::string verb;
    for (const auto& [name, v] : kVerbs)
        if (v == c.verb)
            verb = name;
    switch (c.verb) {
    case Command::Verb::Wait:
        return verb + " " + numberWord(c.seconds);
    case Command::Verb::Tap:
        return verb + " " + targetWords(c.first);
    case Command::Verb::Down:
    case Command::Verb::Move:
    case Command::Verb::Up:
        return verb + " " + targetWords(c.first) + (c.finger ? " finger " + std::to_string(c.finger) : "");
    case Command::Verb::Drag:
    case Command::Verb::Rub:
        return verb + " " + targetWords(c.first) + " " + targetWords(c.second) + " " + std::to_string(c.count);
    case Command::Verb::Key:
    case Command::Verb::Host:
    case Command::Verb::Shot:
        return verb + " " + c.text;
    case Command::Verb::Cancel:
    case Command::Verb::Background:
    case Command::Verb::Foreground:
        return verb;
    }
    return verb;
}

} // namespace headless
