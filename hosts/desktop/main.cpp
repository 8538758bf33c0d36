// dayloop: the game in a desktop window. A portrait window (427x640 by default, resizable) shows
// the 640x960 design area stretched to fit; the mouse is the finger, Escape the back key; sound
// through SDL_mixer; settings in the user's data folder. Closing the window saves and exits 0.

#include "engine/audio/SdlMixerAudio.h"
#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/platform/Url.h"
#include "engine/render/SceneFrame.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/DrawList.h"
#include "game/app/Runtime.h"
#include "game/bridge/HostBridge.h"
#include "hosts/common/HostOptions.h"
#include "hosts/desktop/DataFolder.h"
#include "hosts/desktop/DesktopInput.h"
#include "hosts/common/FramePacer.h"
#include "hosts/desktop/LinkOpener.h"

#include <SDL.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// Exit statuses for a start that fails; a run that gets going returns 0 or the status the runtime
// reports.
constexpr int kBadUsage = 2;
constexpr int kNoWindow = 1;
constexpr int kDefaultWidth = 427, kDefaultHeight = 640;

struct Options {
    hosts::HostOptions host;
    double seconds = 0; // 0: until the window is closed
    int width = kDefaultWidth, height = kDefaultHeight;
};

int usage(const std::string& why)
{
    std::cerr << "dayloop: " << why << "\nusage: dayloop " << hosts::kHostOptionsUsage
              << " [--size WxH] [--seconds S]\n";
    return kBadUsage;
}

// Splits at the first "x" and needs each side to be a whole number from 64 to 8192. "427x640"
// gives 427 and 640, while "427x640x2" fails because "640x2" has text left over. The outputs may
// already be changed when this returns false.
bool parseSize(const std::string& text, int& width, int& height)
{
    const auto x = text.find('x');
    return x != std::string::npos && hosts::parseNumber(std::string_view(text).substr(0, x), width) &&
           hosts::parseNumber(std::string_view(text).substr(x + 1), height) && width >= 64 && height >= 64 &&
           width <= 8192 && height <= 8192;
}

// Passes translated input straight to the runtime's static functions. Quitting only raises a flag
// for the main loop to see, so the shutdown steps after the loop still run.
class RuntimeInput final : public desktop::InputSink {
public:
    void touchBegin(int finger, float x, float y) override { dayloop::Runtime::touchBegin(finger, x, y); }
    void touchMove(int finger, float x, float y) override { dayloop::Runtime::touchMove(finger, x, y); }
    void touchEnd(int finger, float x, float y) override { dayloop::Runtime::touchEnd(finger, x, y); }
    void touchCancel(float x, float y) override { dayloop::Runtime::touchCancel(x, y); }
    void key(dayloop::HostKey key) override { dayloop::Runtime::key(key); }
    void resize(int width, int height) override { dayloop::Runtime::resize(width, height); }
    void background() override { dayloop::Runtime::enterBackground(); }
    void foreground() override { dayloop::Runtime::enterForeground(); }
    void quit() override { quitting = true; }
    bool quitting = false;
};

double clockSeconds()
{
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

// The command line into `options`; an exit status when the run ends there (a fault, --help).
std::optional<int> readOptions(int argc, char** argv, Options& options)
{
    hosts::CommandLine line(options.host);
    line.option("--seconds",
                [&](const std::string& value) -> std::string {
                    return hosts::parseNumber(value, options.seconds) && options.seconds >= 0
                               ? ""
                               : "--seconds takes a number of seconds";
                })
        .option("--size", [&](const std::string& value) -> std::string {
            return parseSize(value, options.width, options.height)
                       ? ""
                       : "--size takes WIDTHxHEIGHT in pixels, e.g. 427x640";
        });
    if (const std::string fault = line.read(argc, argv); !fault.empty())
        return usage(fault);
    if (line.help()) {
        usage("plays the game in a window");
        return 0;
    }
    return std::nullopt;
}

// The asset folder, and where the settings live.
std::optional<int> checkOptions(Options& options)
{
    if (!fs::is_directory(options.host.assets))
        return usage("no asset folder at " + options.host.assets.string());
    if (!options.host.haveData) {
        options.host.data = desktop::userDataFolder();
        if (options.host.data.empty())
            engine::log::error("settings: no home folder to keep them in; they last until the window closes");
    }
    return std::nullopt;
}

// SDL's video and a window with its renderer, or one line saying why not.
struct Window {
    SDL_Window* window = nullptr;
    std::unique_ptr<engine::Renderer> renderer;

    bool open(const Options& options);
    ~Window()
    {
        renderer.reset();
        if (window)
            SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

bool Window::open(const Options& options)
{
    // A drag that leaves the window must end there, so the mouse is not captured while held.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    // Touch screens send their own finger events; made-up mouse events would touch twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "dayloop: cannot start SDL video: " << SDL_GetError() << '\n';
        return false;
    }
    // With no display SDL falls back to drawing nowhere; that is only wanted when asked for.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        std::cerr << "dayloop: no display to open a window on; dayloop-headless plays without one\n";
        return false;
    }
    window = SDL_CreateWindow("Day Loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, SDL_WINDOW_RESIZABLE);
    renderer = window ? engine::SdlRenderer::forWindow(window) : nullptr;
    if (!renderer) {
        std::cerr << "dayloop: cannot open the window: " << SDL_GetError() << '\n';
        return false;
    }
    SDL_SetWindowMinimumSize(window, 160, 240);
    return true;
}

void startGame(const Options& options, int width, int height)
{
    // Links go to the desktop's own opener, the shipped pages as files of the asset folder.
    engine::setUrlOpener([links = desktop::LinkOpener(options.host.assets)](const std::string& url) {
        links.open(url);
    });
    dayloop::RuntimeConfig config;
    config.assets = options.host.assets;
    config.data = options.host.data;
    config.seed = options.host.seed;
    config.frameWidth = width;
    config.frameHeight = height;
    config.audio = std::make_unique<engine::SdlMixerAudio>();
    dayloop::Runtime::start(std::move(config));
}

// Frames at the game's pace until the window closes, the time is up or the game ends; the
// game's exit status, 0 otherwise.
int playFrames(const Options& options, engine::Renderer& renderer, bridge::BuiltInHostLayer& host, int width,
               int height)
{
    RuntimeInput sink;
    desktop::DesktopInput input(sink, width, height);
    hosts::FramePacer pacer(dayloop::Runtime::animationInterval());
    engine::DrawList frame;
    const double startedAt = clockSeconds();
    while (!sink.quitting) {
        SDL_Event event;
        // Minimised: nothing to draw, so sleep until something happens.
        if (input.inBackground() && SDL_WaitEventTimeout(&event, 100))
            input.handle(event);
        while (!sink.quitting && SDL_PollEvent(&event))
            input.handle(event);
        if (sink.quitting)
            break;

        pacer.setInterval(dayloop::Runtime::animationInterval());
        dayloop::Runtime::step(pacer.interval());
        host.pump();
        if (auto code = dayloop::Runtime::exitStatus())
            return *code;
        if (!input.inBackground() && engine::Director::instance().isAnimating()) {
            engine::drawSceneFrame(engine::Director::instance(), renderer, frame);
            renderer.present();
        }
        const double now = clockSeconds();
        if (options.seconds > 0 && now - startedAt >= options.seconds)
            break;
        if (const double delay = pacer.delayAfterFrame(now); delay > 0 && !input.inBackground())
            SDL_Delay(Uint32(delay * 1000.0));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    options.host.assets = DAYLOOP_DEFAULT_ASSETS;
    if (auto status = readOptions(argc, argv, options))
        return *status;
    if (auto status = checkOptions(options))
        return *status;

    Window window;
    if (!window.open(options))
        return kNoWindow;
    int width = 0, height = 0;
    SDL_GetWindowSize(window.window, &width, &height);
    bridge::BuiltInHostLayer host(options.host.bannerHeight);
    host.install();
    startGame(options, width, height);
    const int status = playFrames(options, *window.renderer, host, width, height);
    // Saves the settings; the mixer goes before SDL does.
    dayloop::Runtime::shutdown();
    engine::setUrlOpener(nullptr);
    engine::Audio::setBackend(nullptr);
    return status;
}
