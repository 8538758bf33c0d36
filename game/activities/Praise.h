#pragma once
// The spoken word of praise picked at random by number: sounds/dressing/ 0 to 16, or
// sounds/speaking/ 0 to 18, each an ".mp3" file.

#include <string>

enum class PraiseSet { Dressing, Speaking };

// Takes one number from the game's random source.
std::string praiseVoice(PraiseSet set);
