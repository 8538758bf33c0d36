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

    // Window pixels, origin top left; touch id 0 only.
    static void touchBegin(float x, float y);
    static void touchMove(float x, float y);
    static void touchEnd(float x, float y);
    static void touchCancel(float x, float y);
    static void key(HostKey key);
    static void resize(int frameWidth, int frameHeight);

    static void enterBackground();
    static void enterForeground();

    // Set when the game ended the process's main loop (the exit dialog's "yes").
    static std::optional<int> exitStatus();
};

} // namespace dayloop
