#pragma once
// An OpenGL ES 2.0 context of its own with an offscreen surface, on Mesa's surfaceless EGL
// platform (no display, no window system: llvmpipe draws it on the processor), current on the
// thread that made it. For the runner's and the tests' drawing, and the desktop JVM driver's
// stand-in for a phone's view; a phone's view and a browser's canvas bring their own context.
// EGL is loaded the first time one is made, so that a program that never draws with GL does not
// load it.

#include "engine/render/gles/GlesRenderer.h"

#include <memory>

namespace engine {

class HeadlessGlContext final : public GlContext {
public:
    // nullptr (reported) when EGL, Mesa's surfaceless platform or an ES 2.0 context cannot be had.
    static std::unique_ptr<HeadlessGlContext> create(int width, int height);
    // Destroys the context and its surface: every GL object made in it goes with them.
    ~HeadlessGlContext() override;
    HeadlessGlContext(const HeadlessGlContext&) = delete;
    HeadlessGlContext& operator=(const HeadlessGlContext&) = delete;

    bool makeCurrent() const override;

private:
    HeadlessGlContext(void* surface, void* context) : surface_(surface), context_(context) {}
    void* surface_;
    void* context_;
};

} // namespace engine
