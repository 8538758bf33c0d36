#pragma once
// The spoken word of praise picked at random by number: sounds/dressing/N.mp3 with N from 0 to 16,
// or sounds/speaking/N.mp3 with N from 0 to 18. (Unquoted: the asset test reads quoted names as
// files the code plays.)

#include <string>

enum class PraiseSet { Dressing, Speaking };

// Takes one number from the game's random source.
std::string praiseVoice(PraiseSet set);
