#pragma once
// What every test that plays the game in frames shares: the frame length and the text of the
// trace events it looks for, spelled once so that a test reads like the trace it checks.
//
//   effect("sounds/selection.mp3")          "effect sounds/selection.mp3 loop=0"
//   effect("sounds/scene1/shower.mp3", kLoop) "effect sounds/scene1/shower.mp3 loop=1"
//   anim("girl", "breathing", kLoop)        "anim girl breathing loop=1"
//   popup(1)                                "popup 1 level"   (popup(7, kGameEnd): "popup 7 game")

#include <string>

// The game runs at 30 frames a second; a callback due at T runs in the first frame at or after T.
inline constexpr double kFrame = 1.0 / 30;
// Within one frame: how late a due callback may show in the trace.
inline constexpr double kWithinFrame = kFrame + 1e-6;

inline constexpr bool kLoop = true;
inline constexpr bool kGameEnd = true;

inline const std::string kEffectsStop = "effects-stop";

inline std::string effect(const std::string& path, bool loop = false)
{
    return "effect " + path + (loop ? " loop=1" : " loop=0");
}

// A timeline animation played on the node named `node` ("root" for an activity's main timeline).
inline std::string anim(const std::string& node, const std::string& name, bool loop = false)
{
    return "anim " + node + " " + name + (loop ? " loop=1" : " loop=0");
}

inline std::string popup(int level, bool gameEnd = false)
{
    return "popup " + std::to_string(level) + (gameEnd ? " game" : " level");
}
