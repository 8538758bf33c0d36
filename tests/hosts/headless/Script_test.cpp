// The runner's script language: good lines become commands, a bad line fails the whole script
// with its line number before anything runs.

#include "hosts/headless/Script.h"

#include <gtest/gtest.h>

namespace headless {
namespace {

// Feeds small scripts to parseScript as text and checks the result: either commands in script
// order or an error with none. Each command carries its verb, the line it came from and its
// arguments, where a target is a node path or a point. The tests cover comments, line endings,
// finger numbers, defaults and ranges. toScriptLine goes the other way, so some tests parse a
// line, write it back and compare the text. Tests of good input assert ok() before they index the
// commands, since a failed parse leaves the list empty.
TEST(Script, ReadsEveryVerbWithItsArguments)
{
    const auto result = parseScript("# start-up\n"
                                    "wait 1.5\n"
                                    "\n"
                                    "tap bg/yes\n"
                                    "tap 320 480\n"
                                    "drag part2/tool0 girl 5\n"
                                    "rub soap zone 20\n"
                                    "key backspace\n"
                                    "host {\"calling_method_name\": \"x\"}\n"
                                    "shot mainMenu\n"
                                    "background\n");
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.commands.size(), 9u);
    const auto& c = result.commands;
    EXPECT_EQ(c[0].verb, Command::Verb::Wait);
    EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].first.path, "bg/yes");
    // A target given as X Y leaves its path empty, which tells a point from a node.
    EXPECT_EQ(c[2].first.path, "");
    EXPECT_FLOAT_EQ(c[2].first.y, 480);
    EXPECT_EQ(c[3].second.path, "girl");
    EXPECT_EQ(c[3].count, 5);
    EXPECT_EQ(c[4].count, 20);
    EXPECT_EQ(c[5].text, "backspace");
    // The JSON is kept as written, quotes and inner spaces included, not split into words.
    EXPECT_EQ(c[6].text, "{\"calling_method_name\": \"x\"}");
    EXPECT_EQ(c[7].text, "mainMenu");
    EXPECT_EQ(c[8].line, 11);
}

TEST(Script, DragMovesDefaultToTwelve)
{
    // Only drag may leave the count out; rub without one is an error, as the BadLine table checks.
    const auto result = parseScript("drag a b\n");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.commands[0].count, 12);
}

TEST(Script, TouchEventsNameTheirFingerAndDefaultToTheFirst)
{
    // The finger suffix follows either form of target, a path or a point.
    const auto result = parseScript("down soapW\nmove 600 100 finger 1\nup rect1 finger 12\n");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.commands[0].finger, 0);
    EXPECT_EQ(result.commands[1].finger, 1);
    EXPECT_FLOAT_EQ(result.commands[1].first.x, 600);
    EXPECT_EQ(result.commands[2].finger, 12);
    EXPECT_EQ(result.commands[2].first.path, "rect1");
    // In turn: no number, a negative one, a word, one too large, and a verb that takes no finger.
    // Finger 12 passes above and 100 fails here; the exact limit between them is not pinned.
    for (const char* bad : {"down 1 2 finger", "down 1 2 finger -1", "up a finger two", "move a finger 100",
                            "tap a finger 1"}) {
        const auto wrong = parseScript(std::string(bad) + "\n");
        EXPECT_FALSE(wrong.ok()) << bad;
        EXPECT_NE(wrong.error.find("line 1: "), std::string::npos) << bad << ": " << wrong.error;
    }
}

// Lines of nothing but white space of any kind are empty lines, not commands of no words.
TEST(Script, AnyWhiteSpaceAloneIsAnEmptyLine)
{
    const auto result = parseScript("wait 1\n\v\n\f\n \t\v\f\r\n\vtap 1 2\f\n");
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.commands.size(), 2u);
    EXPECT_EQ(result.commands[1].verb, Command::Verb::Tap);
    EXPECT_EQ(result.commands[1].line, 5);
}

// Scripts written on any system: lines end in "\n", "\r\n" or a bare "\r", and each counts as
// one line for the line numbers.
TEST(Script, LinesEndInLineFeedsCarriageReturnsOrBoth)
{
    struct Case {
        const char* text;
        int lastLine; // the line of the last command, a tap
    };
    for (const Case& c : {Case{"wait 1\rtap 1 2\r", 2}, Case{"wait 1\r\ntap 1 2\r\n", 2},
                          Case{"wait 1\r\rtap 1 2", 3}, Case{"wait 1\n\r\ntap 1 2\n", 3},
                          Case{"wait 1\r\n\rtap 1 2", 3}, Case{"# a\r# b\rwait 1\n\rtap 1 2", 5}}) {
        const auto result = parseScript(c.text);
        ASSERT_TRUE(result.ok()) << c.text << ": " << result.error;
        ASSERT_EQ(result.commands.size(), 2u) << c.text;
        EXPECT_EQ(result.commands[1].verb, Command::Verb::Tap) << c.text;
        EXPECT_EQ(result.commands[1].line, c.lastLine) << c.text;
    }
    const auto bad = parseScript("wait 1\rwait 2\rjump\r");
    EXPECT_EQ(bad.error, "line 3: unknown command \"jump\"");
}

// A '#' that starts a word starts a comment, after a command too; a host line's JSON is read to
// its end first, so a '#' inside its strings stays.
TEST(Script, ACommentMayFollowACommand)
{
    struct Case {
        const char* line;
        const char* text; // the command's text (host JSON, key, shot), or its first path
    };
    // In the nested host case the escaped quote does not end the string, so the ']' and '#' inside
    // it neither close the array nor start a comment. Text that is not JSON has no end to find, so
    // its '#' stays too, as does one in the middle of a word, as in a#b.
    for (const Case& c : {Case{"tap play # the big button", "play"}, Case{"tap play #", "play"},
                          Case{"key back\t# leave", "back"}, Case{"shot menu #1", "menu"},
                          Case{"host {\"a\": \"x # y\"} # note", "{\"a\": \"x # y\"}"},
                          Case{"host [1, {\"b\": \"]\\\" #\"}]   #", "[1, {\"b\": \"]\\\" #\"}]"},
                          Case{"host {\"a\": 1} trailing", "{\"a\": 1} trailing"},
                          Case{"host not json # at all", "not json # at all"}, Case{"tap a#b", "a#b"}}) {
        const auto result = parseScript(std::string(c.line) + "\n");
        ASSERT_TRUE(result.ok()) << c.line << ": " << result.error;
        const Command& command = result.commands.at(0);
        EXPECT_EQ(command.text.empty() ? command.first.path : command.text, c.text) << c.line;
    }
    // The words of the comment must not count as extra arguments, which wait would refuse.
    const auto wait = parseScript("wait 1.5 # then the menu\n");
    ASSERT_TRUE(wait.ok()) << wait.error;
    EXPECT_DOUBLE_EQ(wait.commands[0].seconds, 1.5);
    // The '#' stands where the number of moves could be, yet must not be read as a bad count.
    const auto drag = parseScript("drag a b # default moves\n");
    ASSERT_TRUE(drag.ok()) << drag.error;
    EXPECT_EQ(drag.commands[0].count, 12);
}

// A node whose name reads as a number is addressed with a leading '/'; so is one whose name
// starts with '#' or '/'. The replay of such a command keeps the mark.
TEST(Script, ALeadingSlashNamesANodeWhoseNameReadsAsANumber)
{
    // Just the first slash is taken off, so "/1e2/5" gives the path "1e2/5". Without it, "tap 3"
    // would be an X with no Y. The mark is also accepted where it is not needed, as in "/x".
    const auto result = parseScript("tap /3\ndrag /0 /1e2/5\nrub comb /4 10\ndown /x finger 1\n");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.commands[0].first.path, "3");
    EXPECT_EQ(result.commands[1].first.path, "0");
    EXPECT_EQ(result.commands[1].second.path, "1e2/5");
    EXPECT_EQ(result.commands[2].second.path, "4");
    EXPECT_EQ(result.commands[3].first.path, "x");
    // These names need the mark: "#tag" alone would start a comment, and "//odd" names a node
    // called "/odd". The drag states 12 moves because the count is written out even when it equals
    // the default.
    for (const char* line : {"tap /3", "drag /0 /5 12", "tap /#tag", "tap //odd", "rub comb /4 10"}) {
        const auto first = parseScript(std::string(line) + "\n");
        ASSERT_TRUE(first.ok()) << line << ": " << first.error;
        EXPECT_EQ(toScriptLine(first.commands[0]), line);
    }
}

// What the monkey writes for its replay reads back as the same commands.
TEST(Script, EveryCommandWritesALineThatReadsBackTheSame)
{
    // Each line is already in the form toScriptLine writes, since the comparison is of text:
    // finger 0 is left out, and a path gets no slash it does not need. 0.125 and 12.5 are exact in
    // binary, so no rounding shows up in the digits.
    const char* const lines[] = {"wait 0.125",     "tap 12.5 480",    "tap bg/yes",         "down 1 2",
                                 "move 3 4 finger 2", "up soapW finger 1", "drag a b 5",      "rub 1 2 3 4 40",
                                 "cancel",         "key backspace",   "host {\"a\": 1}",   "shot x",
                                 "background",     "foreground"};
    for (const char* line : lines) {
        const auto first = parseScript(std::string(line) + "\n");
        ASSERT_TRUE(first.ok()) << line << ": " << first.error;
        const std::string written = toScriptLine(first.commands[0]);
        EXPECT_EQ(written, line);
    }
}

struct BadLine {
    const char* text;
    const char* error; // the whole message after the line number
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in BadLine's namespace. It
// makes a failing case show its script line rather than raw bytes.
void PrintTo(const BadLine& c, std::ostream* os)
{
    *os << c.text;
}

class BadScript : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadScript, FailsWithTheLineNumber)
{
    // The bad line sits between two good ones, so the parser has already accepted a command when
    // it fails; the empty list below shows that this command is dropped too.
    const auto result = parseScript(std::string("wait 1\n") + GetParam().text + "\nwait 1\n");
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.commands.empty()) << "nothing runs from a bad script";
    EXPECT_EQ(result.error, std::string("line 2: ") + GetParam().error);
}

// The messages are compared whole, so a change of wording in the parser must be made here as well.
// "shot .." has no slash but is still refused, as it names a folder. 1e126 and -1e39 exceed what a
// float can hold, while 1000001 fits in one and is refused just for passing the limit.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadScript,
    ::testing::Values(BadLine{"jump 3", "unknown command \"jump\""},
                      BadLine{"wait", "wait takes one number of seconds (0 or more)"},
                      BadLine{"wait soon", "wait takes one number of seconds (0 or more)"},
                      BadLine{"wait -1", "wait takes one number of seconds (0 or more)"},
                      BadLine{"wait nan", "wait takes one number of seconds (0 or more)"},
                      BadLine{"wait 1 2", "wait takes one number of seconds (0 or more)"},
                      BadLine{"tap 320", "a coordinate needs both X and Y"},
                      BadLine{"tap", "expected a node path or X Y"},
                      BadLine{"tap a b", "unexpected \"b\""},
                      BadLine{"drag a", "expected a node path or X Y"},
                      BadLine{"drag a b 0", "the number of moves must be a whole number from 1"},
                      BadLine{"drag a b many", "the number of moves must be a whole number from 1"},
                      BadLine{"rub a b", "rub needs the number of moves"},
                      BadLine{"key enter", "key takes back or backspace"},
                      BadLine{"host", "host needs JSON text"},
                      BadLine{"shot", "shot takes one plain file name (no folders)"},
                      BadLine{"shot ../escape", "shot takes one plain file name (no folders)"},
                      BadLine{"shot ..", "shot takes one plain file name (no folders)"},
                      BadLine{"cancel now", "unexpected \"now\""},
                      BadLine{"tap /", "expected a node name after /"},
                      BadLine{"tap 3", "a coordinate needs both X and Y"},
                      BadLine{"host # nothing", "host needs JSON text"},
                      // Coordinates beyond a float's range once became an infinite touch, and the
                      // game saw NaN.
                      BadLine{"up 1e126 560", "a coordinate must be within -1e6..1e6"},
                      BadLine{"drag 1 2 3 -1e39", "a coordinate must be within -1e6..1e6"},
                      BadLine{"tap 1000001 0", "a coordinate must be within -1e6..1e6"}));

TEST(Script, CoordinatesReachTheEdgeOfTheirRange)
{
    // Both ends are inclusive, and plain and exponent notation are both read. A float holds
    // 1000000 exactly, so the limit itself is not blurred by rounding.
    const auto result = parseScript("tap -1000000 1e6\n");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_FLOAT_EQ(result.commands[0].first.x, -1e6f);
    EXPECT_FLOAT_EQ(result.commands[0].first.y, 1e6f);
}

} // namespace
} // namespace headless
