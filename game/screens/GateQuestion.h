#pragma once
// What the parent gate asks and how its answer is typed, apart from how it looks.
//
// The question is a product written in words, a one-digit number times a whole number of tens
// ("seven times thirty"), so its answer always has three digits (100 to 810): a grown-up works it
// out in a moment, a small child neither reads it nor guesses it. The answer is typed, not
// picked: every press of the tick is an answer, empty or short ones too, and a fourth digit is
// one as well, so a run of random presses almost never holds the three right digits when it
// ends (once in about 22,000 openings with the keypad's 13 keys).

#include <string>

struct GateQuestion {
    int factor = 0; // 3 to 9
    int tens = 0;   // 20, 30 ... 90

    int answer() const { return factor * tens; }
    // "seven times thirty"
    std::string words() const;
    const char* factorWord() const;
    const char* tensWord() const;

    bool operator==(const GateQuestion&) const = default;

    // One drawn from the game's one random source, never `last` again.
    static GateQuestion draw(const GateQuestion& last);
};

// The digits typed on the keypad and what each press makes of them.
class AnswerEntry {
public:
    static constexpr int kDigits = 3;
    enum class Result { Typing, Right, Wrong };

    explicit AnswerEntry(int answer) : answer_(answer) {}

    // A digit beyond kDigits is an answer, and a wrong one.
    Result type(int digit);
    // Takes the last digit back; nothing when none is typed.
    void erase();
    // The tick: always an answer.
    Result confirm() const;
    const std::string& typed() const { return typed_; }

private:
    int answer_;
    std::string typed_;
};
