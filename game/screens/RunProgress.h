#pragma once
// Which activities the child has finished in this run: the selection shows a star on each. It
// lives as long as the run (a new start forgets it), as the run's settings do.

namespace progress {

inline constexpr int kActivities = 7;

// Activity `number` (1 to 7) reached its popup.
void finished(int number);
bool isFinished(int number);
// Its star has not been shown on the selection yet (it pops in there once); taking it says it has.
bool takeNewStar(int number);
void newRun();

} // namespace progress
