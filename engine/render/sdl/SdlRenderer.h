#pragma once
// The draw list drawn by SDL's renderer: into a window (the desktop's, where SDL has a GPU path,
// else its software fallback) or, headless, into an offscreen surface through SDL's software
// renderer (no display needed: screenshots, tests, benchmarks).
//
// SDL's software renderer draws textured triangles wrong once they are large (see QuadCells.h)
// and picks texels up to one off in them, while its copies of a picture's part are exact: quads
// along the target's axes are drawn as copies (AlignedCopies.h); the others are painted by our
// own hand offscreen (TurnedPainter.h), and in a window drawn as triangles in cells small enough.
// Pictures are uploaded on first use (SdlTextures.h).

#include "engine/render/QuadReading.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/AlignedCopies.h"

#include <SDL.h>

#include <memory>
#include <vector>

namespace engine {

struct SdlRendererKey;

class SdlRenderer final : public Renderer {
public:
    // The window's renderer, without vsync: the host paces the frames. nullptr (reported) on failure.
    static std::unique_ptr<SdlRenderer> forWindow(SDL_Window* window);
    // An offscreen target of the given size in pixels. nullptr (reported) on failure.
    static std::unique_ptr<SdlRenderer> headless(int width = 640, int height = 960);
    ~SdlRenderer() override;

    // For a window: its drawable size, which follows resizes.
    Size targetSize() const override;
    void draw(const DrawList& list) override;
    // Shows the drawn frame in the window; nothing headless.
    void present() override;
    void finish() override;
    // Before present() for a window.
    RgbaImage readFrame() const override;
    bool writePng(const std::filesystem::path& path) const override;

private:
    const void* copyOwner() const override;
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    // The quad's cells that reach the target, as triangles small enough for SDL to draw right.
    void appendTriangles(const TargetQuad& quad, SDL_Color color, int texelsWide, Size target);
    // A quad along the target's axes, as copies of the part on the target.
    void drawAligned(const TargetQuad& quad, SDL_Texture* texture, SDL_BlendMode mode, SDL_Color color,
                     Size target);
    // A turned quad painted straight into the headless target (TurnedPainter.h).
    void paintTurned(const TargetQuad& quad, SDL_Texture* texture, Rgba8 colour, Blend blend);
    void flushBatch(SDL_Texture* texture, SDL_BlendMode mode);
    // The clip of the quads that follow.
    void setClip(const std::optional<PixelRect>& clip);
    // One line each, however often it happens: it would repeat every frame.
    void reportDrawFailure();
    void reportUndrawable(const char* why);

    SDL_Renderer* renderer_;
    SDL_Surface* surface_; // the headless target, else nullptr
    std::shared_ptr<SdlRendererKey> key_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<TargetQuad> cells_;
    std::vector<AlignedCopy> copies_;
    std::optional<PixelRect> clip_;
    bool reportedDrawFailure_ = false;
    bool reportedUndrawable_ = false;
};

} // namespace engine
