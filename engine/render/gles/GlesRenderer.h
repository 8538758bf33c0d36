#pragma once
// The draw list drawn with OpenGL ES 2.0 (GLSL ES 1.00), the graphics API of every Android device
// and, as WebGL 1, of every browser. It draws into the framebuffer of the GL context current on
// its thread: a phone's view, a browser's canvas, an offscreen surface (egl/HeadlessGlContext.h).
// Making that context is the host's job, and so is showing what was drawn.
//
// Quads go out in list order; consecutive quads with the same blend mode and clip go out in one
// draw call, from one vertex buffer filled once a frame (a steady frame allocates nothing), as
// long as they show at most eight pictures between them: each has a texture unit of its own, and
// every corner says which (ES 2.0 and WebGL 1 have at least eight). Each picture is uploaded once
// per GL context, at the size the texture cache loaded it.
//
// A lost context: Android destroys the GL context when the app goes to the background (and
// sometimes on rotation). contextLost() then forgets every GL object without touching it; the next
// draw makes them again in the context current by then, and uploads each picture anew as it is
// drawn. No texture keeps a name from the old context.

#include "engine/render/QuadReading.h"
#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>

#include <memory>
#include <vector>

namespace engine {

// A context the renderer was made with and keeps alive until it is gone (one made for it alone).
// With several such contexts on one thread, the renderer makes its own current before it works.
class GlContext {
public:
    virtual ~GlContext() = default;
    virtual bool makeCurrent() const = 0;
};

struct GlesContextKey;

class GlesRenderer final : public Renderer {
public:
    // A renderer for the context current now, whose framebuffer is `target` pixels; `context`, if
    // given, lives as long as the renderer. nullptr (reported) when GL cannot be loaded.
    static std::unique_ptr<GlesRenderer> create(Size target, std::unique_ptr<GlContext> context = nullptr);
    // Deletes its GL objects in the context current now (unless that context was lost).
    ~GlesRenderer() override;

    Size targetSize() const override { return target_; }
    // The surface's new size in pixels.
    void setTargetSize(Size target) { target_ = target; }
    // The context is gone: see the top of this file.
    void contextLost();

    void draw(const DrawList& list) override;
    void finish() override;
    RgbaImage readFrame() const override;

private:
    const void* copyOwner() const override;
    explicit GlesRenderer(Size target, std::unique_ptr<GlContext> context);

    static constexpr int kMostUnits = 8;
    struct Batch {
        GLuint textures[kMostUnits];
        int units;
        bool large; // holds a large quad: one picture only
        Blend blend;
        std::optional<PixelRect> clip;
        int firstQuad, quads;
    };
    // One corner as the vertex shader takes it.
    struct Vertex {
        float x, y; // clip space
        float u, v;
        Rgba8 colour;
        std::uint8_t unit, unused[3]; // the texture unit of its picture
    };

    // The program, buffers and white picture of the current context; false (reported once) when
    // they cannot be made.
    bool ready();
    // The picture's texture in this context, uploaded now if it has none; 0 when it cannot be.
    GLuint pictureTexture(Texture& picture, bool* opaque = nullptr);
    void addQuad(const TargetQuad& quad, Rgba8 colour, std::uint8_t unit);
    // The batch the next quad goes into, and the unit of its texture there.
    Batch& batchFor(GLuint texture, Blend blend, const std::optional<PixelRect>& clip, int quads, bool large,
                    std::uint8_t& unit);
    void drawBatches();
    void forgetContext();
    // One line, however often it happens: it would repeat every frame.
    void reportUndrawable(const char* why);
    // Makes the renderer's own context current, if it has one (the host keeps its own current).
    void useContext() const;

    // Declared first so that it goes last, after the GL objects made in it.
    std::unique_ptr<GlContext> context_;
    Size target_;
    std::shared_ptr<GlesContextKey> key_;
    bool made_ = false, broken_ = false;
    GLuint onePicture_ = 0, pictures_ = 0; // programs for one picture and for up to eight
    GLuint vertexBuffer_ = 0, indexBuffer_ = 0, white_ = 0;
    std::size_t vertexBytes_ = 0; // room in the vertex buffer
    int indexedQuads_ = 0;        // quads the index buffer has indices for
    int maxTextureSide_ = 0;
    int units_ = 1; // texture units a draw call uses
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<TargetQuad> cells_;
    bool reportedUndrawable_ = false;
};

} // namespace engine
