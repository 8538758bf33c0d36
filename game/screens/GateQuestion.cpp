/*
 * Draws a multiplication question, puts it into words and judges the digits typed in reply. The
 * word lists also set the range of the draw, so each number drawn has its word. AnswerEntry keeps
 * the digits as text and compares them with the answer only in confirm().
 */
#include "game/screens/GateQuestion.h"

#include "engine/platform/Random.h"

#include <iterator>

namespace {
constexpr const char* kFactorWords[] = {"three", "four", "five", "six", "seven", "eight", "nine"};
constexpr int kLowestFactor = 3;
constexpr const char* kTensWords[] = {"twenty", "thirty",  "forty",  "fifty",
                                      "sixty",  "seventy", "eighty", "ninety"};
constexpr int kLowestTens = 20;
constexpr int kFactors = static_cast<int>(std::size(kFactorWords));
constexpr int kTens = static_cast<int>(std::size(kTensWords));
// Three digits, always: 3 x 20, 3 x 30 and 4 x 20 are drawn again.
constexpr int kLeastAnswer = 100;

int below(int n)
{
    return engine::random::next() % n;
}
} // namespace

const char* GateQuestion::factorWord() const
{
    const int i = factor - kLowestFactor;
    return i >= 0 && i < kFactors ? kFactorWords[i] : "?";
}

const char* GateQuestion::tensWord() const
{
    // For 70 the index is 7 - 2 = 5, "seventy"; the default 0 gives -2 and so "?".
    const int i = tens / 10 - kLowestTens / 10;
    return tens % 10 == 0 && i >= 0 && i < kTens ? kTensWords[i] : "?";
}

std::string GateQuestion::words() const
{
    return std::string(factorWord()) + " times " + tensWord();
}

GateQuestion GateQuestion::draw(const GateQuestion& last)
{
    GateQuestion q;
    // 3 x 30 = 90 is drawn again, 5 x 20 = 100 is kept. Of the 56 pairs 53 are long enough, so
    // excluding `last` still leaves plenty to end the loop.
    do {
        q.factor = kLowestFactor + below(kFactors);
        q.tens = kLowestTens + 10 * below(kTens);
    } while (q.answer() < kLeastAnswer || q == last);
    return q;
}

AnswerEntry::Result AnswerEntry::type(int digit)
{
    if (digit < 0 || digit > 9)
        return Result::Typing;
    typed_ += static_cast<char>('0' + digit);
    return typed_.size() > kDigits ? Result::Wrong : Result::Typing;
}

void AnswerEntry::erase()
{
    if (!typed_.empty())
        typed_.pop_back();
}

AnswerEntry::Result AnswerEntry::confirm() const
{
    return typed_ == std::to_string(answer_) ? Result::Right : Result::Wrong;
}
