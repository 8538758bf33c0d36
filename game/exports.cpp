// The native side of the host's activity (com.pomovarn.dayloop.DayLoopActivity): start-up, frames,
// touches, keys and the app's lifecycle, as the app's platform side drives the library. The host
// message entry lives in the bridge. Only libdayloop.so has these, and only when built with JNI.
//
// A phone's game view calls its entries on its GL thread: surface created (a new context),
// surface changed (its size in pixels), draw frame (at a moment of the real clock), which draws
// the frame into the view's surface with OpenGL ES 2.0. That thread owns the game from its first
// call; a host without a view owns it from the thread that starts
// and steps it. Touches and keys from any other thread (a phone's UI thread) wait in the host
// inbox for the next frame, so that the game runs on one thread. Pause, resume and shutdown come
// from the activity, and no frame may follow them to take them in: they run at once, under the
// game's lock, which every frame holds too.

#if DAYLOOP_HAVE_JNI

#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/platform/Url.h"
#include "game/app/FrameClock.h"
#include "game/app/Runtime.h"
#include "game/bridge/HostInbox.h"
#include "game/bridge/HostText.h"
#include "game/bridge/JavaAudio.h"
#include "game/bridge/NDKHelper.h"

#if DAYLOOP_VIEW_DRAWS
#include "engine/render/SceneFrame.h"
#include "engine/render/gles/GlesLibrary.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/scene/DrawList.h"
#endif

#include <jni.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace {

// The activity's key codes (those of Android's KeyEvent).
constexpr jint kKeyBack = 4;
constexpr jint kKeyDel = 67;

// Touch phases as the activity passes them.
enum TouchPhase : jint { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };

// Inside a JVM the game's events go to standard output, one a line, so that
// the host can follow what the game did. Each line is flushed at once: the JVM writes to the same
// stream and the order must hold.
class ConsoleSink final : public engine::log::Sink {
public:
    void debug(std::string_view line) override { print(stderr, "", line); }
    void error(std::string_view line) override { print(stderr, "error: ", line); }
    void event(std::string_view record) override { print(stdout, "lib: ", record); }
    void missing(std::string_view what) override { print(stderr, "missing: ", what); }

private:
    static void print(std::FILE* stream, const char* prefix, std::string_view line)
    {
        std::fprintf(stream, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
        std::fflush(stream);
    }
};

ConsoleSink consoleSink;

// A Java string as UTF-8, read as UTF-16 (modified UTF-8 would garble characters outside the BMP).
std::string utf8Of(JNIEnv* env, jstring text)
{
    if (!text)
        return {};
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    if (env->ExceptionCheck())
        return {};
    return bridge::utf16ToUtf8(units);
}

// Nothing may unwind into the VM: a failure becomes one error line.
template <class Work> void guarded(const char* what, Work&& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        engine::log::error(std::string(what) + " failed: " + e.what());
    } catch (...) {
        engine::log::error(std::string(what) + " failed");
    }
}

// The game's lock is recursive: the game calls the app's Java side under it (sound, host
// messages), and a host may call an entry back from there on the same thread.

std::recursive_mutex gameMutex;
std::atomic<std::thread::id> gameThread;

// Work on the game, by the thread that runs its frames, or the lifecycle's from any thread. On the
// game's thread the app's player is then told what the sounds asked for meanwhile have become by
// the rule: a frame's, or a touch's between frames, start at the game's moment of that work.
template <class Work> void onGame(const char* what, Work&& work)
{
    std::lock_guard lock(gameMutex);
    guarded(what, [&] {
        work();
        if (gameThread.load() == std::this_thread::get_id())
            bridge::tickJavaAudio();
    });
}

// The calling thread runs the game's frames from now on.
template <class Work> void ownGame(const char* what, Work&& work)
{
    gameThread.store(std::this_thread::get_id());
    onGame(what, work);
}

// Input: at once on the game's thread; from another, at the next frame (inside it, under its lock).
template <class Work> void input(const char* what, Work work)
{
    if (gameThread.load() == std::this_thread::get_id())
        onGame(what, work);
    else
        bridge::postToGame([what, work] { guarded(what, work); });
}

// The game view's state; the game's thread only.
struct GameView {
    dayloop::FrameClock clock;
#if DAYLOOP_VIEW_DRAWS
    // Made for the first context; on each new one it forgets everything of the old (which went
    // with it) and uploads every picture again as it is next drawn.
    std::unique_ptr<engine::GlesRenderer> renderer;
    engine::DrawList frame; // kept from frame to frame: a steady frame allocates nothing
    engine::Size surface{640, 960};
    bool drawing = false; // a renderer for the context current now
#endif

    void surfaceCreated()
    {
        clock.restart();
#if DAYLOOP_VIEW_DRAWS
        if (renderer)
            renderer->contextLost();
        drawing = false;
        const engine::gles::Functions* gl = engine::gles::functions(); // reported when GL cannot be had
        if (!gl)
            return;
        // A phone's view always brings one; a host that has none draws nothing.
        if (!gl->GetString(GL_VERSION)) {
            engine::log::error("the view's surface has no GL context current; nothing is drawn");
            return;
        }
        if (!renderer)
            renderer = engine::GlesRenderer::create(surface);
        drawing = renderer != nullptr;
#endif
    }

    void surfaceChanged(int width, int height)
    {
        dayloop::Runtime::resize(width, height);
#if DAYLOOP_VIEW_DRAWS
        if (width > 0 && height > 0) {
            surface = {float(width), float(height)};
            if (renderer)
                renderer->setTargetSize(surface);
        }
#endif
    }

    void draw()
    {
#if DAYLOOP_VIEW_DRAWS
        if (!drawing || !dayloop::Runtime::running() || dayloop::Runtime::exitStatus())
            return;
        const engine::Director& director = engine::Director::instance();
        renderer->setDesignSize(director.getVisibleSize());
        engine::drawSceneFrame(director, *renderer, frame);
#endif
    }

    // The game is going: its context may be gone, or current on another thread, so nothing of it
    // is touched (what the renderer made in it goes with the context).
    void letGo()
    {
#if DAYLOOP_VIEW_DRAWS
        if (renderer)
            renderer->contextLost();
        renderer.reset();
        drawing = false;
#endif
    }
};
GameView view;

} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_pomovarn_dayloop_DayLoopActivity_nativeStart(JNIEnv* env, jclass,
                                                                             jstring assets, jstring data,
                                                                             jint width, jint height,
                                                                             jlong seed)
{
    engine::log::setSink(&consoleSink);
    const std::string assetFolder = utf8Of(env, assets);
    const std::string dataFolder = utf8Of(env, data);
    ownGame("start", [&] {
        dayloop::RuntimeConfig config;
        if (!assetFolder.empty())
            config.assets = assetFolder;
        config.data = dataFolder;
        if (width > 0 && height > 0) {
            config.frameWidth = width;
            config.frameHeight = height;
        } else {
            engine::log::error("frame size " + std::to_string(width) + "x" + std::to_string(height) +
                               " is not usable; starting at 640x960");
        }
        config.seed = static_cast<std::uint64_t>(seed);
        // Silent when the app has no player class. The game's clock is the sounds' clock too.
        config.audio = bridge::makeJavaAudio([] { return engine::Director::instance().time(); });
        // Links go to the Java host, which opens an address in the browser and a shipped page
        // from its copy of the assets.
        engine::setUrlOpener([](const std::string& url) {
            SendMessageWithParams("openUrl", engine::ValueMap{{"url", engine::Value(url)}});
        });
        dayloop::Runtime::start(std::move(config));
        view.clock.restart();
    });
}

JNIEXPORT void JNICALL Java_com_pomovarn_dayloop_DayLoopActivity_nativeShutdown(JNIEnv*, jclass)
{
    onGame("shutdown", [] {
        view.letGo();
        dayloop::Runtime::shutdown();
        engine::setUrlOpener(nullptr);
    });
    engine::log::setSink(nullptr);
}

JNIEXPORT jdouble JNICALL Java_com_pomovarn_dayloop_DayLoopActivity_nativeAnimationInterval(JNIEnv*, jclass)
{
    std::lock_guard lock(gameMutex);
    return dayloop::Runtime::animationInterval();
}

JNIEXPORT void JNICALL Java_com_pomovarn_dayloop_DayLoopActivity_nativeStep(JNIEnv*, jclass, jdouble dt)
{
    if (!(dt >= 0.0 && dt <= 1.0)) {
        engine::log::error("frame time " + std::to_string(dt) + " s is out of range; frame skipped");
        return;
    }
    ownGame("frame", [dt] { dayloop::Runtime::step(dt); });
}

// The view's surface has a new GL context: nothing drawn before is in it.
JNIEXPORT void JNICALL Java_com_pomovarn_dayloop_DayLoopActivity_nativeSurfaceCreated(JNIEnv*, jclass)
{
    ownGame("surface created", [] { view.surfaceCreated(); });
}

// The surface's size in pixels: the view's fit follows it.
JNIEXPORT void JNICALL Java_com_pomovarn_dayloop_DayLoopActivity_nativeSurfaceChanged(JNIEnv*, jclass,
                                                                                      jint width, jint height)
{
    ownGame("surface changed", [=] { view.surfaceChanged(width, height); });
}

// One frame, drawn at `frameTimeNanos` of a monotonic clock (the display's frame time, or
// System.nanoTime()): the game advances by the time since the last frame, capped as the desktop
// window caps its catching up, and the frame is drawn.
JNIEXPORT void JNICALL Java_com_pomovarn_dayloop_DayLoopActivity_nativeDrawFrame(JNIEnv*, jclass,
                                                                                 jlong frameTimeNanos)
{
    ownGame("frame", [=] {
        dayloop::Runtime::step(view.clock.advance(frameTimeNanos, dayloop::Runtime::animationInterval()));
        view.draw();
    });
}

// `pointer` is the event's pointer id: the first finger down owns the touch until it lifts.
JNIEXPORT void JNICALL Java_com_pomovarn_dayloop_DayLoopActivity_nativeTouch(JNIEnv*, jclass, jint phase,
                                                                             jint pointer, jfloat x, jfloat y)
{
    input("touch", [=] {
        if (!std::isfinite(x) || !std::isfinite(y)) {
            // No place to hit-test; an end still goes in, so that a claimed touch does not stay down.
            const bool ends = phase == Ended || phase == Cancelled;
            engine::log::error("touch at " + std::to_string(x) + ", " + std::to_string(y) +
                               " is not a place on the screen; " + (ends ? "taken as a cancel" : "ignored"));
            if (ends)
                dayloop::Runtime::touchCancel(0, 0);
            return;
        }
        switch (phase) {
        case Began:
            dayloop::Runtime::touchBegin(pointer, x, y);
            break;
        case Moved:
            dayloop::Runtime::touchMove(pointer, x, y);
            break;
        case Ended:
            dayloop::Runtime::touchEnd(pointer, x, y);
            break;
        case Cancelled:
            dayloop::Runtime::touchCancel(x, y);
            break;
        default:
            engine::log::error("touch phase " + std::to_string(phase) + " is unknown; ignored");
        }
    });
}

JNIEXPORT void JNICALL Java_com_pomovarn_dayloop_DayLoopActivity_nativeKey(JNIEnv*, jclass, jint keyCode)
{
    input("key", [keyCode] {
        if (keyCode == kKeyBack)
            dayloop::Runtime::key(dayloop::HostKey::Back);
        else if (keyCode == kKeyDel)
            dayloop::Runtime::key(dayloop::HostKey::Backspace);
    });
}

JNIEXPORT void JNICALL Java_com_pomovarn_dayloop_DayLoopActivity_nativePause(JNIEnv*, jclass)
{
    onGame("pause", [] { dayloop::Runtime::enterBackground(); });
}

JNIEXPORT void JNICALL Java_com_pomovarn_dayloop_DayLoopActivity_nativeResume(JNIEnv*, jclass)
{
    onGame("resume", [] {
        dayloop::Runtime::enterForeground();
        view.clock.restart(); // the time away is not the game's
    });
}

// The status the game ended the process with, or -1 while it runs.
JNIEXPORT jint JNICALL Java_com_pomovarn_dayloop_DayLoopActivity_nativeExitStatus(JNIEnv*, jclass)
{
    std::lock_guard lock(gameMutex);
    return dayloop::Runtime::exitStatus().value_or(-1);
}

} // extern "C"

#endif
