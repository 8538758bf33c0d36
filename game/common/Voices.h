#pragma once
// Which of the game's sounds are spoken lines, for the mixer's voice rule (engine/audio/VoiceRule.h):
// a line makes the one speaking give way and ducks the effects; the laundry's instructions and the
// parent gate's later parts wait for the line speaking instead. Everything not named here is an
// effect.

#include "engine/audio/VoiceRule.h"

#include <string_view>

// By the path the game plays it by, with or without the leading "sounds/" (the sounds folder is a
// search path).
engine::SoundRole soundRole(std::string_view path);
