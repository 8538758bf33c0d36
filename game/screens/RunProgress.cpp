/*
 * Keeps two bits per activity for the current run, finished and star shown, in one shared state
 * that newRun() clears as a whole.
 */
#include "game/screens/RunProgress.h"

#include <bitset>

namespace progress {
namespace {
struct Progress {
    std::bitset<kActivities> finished, starShown;
};

Progress& state()
{
    static Progress progress;
    return progress;
}

bool valid(int number)
{
    return number >= 1 && number <= kActivities;
}
} // namespace

void finished(int number)
{
    // Activity 1 is bit 0 and activity 7 bit 6; numbers outside 1 to 7 are ignored.
    if (valid(number))
        state().finished.set(number - 1);
}

bool isFinished(int number)
{
    return valid(number) && state().finished.test(number - 1);
}

bool takeNewStar(int number)
{
    // isFinished() goes first because it also rejects bad numbers, for which bitset::test would
    // throw.
    if (!isFinished(number) || state().starShown.test(number - 1))
        return false;
    state().starShown.set(number - 1);
    return true;
}

void newRun()
{
    state() = {};
}

} // namespace progress
