#pragma once
// Turns the window's SDL events into what a phone would give the game: the left mouse button is
// finger 0 (down, move, up; leaving the window cancels the touch), a touch screen's fingers are
// fingers 1 and up (the game takes the first one down and ignores the others meanwhile), Escape or the keyboard's
// back key is the back key, Backspace is backspace, minimising sends the app to the background
// and restoring brings it back, closing the window quits.

#include "game/app/Runtime.h"

#include <SDL.h>

#include <vector>

namespace desktop {

// Where the translated input goes (the game's runtime in the host, a recorder in the tests).
class InputSink {
public:
    virtual ~InputSink() = default;
    // Window pixels, origin top left.
    virtual void touchBegin(int finger, float x, float y) = 0;
    virtual void touchMove(int finger, float x, float y) = 0;
    virtual void touchEnd(int finger, float x, float y) = 0;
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
    void onFinger(const SDL_TouchFingerEvent& event);
    // A small number for an SDL finger, 1 and up, kept while it is down.
    int fingerNumber(SDL_FingerID id, bool down);
    void cancelTouch();
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    InputSink& sink_;
    int width_, height_;
    bool touching_ = false;
    float lastX_ = 0, lastY_ = 0;
    bool background_ = false;
    std::vector<SDL_FingerID> fingers_; // index + 1 is the finger number; 0 marks a free slot
};

} // namespace desktop
