#pragma once
// Plays the game the way a child would, in virtual time: the verbs of the runner's script
// language (wait, tap, down/move/up, drag, rub, key, host, background/foreground), shared by the
// runner and the tests. Node paths are child names joined by "/": the first name is searched
// breadth-first through the running scene (the shallowest match, in child order), the rest are
// direct children.

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/app/Runtime.h"

#include <functional>
#include <optional>
#include <string>

namespace headless {

class Driver {
public:
    // The node at `path` in the running scene, or nullptr.
    static engine::Node* find(const std::string& path);
    // Centre of a node's bounding box in world space (design points).
    static engine::Vec2 centreOf(const engine::Node* node);
    // Bounding box in world space.
    static engine::Rect worldBox(const engine::Node* node);

    // Advances virtual time by whole frames of the game's animation interval (S rounded).
    static void wait(double seconds);
    // The frames that wait(seconds) plays, and one of them (with the frame hook); a frame after
    // the game has ended plays nothing and returns false.
    static long framesIn(double seconds);
    static bool frame();
    // One touch event of `finger` (the first finger down owns the touch).
    static void down(engine::Vec2 p, int finger = 0);
    static void move(engine::Vec2 p, int finger = 0);
    static void up(engine::Vec2 p, int finger = 0);
    static void cancel();
    static void tap(engine::Vec2 p);
    // Down at `from`, `moves` steps on a straight line to `to`, up at `to`.
    static void drag(engine::Vec2 from, engine::Vec2 to, int moves = 12);
    // Down at `from`, onto the box, `moves` moves back and forth inside the box, up.
    static void rub(engine::Vec2 from, const engine::Rect& box, int moves);
    static void key(dayloop::HostKey key);

    static double now();
    // Runs after every frame (the built-in host layer delivers its answers there).
    static void setFrameHook(std::function<void()> hook);

    // Sees every touch event as the game is given it, in window pixels: for a tool that plays a
    // script to another host, which takes no node names.
    enum class Touch { Down, Move, Up, Cancel };
    using TouchHook = std::function<void(Touch phase, int finger, engine::Vec2 window)>;
    static void setTouchHook(TouchHook hook);

private:
    static engine::Vec2 last_;
};

} // namespace headless
