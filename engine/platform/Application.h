#pragma once
// The application object a game provides: the engine asks it for its rendering-context attributes,
// tells it when the engine is ready, and when the app goes to the background and comes back.

namespace engine {

struct ContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
public:
    // The one application object, or nullptr.
    static Application* instance();

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    static void setContextAttributes(const ContextAttributes& attributes);
    static ContextAttributes contextAttributes();

protected:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
};

} // namespace engine
