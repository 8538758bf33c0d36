#pragma once
// The spoken word of praise picked at random by number: one of seventeen under sounds/dressing/
// or one of nineteen under sounds/speaking/, named by the number (0 upwards) with ".mp3".

#include <string>

enum class PraiseSet { Dressing, Speaking };

// Takes one number from the game's random source.
std::string praiseVoice(PraiseSet set);
