/*
 * Boots, steps and tears down the single game of the process, and passes the host's touches, keys
 * and window sizes on to the engine's singletons. Its own state is a few file-level variables:
 * whether it runs, whether it is in the background, the screen's width and the last touch point. A
 * start comes before any step, which does nothing otherwise, and a start during a run shuts the
 * old one down first. Touches pass through one filter that drops them in the background and turns
 * window pixels into design points.
 */
#include "game/app/Runtime.h"

#include "engine/director/Director.h"
#include "engine/events/Events.h"
#include "engine/files/Files.h"
#include "engine/files/TextureCache.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/particles/ParticleFile.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/storage/SettingsStore.h"
#include "engine/view/View.h"
#include "game/app/GameApplication.h"
#include "game/bridge/HostInbox.h"
#include "game/common/Voices.h"

#include <string>

using namespace engine;

namespace dayloop {
namespace {
bool started = false;
int screenWidth_ = 640;
bool inBackground_ = false;
engine::Vec2 lastTouch_{};

// The design point of a touch event the game may take: in the foreground, from a finger a host
// can name. The owner's last point is kept, for a cancel that comes without one.
std::optional<engine::Vec2> takenTouch(int finger, float x, float y)
{
    if (inBackground_)
        return std::nullopt;
    if (finger < 0) {
        log::error("touch of finger " + std::to_string(finger) + " ignored: fingers count from 0");
        return std::nullopt;
    }
    const EventDispatcher& events = Director::instance().eventDispatcher();
    const engine::Vec2 point = View::instance().toDesign({x, y});
    // A second finger's point is still returned but not remembered: with finger 0 down and finger
    // 1 moving, a cancel on the way to the background lands where finger 0 was.
    if (!events.touchActive() || events.activeTouchId() == finger)
        lastTouch_ = point;
    return point;
}
} // namespace

void Runtime::start(RuntimeConfig config)
{
    if (started)
        shutdown();
    inBackground_ = false;
    Director::instance().reset();
    View::instance().reset();
    View::instance().setFrameSize({float(config.frameWidth), float(config.frameHeight)});
    // Set before the launch below, which reads screenWidth() to choose the picture set. A config
    // with screenWidth 0 and frameWidth 640 gives 640, exactly the design's width.
    screenWidth_ = config.screenWidth > 0 ? config.screenWidth : config.frameWidth;
    Files::instance().setRoot(config.assets);
    TextureCache::instance().removeAllTextures();
    SettingsStore::instance().open(config.data);
    // The backend is moved out of the config, which start() took by value; a null one is replaced,
    // so the engine is always given a backend.
    Audio::setBackend(config.audio ? std::move(config.audio) : std::make_unique<SilentAudio>());
    Audio::setRoles(&soundRole);
    random::seed(config.seed);
    started = true;

    // Creates the application object, so Application::instance() is asked for it only afterwards.
    appInit();
    Application* application = Application::instance();
    // Context attributes must be set before the launch, which creates the view if there is none.
    application->initGLContextAttrs();
    application->applicationDidFinishLaunching();
}

void Runtime::shutdown()
{
    if (!started)
        return;
    started = false;
    // The director lets go of its scenes before the settings and textures they may use are closed
    // and dropped; the application object goes last.
    Director::instance().reset();
    SettingsStore::instance().close();
    TextureCache::instance().removeAllTextures();
    TextureCache::instance().setContentScale(1);
    // Parsed files too: the next start may read another asset folder, or files changed since.
    NodeReader::clearCache();
    particle_file::clearCache();
    appShutdown();
}

bool Runtime::running() { return started; }

void Runtime::step(double dt)
{
    if (!started)
        return;
    // Delivered before the frame, so what the host sent already counts in the frame that follows.
    bridge::deliverHostMessages();
    Director::instance().mainLoop(dt);
}

double Runtime::animationInterval() { return Director::instance().getAnimationInterval(); }

int Runtime::screenWidth() { return screenWidth_; }


void Runtime::touchBegin(int finger, float x, float y)
{
    if (const auto point = takenTouch(finger, x, y))
        Director::instance().touchBegan(finger, *point);
}

void Runtime::touchMove(int finger, float x, float y)
{
    if (const auto point = takenTouch(finger, x, y))
        Director::instance().touchMoved(finger, *point);
}

void Runtime::touchEnd(int finger, float x, float y)
{
    if (const auto point = takenTouch(finger, x, y))
        Director::instance().touchEnded(finger, *point);
}

void Runtime::touchCancel(float x, float y)
{
    if (inBackground_)
        return;
    lastTouch_ = View::instance().toDesign({x, y});
    Director::instance().touchCancelled(lastTouch_);
}

void Runtime::key(HostKey key)
{
    Director::instance().keyReleased(key == HostKey::Back ? KeyCode::Back : KeyCode::Backspace);
}

void Runtime::resize(int frameWidth, int frameHeight)
{
    // One bad side rejects the whole size: 0x960 changes neither width nor height.
    if (frameWidth <= 0 || frameHeight <= 0) {
        log::error("window size " + std::to_string(frameWidth) + "x" + std::to_string(frameHeight) +
                   " has no area; the last size is kept");
        return;
    }
    View::instance().setFrameSize({float(frameWidth), float(frameHeight)});
}

void Runtime::enterBackground()
{
    // A repeated call stops here, so the cancel and the application's callback happen once for
    // each trip to the background.
    if (inBackground_)
        return;
    // The finger that was down is gone by the time the app comes back.
    Director::instance().touchCancelled(lastTouch_);
    inBackground_ = true;
    // The application may be absent, as before the first start() or after shutdown(); the flag is
    // kept all the same.
    if (auto* application = Application::instance())
        application->applicationDidEnterBackground();
    // A phone may end an app in the background without another call, so the settings are written
    // now.
    SettingsStore::instance().flush();
}

void Runtime::enterForeground()
{
    if (!inBackground_)
        return;
    inBackground_ = false;
    if (auto* application = Application::instance())
        application->applicationWillEnterForeground();
}

bool Runtime::inBackground() { return inBackground_; }

std::optional<int> Runtime::exitStatus() { return Director::instance().endStatus(); }

} // namespace dayloop
