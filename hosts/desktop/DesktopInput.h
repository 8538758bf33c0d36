#pragma once
// Turns the window's SDL events into what a phone would give the game: the left mouse button is
// the one finger (down, move, up; leaving the window cancels the touch), Escape or the keyboard's
// back key is the back key, Backspace is backspace, minimising sends the app to the background
// and restoring brings it back, closing the window quits.

#include "game/app/Runtime.h"

#include <SDL.h>

namespace desktop {

// Where the translated input goes (the game's runtime in the host, a recorder in the tests).
class InputSink {
public:
    virtual ~InputSink() = default;
    // Window pixels, origin top left.
    virtual void touchBegin(float x, float y) = 0;
    virtual void touchMove(float x, float y) = 0;
    virtual void touchEnd(float x, float y) = 0;
    virtual void touchCancel(float x, float y) = 0;
    virtual void key(dayloop::HostKey key) = 0;
    virtual void resize(int width, int height) = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    virtual void quit() = 0;
};

class DesktopInput {
public:
    DesktopInput(InputSink& sink, int windowWidth, int windowHeight);

    void handle(const SDL_Event& event);
    bool touching() const { return touching_; }
    bool inBackground() const { return background_; }

private:
    void onWindowEvent(const SDL_WindowEvent& event);
    void cancelTouch();
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    InputSink& sink_;
    int width_, height_;
    bool touching_ = false;
    float lastX_ = 0, lastY_ = 0;
    bool background_ = false;
};

} // namespace desktop
