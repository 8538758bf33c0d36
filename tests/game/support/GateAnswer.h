#pragma once
// Reads the parent gate's question the way a grown-up does: from its words, as the trace gives
// them ("gate ask seven plus five"), with the test's own table of number words.

#include "hosts/headless/Driver.h"
#include "hosts/headless/Trace.h"

#include <optional>
#include <string>
#include <vector>

namespace gate {

// The gate is over the screen (it stays a frame longer, hidden, after it closed).
inline bool shown()
{
    const engine::Node* node = headless::Driver::find("parentGate");
    return node && node->isVisible();
}

inline std::optional<int> numberOf(const std::string& word)
{
    static const char* const kWords[] = {"zero", "one", "two",   "three", "four",
                                         "five", "six", "seven", "eight", "nine"};
    for (int n = 0; n < 10; ++n)
        if (word == kWords[n])
            return n;
    return std::nullopt;
}

struct Asked {
    std::string a, b; // the words
    int sum = 0;
};

// The question of the last "gate ask A plus B" line, or nothing.
inline std::optional<Asked> lastAsked(const std::vector<headless::Trace::Line>& lines)
{
    const std::string prefix = "gate ask ";
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (it->event.rfind(prefix, 0) != 0)
            continue;
        const std::string rest = it->event.substr(prefix.size());
        const std::size_t plus = rest.find(" plus ");
        if (plus == std::string::npos)
            return std::nullopt;
        Asked asked{rest.substr(0, plus), rest.substr(plus + 6)};
        const auto a = numberOf(asked.a), b = numberOf(asked.b);
        if (!a || !b)
            return std::nullopt;
        asked.sum = *a + *b;
        return asked;
    }
    return std::nullopt;
}

} // namespace gate
