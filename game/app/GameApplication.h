#pragma once
// The entry of the library: configures the view, the frame rate and the asset search paths,
// resets a few settings and runs the first screen. It owns no game state.

#include "engine/platform/Application.h"

class GameApplication : private engine::Application {
public:
    GameApplication() = default;
    ~GameApplication() override = default;

private:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

namespace dayloop {
// The app-init hook the host calls once: creates the single application object.
void appInit();
// Destroys it again (host shutdown, tests).
void appShutdown();
} // namespace dayloop
