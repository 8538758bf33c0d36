// A host's command line: the shared options and a host's own are taken as given, and every fault
// comes back as the one line the host's usage message starts with.

#include "hosts/common/HostOptions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace hosts {
namespace {

// What one parse leaves behind, kept as plain values so that a test can look at them after the
// CommandLine is gone.
struct Read {
    HostOptions shared;
    std::string trace;
    bool strict = false;
    bool help = false;
    std::string fault;
};

// A host with one option of its own that takes a value, one that checks it, and one flag.
Read read(const std::string& words)
{
    Read r;
    // The parser and the handlers below write into r, so r is declared first and outlives them.
    CommandLine line(r.shared);
    line.option("--trace",
                [&r](const std::string& value) {
                    // A handler returns its fault as text, and an empty string means the value was
                    // taken. The text --scale returns for a 2 is what read() hands back.
                    r.trace = value;
                    return std::string();
                })
        .option("--scale",
                [](const std::string& value) { return value == "1" ? "" : std::string("--scale takes 1"); })
        .flag("--strict-assets", r.strict);
    // Stands where the program's name does in a real argv; it is not read as an argument.
    std::vector<std::string> argv{"host"};
    std::istringstream in(words);
    // Splitting on white space can never give an empty word, so '' is written for an empty
    // argument.
    for (std::string word; in >> word;)
        argv.push_back(word == "''" ? "" : word);
    // Collected only once argv is complete: a push_back may move the strings and leave earlier
    // c_str() pointers dangling.
    std::vector<const char*> pointers;
    for (const std::string& word : argv)
        pointers.push_back(word.c_str());
    r.fault = line.read(int(pointers.size()), pointers.data());
    r.help = line.help();
    return r;
}

TEST(CommandLine, TakesTheSharedOptionsAndTheHostsOwn)
{
    const Read r =
        read("--assets a/b --data d --seed 42 --banner-height 50 --trace - --strict-assets --scale 1");
    // Stops here on a fault, since the values below would then mean little.
    ASSERT_EQ(r.fault, "");
    EXPECT_EQ(r.shared.assets, "a/b");
    EXPECT_EQ(r.shared.data, "d");
    EXPECT_TRUE(r.shared.haveData);
    EXPECT_EQ(r.shared.seed, 42u);
    EXPECT_EQ(r.shared.bannerHeight, 50);
    EXPECT_EQ(r.trace, "-") << "a lone dash is a value (standard output), not an option";
    EXPECT_TRUE(r.strict);
    EXPECT_FALSE(r.help);
}

TEST(CommandLine, TheLastOfARepeatedOptionCountsAndNoneUndoesABannerHeight)
{
    // Options are applied from left to right: 9 replaces 1, and "none" empties the height that 50
    // had set.
    const Read r = read("--seed 1 --seed 9 --banner-height 50 --banner-height none");
    ASSERT_EQ(r.fault, "");
    EXPECT_EQ(r.shared.seed, 9u);
    EXPECT_FALSE(r.shared.bannerHeight.has_value());
    // Stays false without --data, which lets a host tell a folder that was given from one that was
    // not.
    EXPECT_FALSE(r.shared.haveData);
    EXPECT_TRUE(read("-h").help);
    EXPECT_TRUE(read("--help").help);
}

struct Fault {
    const char* words;
    const char* fault;
};
// GoogleTest finds this by argument type and prints the words; without it a failure would show the
// struct's raw bytes.
void PrintTo(const Fault& c, std::ostream* os)
{
    *os << c.words;
}

class CommandLineFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(CommandLineFaults, ComeBackAsOneLine)
{
    EXPECT_EQ(read(GetParam().words).fault, GetParam().fault) << GetParam().words;
}

// A value option refuses a following word that is itself an option, so "--trace --strict-assets"
// lacks a value, while the lone dash in the test above is accepted. An unknown option is named
// without the word after it.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineFaults,
    ::testing::Values(Fault{"--seed soon", "--seed takes a whole number"},
                      Fault{"--seed -1", "--seed takes a whole number"},
                      Fault{"--seed 1.5", "--seed takes a whole number"},
                      Fault{"--banner-height tall", "--banner-height takes a whole number or none"},
                      Fault{"--banner-height -5", "--banner-height takes a whole number or none"},
                      Fault{"--banner-height 50abc", "--banner-height takes a whole number or none"},
                      // The game takes no taller banner than this.
                      Fault{"--banner-height 10001", "--banner-height takes a whole number or none"},
                      Fault{"--scale 2", "--scale takes 1"}, Fault{"--trace", "--trace needs a value"},
                      Fault{"--trace --strict-assets", "--trace needs a value"},
                      Fault{"--assets ''", "--assets needs a value"},
                      Fault{"--frobnicate 1", "unknown option --frobnicate"},
                      Fault{"--frobnicate", "unknown option --frobnicate"}, Fault{"-x", "unknown option -x"},
                      Fault{"--seed 1 stray", "unexpected argument stray"}));

} // namespace
} // namespace hosts
