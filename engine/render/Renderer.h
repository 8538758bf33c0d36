#pragma once
// Turns a draw list into pixels with SDL's renderer, into a window or, headless, into an offscreen
// surface through SDL's software renderer (no display needed: screenshots, tests, benchmarks).
//
// Design points (origin bottom left) are stretched over the whole target (origin top left) with
// independent horizontal and vertical factors, as the view's exact fit does for touches.
// Pictures are uploaded on first use and kept on their engine texture (see TextureUpload.h).

#include "engine/base/Geometry.h"
#include "engine/render/AlignedCopies.h"
#include "engine/render/PngFile.h"
#include "engine/render/QuadCells.h"
#include "engine/render/TargetQuad.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

class DrawList;
struct DrawQuad;
struct RendererToken;

class Renderer {
public:
    // The window's renderer, without vsync: the host paces the frames. nullptr (reported) on failure.
    static std::unique_ptr<Renderer> forWindow(SDL_Window* window);
    // An offscreen target of the given size in pixels. nullptr (reported) on failure.
    static std::unique_ptr<Renderer> headless(int width = 640, int height = 960);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void setDesignSize(Size design) { design_ = design; }
    Size designSize() const { return design_; }
    // Pixels of the target (for a window: its drawable size, which follows resizes).
    Size targetSize() const;

    // Clears the target to black and draws the quads in list order.
    void draw(const DrawList& list);
    // Frees this renderer's copies of the cached pictures that `list` does not show (they are
    // decoded and uploaded again when they are next drawn): for frames drawn far apart, like
    // screenshots, so that pictures are held only while they are shown.
    void releasePicturesNotIn(const DrawList& list);
    // Shows the drawn frame in the window; nothing headless.
    void present();

    // The drawn frame, read back (before present() for a window). Empty on failure (reported).
    RgbaImage readFrame() const;
    bool writePng(const std::filesystem::path& path) const;

    SDL_Renderer* sdlRenderer() const { return renderer_; }

private:
    Renderer(SDL_Renderer* renderer, SDL_Surface* surface);
    // The quad's cells that reach the target, as triangles small enough for SDL to draw right.
    void appendTriangles(const TargetQuad& quad, SDL_Color color, int texelsWide, Size target);
    // A quad along the target's axes, as copies of the part on the target.
    void drawAligned(const TargetQuad& quad, SDL_Texture* texture, SDL_BlendMode mode, SDL_Color color,
                     Size target);
    void flushBatch(SDL_Texture* texture, SDL_BlendMode mode);
    // The clip of the quads that follow.
    void setClip(const DrawQuad& quad, const TargetMapping& mapping);
    // One line each, however often it happens: it would repeat every frame.
    void reportDrawFailure();
    void reportUndrawable(const char* why);

    SDL_Renderer* renderer_;
    SDL_Surface* surface_; // the headless target, else nullptr
    std::shared_ptr<RendererToken> token_;
    Size design_{640, 960};
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<TargetQuad> cells_;
    std::vector<AlignedCopy> copies_;
    bool clipped_ = false;
    Rect clip_;
    bool clipShowsNothing_ = false; // the clip leaves nothing of the target
    bool reportedDrawFailure_ = false;
    bool reportedUndrawable_ = false;
};

} // namespace engine
