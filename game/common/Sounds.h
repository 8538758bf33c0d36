#pragma once
// Sound effects that more than one screen plays, named once. A path is given as the screen
// names it: the trace (and the host's sound engine) sees it exactly so.

namespace sounds {

inline constexpr const char* selection = "sounds/selection.mp3";   // a button pressed
inline constexpr const char* completion = "sounds/completion.mp3"; // a step done
inline constexpr const char* popUpOpen = "sounds/pop_up_open.mp3";
inline constexpr const char* popUpClose = "sounds/pop_up_close.mp3";
inline constexpr const char* commonPick = "sounds/scene1/common pick.mp3"; // an item taken up

// The hand-over to the popup, found through the search paths.
inline constexpr const char* whenFinalized = "when-finalized.mp3";
inline constexpr const char* congratulation = "congratulation2.mp3";
inline constexpr const char* finale = "completion.mp3";

} // namespace sounds
