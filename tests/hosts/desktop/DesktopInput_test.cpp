/*
 * Plays scripted window, mouse, touch and key events into DesktopInput and checks the calls that
 * reach the game. eventFor() turns each Step into an SDL event, DesktopInput handles it, and
 * Recorder, as its sink, writes the resulting calls down as words. A case passes only if the whole
 * list agrees, so an extra call fails it just as a missing one does. No SDL window or event queue
 * is needed, because the events are handed over directly.
 */
#include "hosts/desktop/DesktopInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace desktop {
namespace {

// Writes each call as a word, "begin 10 20", so a whole exchange compares in one line.
class Recorder final : public InputSink {
public:
    void touchBegin(int finger, float x, float y) override { add("begin", x, y, finger); }
    void touchMove(int finger, float x, float y) override { add("move", x, y, finger); }
    void touchEnd(int finger, float x, float y) override { add("end", x, y, finger); }
    // A cancel carries no finger, so it is written without one whichever touch it ends.
    void touchCancel(float x, float y) override { add("cancel", x, y); }
    // Any key other than Back is written as "backspace", so a new HostKey needs a word of its own
    // here.
    void key(dayloop::HostKey key) override { calls.push_back(key == dayloop::HostKey::Back ? "back" : "backspace"); }
    void resize(int width, int height) override { add("resize", float(width), float(height)); }
    void background() override { calls.push_back("background"); }
    void foreground() override { calls.push_back("foreground"); }
    void quit() override { calls.push_back("quit"); }

    std::vector<std::string> calls;

private:
    // Finger 0 (the mouse) goes unnamed: "begin 10 20"; others "begin 10 20 finger 2".
    void add(const char* what, float x, float y, int finger = 0)
    {
        // Rounding hides the small error of finger positions, which go through a fraction of the
        // window and back: 110 becomes 110/427 and may not return as exactly 110.
        calls.push_back(std::string(what) + " " + std::to_string(std::lround(x)) + " " + std::to_string(std::lround(y)) +
                        (finger ? " finger " + std::to_string(finger) : ""));
    }
};

// One scripted SDL event: "down X Y", "up X Y" (left button), "right-down X Y", "motion X Y",
// "key NAME", "leave", "size W H", "minimize", "restore", "maximize", "quit"; a touch screen's
// "finger-down X Y ID", "finger-motion X Y ID", "finger-up X Y ID" (window pixels), and the mouse
// events SDL makes up from them, "touch-mouse-down X Y".
struct Step {
    // The word picks the event; a and b are a position for mouse and finger steps and a width and
    // height for "size". Other steps leave them at 0.
    const char* what;
    int a = 0, b = 0;
    // SDL's own id for the finger, not the number the game sees: in the table below 77 arrives as
    // finger 1.
    SDL_FingerID finger = 0;
};

SDL_Event eventFor(const Step& step)
{
    // Zeroed, so fields a step does not set have a known value. A plain "down" thus has mouse id
    // 0, which differs from SDL_TOUCH_MOUSEID.
    SDL_Event e{};
    const std::string what = step.what;
    auto button = [&](Uint32 type, Uint8 which) {
        e.type = type;
        e.button.button = which;
        e.button.x = step.a;
        e.button.y = step.b;
    };
    auto window = [&](Uint8 event) {
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = step.a;
        e.window.data2 = step.b;
    };
    // Key steps are releases; no step sends a key press.
    auto key = [&](SDL_Keycode sym, Uint8 repeat) {
        e.type = SDL_KEYUP;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
    };
    // SDL gives finger positions as fractions of the window, so pixels are divided by the starting
    // size: 100 across becomes about 0.234. After a "size" step these divisors would no longer fit
    // the window.
    auto finger = [&](Uint32 type) {
        e.type = type;
        e.tfinger.fingerId = step.finger;
        e.tfinger.x = float(step.a) / 427; // the test window's size
        e.tfinger.y = float(step.b) / 640;
    };
    if (what == "down")
        button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    else if (what == "touch-mouse-down") {
        button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
        // This id is all that sets the event apart from a real click at the same place.
        e.button.which = SDL_TOUCH_MOUSEID;
    } else if (what == "finger-down")
        finger(SDL_FINGERDOWN);
    else if (what == "finger-motion")
        finger(SDL_FINGERMOTION);
    else if (what == "finger-up")
        finger(SDL_FINGERUP);
    else if (what == "up")
        button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    else if (what == "right-down")
        button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    else if (what == "right-up")
        button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
    else if (what == "motion") {
        // The button state in the event stays 0, so whether a drag is on has to be known from the
        // earlier press.
        e.type = SDL_MOUSEMOTION;
        e.motion.x = step.a;
        e.motion.y = step.b;
    } else if (what == "escape")
        key(SDLK_ESCAPE, 0);
    else if (what == "ac-back")
        key(SDLK_AC_BACK, 0);
    else if (what == "backspace")
        key(SDLK_BACKSPACE, 0);
    else if (what == "backspace-repeat")
        key(SDLK_BACKSPACE, 1);
    else if (what == "letter")
        key(SDLK_a, 0);
    else if (what == "leave")
        window(SDL_WINDOWEVENT_LEAVE);
    else if (what == "size")
        window(SDL_WINDOWEVENT_SIZE_CHANGED);
    else if (what == "minimize")
        window(SDL_WINDOWEVENT_MINIMIZED);
    else if (what == "restore")
        window(SDL_WINDOWEVENT_RESTORED);
    else if (what == "maximize")
        window(SDL_WINDOWEVENT_MAXIMIZED);
    else if (what == "quit")
        e.type = SDL_QUIT;
    else
        ADD_FAILURE() << "unknown step " << what;
    // An unknown word has already failed the test by now; the event returned for it has type 0.
    return e;
}

struct InputCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> calls;
};
void PrintTo(const InputCase& c, std::ostream* os)
{
    *os << c.name;
}

class DesktopInputMapping : public ::testing::TestWithParam<InputCase> {};

TEST_P(DesktopInputMapping, GivesTheGameWhatAPhoneWould)
{
    const InputCase& c = GetParam();
    Recorder recorder;
    // A new input for each case, so no held button, finger number or minimised state carries over.
    // The recorder is declared first and therefore outlives the input that calls it.
    DesktopInput input(recorder, 427, 640);
    for (const Step& step : c.steps)
        input.handle(eventFor(step));
    EXPECT_EQ(recorder.calls, c.calls);
}

std::string caseName(const ::testing::TestParamInfo<InputCase>& tested) { return tested.param.name; }

// A touch that leaves the window is cancelled at its last place inside: from 10,20 to -3,20 gives
// "cancel 10 20", and the later release gives nothing. After a resize to 200 by 300 the same
// happens at x 250, which the starting width of 427 would have allowed. Finger numbers are given
// out again once free, so id 12 is finger 2 beside 77 but finger 1 when it returns alone. A held
// touch is cancelled before "background" or "quit" is sent, and a repeated minimise or restore
// adds no call.
INSTANTIATE_TEST_SUITE_P(
    Events, DesktopInputMapping,
    ::testing::Values(
        InputCase{"ClickIsATap", {{"down", 10, 20}, {"up", 12, 22}}, {"begin 10 20", "end 12 22"}},
        // Every finger goes to the game with its own number; the game keeps the first one down.
        InputCase{"FingersKeepTheirNumbers",
                  {{"finger-down", 100, 200, 77}, {"finger-down", 300, 400, 12}, {"finger-motion", 110, 210, 77},
                   {"finger-up", 300, 400, 12}, {"finger-up", 110, 210, 77}, {"finger-down", 50, 60, 12}},
                  {"begin 100 200 finger 1", "begin 300 400 finger 2", "move 110 210 finger 1",
                   "end 300 400 finger 2", "end 110 210 finger 1", "begin 50 60 finger 1"}},
        InputCase{"MouseMadeUpFromATouchIsNotASecondTouch",
                  {{"finger-down", 100, 200, 5}, {"touch-mouse-down", 100, 200}, {"finger-up", 100, 200, 5}},
                  {"begin 100 200 finger 1", "end 100 200 finger 1"}},
        InputCase{"NoFingerWhileMinimised",
                  {{"minimize"}, {"finger-down", 100, 200, 5}, {"finger-up", 100, 200, 5}},
                  {"background"}},
        InputCase{"DragMovesOnlyWhileHeld",
                  {{"motion", 1, 1}, {"down", 10, 20}, {"motion", 30, 40}, {"up", 30, 40}, {"motion", 50, 50}},
                  {"begin 10 20", "move 30 40", "end 30 40"}},
        InputCase{"LeavingTheWindowCancels",
                  {{"down", 10, 20}, {"motion", 5, 5}, {"leave"}, {"motion", 8, 8}, {"up", 8, 8}},
                  {"begin 10 20", "move 5 5", "cancel 5 5"}},
        InputCase{"MotionOutsideTheWindowCancels",
                  {{"down", 10, 20}, {"motion", -3, 20}, {"up", -3, 20}},
                  {"begin 10 20", "cancel 10 20"}},
        InputCase{"ReleaseOutsideTheWindowCancels", {{"down", 10, 20}, {"up", 500, 20}}, {"begin 10 20", "cancel 10 20"}},
        InputCase{"OtherButtonsAreNotTouches",
                  {{"right-down", 10, 20}, {"right-up", 10, 20}, {"down", 1, 2}, {"right-up", 3, 4}, {"up", 5, 6}},
                  {"begin 1 2", "end 5 6"}},
        InputCase{"ResizeMovesTheWindowEdge",
                  {{"size", 200, 300}, {"down", 10, 20}, {"motion", 250, 20}},
                  {"resize 200 300", "begin 10 20", "cancel 10 20"}},
        InputCase{"KeysOnRelease",
                  {{"escape"}, {"ac-back"}, {"backspace"}, {"backspace-repeat"}, {"letter"}},
                  {"back", "back", "backspace"}},
        InputCase{"MinimiseAndRestore",
                  {{"down", 10, 20}, {"minimize"}, {"minimize"}, {"down", 1, 1}, {"restore"}, {"restore"}},
                  {"begin 10 20", "cancel 10 20", "background", "foreground"}},
        InputCase{"RestoredAsMaximised", {{"minimize"}, {"maximize"}, {"maximize"}}, {"background", "foreground"}},
        InputCase{"CloseEndsTheTouchFirst", {{"down", 10, 20}, {"quit"}}, {"begin 10 20", "cancel 10 20", "quit"}}),
    caseName);

} // namespace
} // namespace desktop
