#pragma once
// What turns a draw list into pixels. The game and the draw list know only this; a host picks the
// backend: SDL's renderer (the desktop window, the software screenshots; sdl/SdlRenderer.h) or
// OpenGL ES 2.0 (a phone's view, a browser's canvas as WebGL 1, an offscreen context;
// gles/GlesRenderer.h). Both draw the same pictures within a small tolerance.
//
// Design points (origin bottom left) are stretched over the whole target (origin top left) with
// independent horizontal and vertical factors, as the view's exact fit does for touches. Quads
// are drawn in list order; each picture is uploaded on first use and kept on its engine texture
// (Texture::rendererCopy) until the texture or the renderer goes.

#include "engine/base/Geometry.h"
#include "engine/render/PngFile.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

class DrawList;

// The backends, as hosts name them.
enum class RendererKind { Sdl, Gles };
// "sdl" or "gles".
std::optional<RendererKind> rendererKindNamed(std::string_view name);

// What one frame took to draw.
struct FrameStats {
    int drawCalls = 0; // calls into the backend that put pixels on the target
    int quads = 0;     // quads of the list drawn (those hidden or off the screen are not)
    int uploads = 0;   // pictures uploaded for it
};

class Renderer {
public:
    virtual ~Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void setDesignSize(Size design) { design_ = design; }
    Size designSize() const { return design_; }
    // Pixels of the target.
    virtual Size targetSize() const = 0;

    // Clears the target to black and draws the quads in list order.
    virtual void draw(const DrawList& list) = 0;
    const FrameStats& lastFrame() const { return lastFrame_; }
    // Frees this renderer's copies of the cached pictures that `list` does not show (they are
    // decoded and uploaded again when they are next drawn): for frames drawn far apart, like
    // screenshots, so that pictures are held only while they are shown.
    void releasePicturesNotIn(const DrawList& list);
    // Shows the drawn frame where the backend shows frames itself (a window); else nothing.
    virtual void present() {}
    // Returns once the drawn frame is all in the target (a GPU, or SDL's queue of commands, works
    // on after draw() returns): for timing a frame.
    virtual void finish() = 0;

    // The drawn frame, read back: RGBA8, rows top to bottom. Empty on failure (reported).
    virtual RgbaImage readFrame() const = 0;
    // The drawn frame as a PNG file; false (reported) on failure.
    virtual bool writePng(const std::filesystem::path& path) const;

protected:
    Renderer() = default;
    // What the renderer's copies of pictures are kept under (Texture::rendererCopy).
    virtual const void* copyOwner() const = 0;

    Size design_{640, 960};
    FrameStats lastFrame_;
};

} // namespace engine
