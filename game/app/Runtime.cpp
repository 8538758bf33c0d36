#include "game/app/Runtime.h"

#include "engine/director/Director.h"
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

#include <string>

using namespace engine;

namespace dayloop {
namespace {
bool started = false;
}

void Runtime::start(RuntimeConfig config)
{
    if (started)
        shutdown();
    Director::instance().reset();
    View::instance().reset();
    View::instance().setFrameSize({float(config.frameWidth), float(config.frameHeight)});
    Files::instance().setRoot(config.assets);
    TextureCache::instance().removeAllTextures();
    SettingsStore::instance().open(config.data);
    Audio::setBackend(config.audio ? std::move(config.audio) : std::make_unique<SilentAudio>());
    random::seed(config.seed);
    started = true;

    appInit();
    Application* application = Application::instance();
    application->initGLContextAttrs();
    application->applicationDidFinishLaunching();
}

void Runtime::shutdown()
{
    if (!started)
        return;
    started = false;
    Director::instance().reset();
    SettingsStore::instance().close();
    TextureCache::instance().removeAllTextures();
    // Parsed files too: the next start may read another asset folder, or files changed since.
    NodeReader::clearCache();
    particle_file::clearCache();
    appShutdown();
}

bool Runtime::running() { return started; }

void Runtime::step(double dt)
{
    if (started)
        Director::instance().mainLoop(dt);
}

double Runtime::animationInterval() { return Director::instance().getAnimationInterval(); }

void Runtime::touchBegin(float x, float y) { Director::instance().touchBegan(View::instance().toDesign({x, y})); }
void Runtime::touchMove(float x, float y) { Director::instance().touchMoved(View::instance().toDesign({x, y})); }
void Runtime::touchEnd(float x, float y) { Director::instance().touchEnded(View::instance().toDesign({x, y})); }
void Runtime::touchCancel(float x, float y)
{
    Director::instance().touchCancelled(View::instance().toDesign({x, y}));
}

void Runtime::key(HostKey key)
{
    Director::instance().keyReleased(key == HostKey::Back ? KeyCode::Back : KeyCode::Backspace);
}

void Runtime::resize(int frameWidth, int frameHeight)
{
    if (frameWidth <= 0 || frameHeight <= 0) {
        log::error("window size " + std::to_string(frameWidth) + "x" + std::to_string(frameHeight) +
                   " has no area; the last size is kept");
        return;
    }
    View::instance().setFrameSize({float(frameWidth), float(frameHeight)});
}

void Runtime::enterBackground()
{
    if (auto* application = Application::instance())
        application->applicationDidEnterBackground();
    SettingsStore::instance().flush();
}

void Runtime::enterForeground()
{
    if (auto* application = Application::instance())
        application->applicationWillEnterForeground();
}

std::optional<int> Runtime::exitStatus() { return Director::instance().endStatus(); }

} // namespace dayloop
