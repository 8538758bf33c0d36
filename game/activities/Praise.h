#pragma once
// The spoken word of praise picked at random by number: "sounds/dressing/0.mp3" to
// "sounds/dressing/16.mp3", or "sounds/speaking/0.mp3" to "sounds/speaking/18.mp3".

#include <string>

enum class PraiseSet { Dressing, Speaking };

// Takes one number from the game's random source.
std::string praiseVoice(PraiseSet set);
