#pragma once
// The page's canvas as a WebGL 1 context, drawn on by the OpenGL ES 2.0 renderer
// (engine/render/gles/GlesRenderer.h): WebGL 1 is OpenGL ES 2.0. Its size is the canvas's in
// device pixels. A lost context (the browser may take it back, a tab long in the background) is
// forgotten; nothing is drawn until the browser gives it back, and the next frame then makes what
// it needs again.

#include "engine/render/PngFile.h"
#include "engine/scene/DrawList.h"

#include <emscripten/html5.h>

#include <memory>

namespace engine {
class GlesRenderer;
}

namespace web {

class WebCanvas {
public:
    WebCanvas();
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // WebGL 1 on the canvas `selector` ("#game") of `width` by `height` pixels; false (reported)
    // when the browser cannot give it.
    bool open(const char* selector, int width, int height);
    bool isOpen() const { return renderer_ != nullptr; }
    void resize(int width, int height);

    // Draws the running scene as it is now. `letGo`: the pictures it does not show are let go
    // first (frames far apart, like a script's shots).
    void draw(bool letGo = false);
    // The frame just drawn, read back (RGBA8, rows top to bottom).
    engine::RgbaImage readFrame() const;
    // Waits until what was drawn is done (for timing it).
    void finish() const;

private:
    static EM_BOOL onLost(int, const void*, void* self);
    static EM_BOOL onRestored(int, const void*, void* self);

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    bool lost_ = false;
    std::unique_ptr<engine::GlesRenderer> renderer_;
    engine::DrawList scratch_;
};

} // namespace web
