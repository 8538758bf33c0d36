#pragma once
// Reads the parent gate's question the way a grown-up does: from its words, as the trace gives
// them ("gate ask seven times thirty"), with the test's own table of number words, and types the
// answer on the gate's keypad.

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

inline bool panelShown()
{
    const engine::Node* node = headless::Driver::find("parentsPanel");
    return node && node->isVisible();
}

inline std::optional<int> numberOf(const std::string& word)
{
    static const char* const kUnits[] = {"zero", "one", "two",   "three", "four",
                                         "five", "six", "seven", "eight", "nine"};
    static const char* const kTens[] = {"",      "ten",   "twenty",  "thirty", "forty",
                                        "fifty", "sixty", "seventy", "eighty", "ninety"};
    for (int n = 0; n < 10; ++n) {
        if (word == kUnits[n])
            return n;
        if (n > 0 && word == kTens[n])
            return 10 * n;
    }
    return std::nullopt;
}

struct Asked {
    std::string a, b; // the words
    int answer = 0;
};

// The question of the last "gate ask A times B" line, or nothing.
inline std::optional<Asked> lastAsked(const std::vector<headless::Trace::Line>& lines)
{
    const std::string prefix = "gate ask ";
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (it->event.rfind(prefix, 0) != 0)
            continue;
        const std::string rest = it->event.substr(prefix.size());
        const std::size_t times = rest.find(" times ");
        if (times == std::string::npos)
            return std::nullopt;
        Asked asked{rest.substr(0, times), rest.substr(times + 7)};
        const auto a = numberOf(asked.a), b = numberOf(asked.b);
        if (!a || !b)
            return std::nullopt;
        asked.answer = *a * *b;
        return asked;
    }
    return std::nullopt;
}

// Types `digits` on the keypad and presses the tick, `pause` seconds between presses.
inline void typeAndConfirm(const std::string& digits, double pause = 0)
{
    for (char d : digits) {
        headless::Driver::tap(headless::Driver::centreOf(headless::Driver::find(std::string("key") + d)));
        headless::Driver::wait(pause);
    }
    headless::Driver::tap(headless::Driver::centreOf(headless::Driver::find("keyTick")));
}

} // namespace gate
