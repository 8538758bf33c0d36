#pragma once
// The library as a host drives it: the headless runner, the desktop window and the JVM driver all
// go through this one interface, the way an app's platform side drives its native part.

#include "engine/audio/Audio.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace dayloop {

struct RuntimeConfig {
    std::filesystem::path assets = "assets";
    std::filesystem::path data;            // settings folder; empty keeps settings in memory
    int frameWidth = 640, frameHeight = 960; // window pixels
    // Pixels across the screen that shows the design's width, which picks the picture set (0: the
    // frame's width). The runner's shots are drawn at a scale of their own, not its frame's.
    int screenWidth = 0;
    std::uint64_t seed = 1;
    std::unique_ptr<engine::AudioBackend> audio; // null: silent
};

enum class HostKey { Back, Backspace };

class Runtime {
public:
    // Boots the engine with the config, runs the app-init hook and the launch (first scene).
    static void start(RuntimeConfig config);
    // Tears everything down (scenes, listeners, caches, settings flushed): a later start() is a
    // fresh process as far as the game can tell.
    static void shutdown();
    static bool running();

    // One frame of dt seconds (the game asks for 1/30).
    static void step(double dt);
    static double animationInterval();
    // The screen's width in pixels, as the config gave it (the frame's when it gave none).
    static int screenWidth();

    // Window pixels, origin top left. `finger` tells one pointer from another (0 and up; the
    // mouse is 0): the first finger down owns the touch until it lifts or is cancelled, and the
    // others are ignored meanwhile. Nothing reaches the game while it is in the background.
    static void touchBegin(int finger, float x, float y);
    static void touchMove(int finger, float x, float y);
    static void touchEnd(int finger, float x, float y);
    // Ends the touch in progress, whichever finger owns it.
    static void touchCancel(float x, float y);
    static void key(HostKey key);
    static void resize(int frameWidth, int frameHeight);

    // Going to the background cancels a touch in progress, as a phone does.
    static void enterBackground();
    static void enterForeground();
    static bool inBackground();

    // Set when the game ended the process's main loop (the exit dialog's "yes").
    static std::optional<int> exitStatus();
};

} // namespace dayloop
