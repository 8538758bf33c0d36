#include "hosts/desktop/DesktopInput.h"

namespace desktop {

DesktopInput::DesktopInput(InputSink& sink, int windowWidth, int windowHeight)
    : sink_(sink), width_(windowWidth), height_(windowHeight)
{
}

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
        // One finger: other buttons, and a second press while one is held, are not touches.
        if (event.button.button != SDL_BUTTON_LEFT || touching_ || background_)
            break;
        touching_ = true;
        lastX_ = float(event.button.x);
        lastY_ = float(event.button.y);
        sink_.touchBegin(lastX_, lastY_);
        break;
    case SDL_MOUSEMOTION:
        if (!touching_)
            break;
        // With the mouse captured, motion can arrive from outside the window: that is leaving.
        if (!inside(event.motion.x, event.motion.y)) {
            cancelTouch();
            break;
        }
        lastX_ = float(event.motion.x);
        lastY_ = float(event.motion.y);
        sink_.touchMove(lastX_, lastY_);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT || !touching_)
            break;
        touching_ = false;
        if (!inside(event.button.x, event.button.y)) {
            sink_.touchCancel(lastX_, lastY_);
            break;
        }
        lastX_ = float(event.button.x);
        lastY_ = float(event.button.y);
        sink_.touchEnd(lastX_, lastY_);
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
