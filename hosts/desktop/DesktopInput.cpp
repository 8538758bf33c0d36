/*
 * Keeps two separate tracks of input and reports both to one sink: the mouse touch, guarded by a
 * flag, and the touch screen's fingers, numbered by slot. Mouse moves and releases are passed on
 * only while a press is open, so the sink gets none without a beginning. Leaving the window,
 * minimising or quitting ends an open mouse touch with a cancel at the last recorded position.
 */
#include "hosts/desktop/DesktopInput.h"

namespace desktop {

DesktopInput::DesktopInput(InputSink& sink, int windowWidth, int windowHeight)
    : sink_(sink), width_(windowWidth), height_(windowHeight)
{
}

// Does nothing unless a mouse touch is open, so leaving the window and then quitting sends one
// cancel, not two.
void DesktopInput::cancelTouch()
{
    if (!touching_)
        return;
    touching_ = false;
    sink_.touchCancel(lastX_, lastY_);
}

void DesktopInput::handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // One finger: other buttons, a second press while one is held and the mouse events SDL
        // makes up from a touch screen are not touches.
        if (event.button.button != SDL_BUTTON_LEFT || touching_ || background_ || event.button.which == SDL_TOUCH_MOUSEID)
            break;
        touching_ = true;
        lastX_ = float(event.button.x);
        lastY_ = float(event.button.y);
        sink_.touchBegin(0, lastX_, lastY_);
        break;
    case SDL_MOUSEMOTION:
        if (!touching_ || event.motion.which == SDL_TOUCH_MOUSEID)
            break;
        // With the mouse captured, motion can arrive from outside the window: that is leaving.
        if (!inside(event.motion.x, event.motion.y)) {
            // With the flag cleared, further motion is ignored until a new press, even if the
            // button is still held on return.
            cancelTouch();
            break;
        }
        lastX_ = float(event.motion.x);
        lastY_ = float(event.motion.y);
        sink_.touchMove(0, lastX_, lastY_);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT || !touching_ || event.button.which == SDL_TOUCH_MOUSEID)
            break;
        touching_ = false;
        // A release outside the window must not count as a tap, so it cancels at the last position
        // inside.
        if (!inside(event.button.x, event.button.y)) {
            sink_.touchCancel(lastX_, lastY_);
            break;
        }
        lastX_ = float(event.button.x);
        lastY_ = float(event.button.y);
        sink_.touchEnd(0, lastX_, lastY_);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        onFinger(event.tfinger);
        break;
    case SDL_KEYUP:
        if (event.key.repeat)
            break;
        if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)
            sink_.key(dayloop::HostKey::Back);
        else if (event.key.keysym.sym == SDLK_BACKSPACE)
            sink_.key(dayloop::HostKey::Backspace);
        break;
    case SDL_WINDOWEVENT:
        onWindowEvent(event.window);
        break;
    case SDL_QUIT:
        cancelTouch();
        sink_.quit();
        break;
    default:
        break;
    }
}

// A known finger gets its slot index plus one. A new one takes the first free slot: with fingers 1
// and 2 down, lifting 1 lets the next finger become 1 again. An unknown finger that is not going
// down gives -1.
int DesktopInput::fingerNumber(SDL_FingerID id, bool down)
{
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == id)
            return int(i) + 1;
    if (!down)
        return -1;
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == 0) {
            fingers_[i] = id;
            return int(i) + 1;
        }
    fingers_.push_back(id);
    return int(fingers_.size());
}

void DesktopInput::onFinger(const SDL_TouchFingerEvent& event)
{
    // An id of 0 would match a free slot, so it cannot be tracked.
    if (background_ || event.fingerId == 0)
        return;
    const int finger = fingerNumber(event.fingerId, event.type == SDL_FINGERDOWN);
    if (finger < 0)
        return; // a finger that went down before the window saw it
    // SDL gives touch positions as fractions of the window.
    const float x = event.x * float(width_), y = event.y * float(height_);
    if (event.type == SDL_FINGERDOWN) {
        sink_.touchBegin(finger, x, y);
    } else if (event.type == SDL_FINGERMOTION) {
        sink_.touchMove(finger, x, y);
    } else {
        sink_.touchEnd(finger, x, y);
        // The slot is zeroed, not erased, since erasing would renumber the fingers still down.
        fingers_[std::size_t(finger - 1)] = 0;
    }
}

void DesktopInput::onWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_LEAVE:
        cancelTouch();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (event.data1 > 0 && event.data2 > 0) {
            width_ = event.data1;
            height_ = event.data2;
            sink_.resize(width_, height_);
        }
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        if (background_)
            break;
        // The touch is cancelled before the sink hears of the background, so none stays open
        // across the pause.
        cancelTouch();
        background_ = true;
        sink_.background();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        // Restoring from a minimised maximised window reports "maximized".
        if (!background_)
            break;
        background_ = false;
        sink_.foreground();
        break;
    default:
        break;
    }
}

} // namespace desktop
