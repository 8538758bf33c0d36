#pragma once
// Every settings store key the game reads or writes, named once. What passes from one screen to
// the next lives under these keys; most others are written for the host app and read by nothing.

namespace keys {

inline constexpr const char* touchState = "touchState"; // the global touch gate
inline constexpr const char* touchStateParentScene = "touchStateParentScene";
inline constexpr const char* soundState = "soundState";   // background music on
inline constexpr const char* effectState = "effectState"; // sound effects on
inline constexpr const char* isAdLoaded = "isAdLoaded";
inline constexpr const char* scaleY = "scaleY"; // the host has reported a banner
inline constexpr const char* adData = "adData"; // the banner height in device pixels
inline constexpr const char* bannerAllowed = "bannerAllowed";
inline constexpr const char* firstStart = "firstStart";
inline constexpr const char* useCase = "useCase";
inline constexpr const char* load = "load";
inline constexpr const char* show = "show";
inline constexpr const char* sceneTurn = "sceneTurn";
inline constexpr const char* handPointerPosition = "HandPointerPosition";
inline constexpr const char* isAdShowing = "isAdShowing"; // the privacy notice is open
inline constexpr const char* isOnMain = "isOnMain";
inline constexpr const char* isOnLoading = "isOnLoading";
// The grown-up's question before the store and the privacy page (default true); hosts that gate
// their links themselves write false.
inline constexpr const char* parentGate = "parentGate";
inline constexpr const char* laodingImages = "laodingImages"; // spelt as the host app reads it

} // namespace keys
