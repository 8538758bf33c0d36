#include "engine/render/gles/GlesRenderer.h"

#include "engine/files/TextureCache.h"
#include "engine/platform/Log.h"
#include "engine/render/QuadCells.h"
#include "engine/render/gles/GlesLibrary.h"
#include "engine/scene/DrawList.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace engine {

struct GlesContextKey {
    const void* owner = nullptr;        // its uploads' owner on each texture (Texture::newCopyOwner)
    const GlContext* context = nullptr; // the renderer's own context, if it has one
    int uploads = 0;                    // since the last frame
};

namespace {

using gles::gl;

// Sixteen-bit indices, as ES 2.0 has them: a draw call takes at most this many quads.
constexpr int kMostQuadsACall = 65536 / 4;

constexpr GLuint kPosition = 0, kPictureCoordinate = 1, kColour = 2, kUnit = 3;

const char* const kVertexShader = R"(
attribute vec2 position;
attribute vec2 pictureCoordinate;
attribute vec4 colour;
attribute float unit;
varying vec2 v_picture;
varying vec4 v_colour;
varying float v_unit;
void main() {
    v_picture = pictureCoordinate;
    v_colour = colour;
    v_unit = unit;
    gl_Position = vec4(position, 0.0, 1.0);
}
)";

// High precision where the GPU has it: a picture 1,920 texels tall needs more than medium's ten
// bits to land each texel where it belongs.
#define DAYLOOP_FRAGMENT_PRECISION                                                                           \
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"                                                                    \
    "precision highp float;\n"                                                                               \
    "#else\n"                                                                                                \
    "precision mediump float;\n"                                                                             \
    "#endif\n"

// One picture: what most draw calls need.
const char* const kOnePictureShader = DAYLOOP_FRAGMENT_PRECISION R"(
uniform sampler2D pictures[1];
varying vec2 v_picture;
varying vec4 v_colour;
void main() {
    gl_FragColor = texture2D(pictures[0], v_picture) * v_colour;
}
)";

// Up to eight. A sampler is picked by a constant index only, as GLSL ES 1.00 asks; a quad's
// corners all name the same unit, so the choice never splits a quad.
const char* const kPicturesShader = DAYLOOP_FRAGMENT_PRECISION R"(
uniform sampler2D pictures[8];
varying vec2 v_picture;
varying vec4 v_colour;
varying float v_unit;
vec4 picture() {
    if (v_unit < 3.5) {
        if (v_unit < 1.5)
            return v_unit < 0.5 ? texture2D(pictures[0], v_picture) : texture2D(pictures[1], v_picture);
        return v_unit < 2.5 ? texture2D(pictures[2], v_picture) : texture2D(pictures[3], v_picture);
    }
    if (v_unit < 5.5)
        return v_unit < 4.5 ? texture2D(pictures[4], v_picture) : texture2D(pictures[5], v_picture);
    return v_unit < 6.5 ? texture2D(pictures[6], v_picture) : texture2D(pictures[7], v_picture);
}
void main() {
    gl_FragColor = picture() * v_colour;
}
)";

GLuint compile(GLenum kind, const char* source)
{
    const GLuint shader = gl().CreateShader(kind);
    gl().ShaderSource(shader, 1, &source, nullptr);
    gl().CompileShader(shader);
    GLint compiled = GL_FALSE;
    gl().GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return shader;
    char why[512] = "";
    gl().GetShaderInfoLog(shader, sizeof why, nullptr, why);
    log::error(std::string("cannot draw with OpenGL ES: a shader does not compile: ") + why);
    gl().DeleteShader(shader);
    return 0;
}

// A program of the vertex shader and `fragment`, its attributes where the vertex buffer has them;
// 0 (reported) when it cannot be made.
GLuint linkProgram(const char* fragment)
{
    const GLuint vertexShader = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragmentShader = compile(GL_FRAGMENT_SHADER, fragment);
    GLuint program = 0;
    if (vertexShader && fragmentShader) {
        program = gl().CreateProgram();
        gl().AttachShader(program, vertexShader);
        gl().AttachShader(program, fragmentShader);
        gl().BindAttribLocation(program, kPosition, "position");
        gl().BindAttribLocation(program, kPictureCoordinate, "pictureCoordinate");
        gl().BindAttribLocation(program, kColour, "colour");
        gl().BindAttribLocation(program, kUnit, "unit");
        gl().LinkProgram(program);
        GLint linked = GL_FALSE;
        gl().GetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            char why[512] = "";
            gl().GetProgramInfoLog(program, sizeof why, nullptr, why);
            log::error(std::string("cannot draw with OpenGL ES: the program does not link: ") + why);
            gl().DeleteProgram(program);
            program = 0;
        }
    }
    // Kept by the program.
    gl().DeleteShader(vertexShader);
    gl().DeleteShader(fragmentShader);
    if (program) {
        // Sampler i reads texture unit i, for good.
        static constexpr GLint kUnits[8] = {0, 1, 2, 3, 4, 5, 6, 7};
        gl().UseProgram(program);
        const GLint pictures = gl().GetUniformLocation(program, "pictures");
        gl().Uniform1iv(pictures, fragment == kOnePictureShader ? 1 : 8, kUnits);
    }
    return program;
}

struct Upload {
    std::weak_ptr<GlesContextKey> key;
    GLuint name = 0; // 0: the upload failed, not tried again in this context
    bool opaque = false;
};

void releaseUpload(void* copy)
{
    auto* upload = static_cast<Upload*>(copy);
    // A texture of a lost context went with it.
    if (const auto key = upload->key.lock(); key && upload->name) {
        if (key->context)
            key->context->makeCurrent();
        gl().DeleteTextures(1, &upload->name);
    }
    delete upload;
}

// Pixels of the quad's box on the target, at most.
float coveredArea(const TargetQuad& quad)
{
    float left = quad.corners[0].x, right = left, top = quad.corners[0].y, bottom = top;
    for (const Vec2& p : quad.corners) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    return (right - left) * (bottom - top);
}

void setBlend(Blend blend)
{
    if (blend == Blend::Additive)
        gl().BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        gl().BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace

std::unique_ptr<GlesRenderer> GlesRenderer::create(Size target, std::unique_ptr<GlContext> context)
{
    if (!gles::functions())
        return nullptr; // reported
    return std::unique_ptr<GlesRenderer>(new GlesRenderer(target, std::move(context)));
}

GlesRenderer::GlesRenderer(Size target, std::unique_ptr<GlContext> context)
    : context_(std::move(context)), target_(target),
      key_(std::make_shared<GlesContextKey>(GlesContextKey{Texture::newCopyOwner(), context_.get()}))
{
}

void GlesRenderer::useContext() const
{
    if (context_)
        context_->makeCurrent();
}

GlesRenderer::~GlesRenderer()
{
    useContext();
    // The pictures' textures first, while the key still says the context lives.
    const void* owner = key_->owner;
    TextureCache::instance().forEachTexture([owner](Texture& texture) { texture.dropRendererCopy(owner); });
    if (made_) {
        gl().DeleteProgram(onePicture_);
        gl().DeleteProgram(pictures_);
        gl().DeleteBuffers(1, &vertexBuffer_);
        gl().DeleteBuffers(1, &indexBuffer_);
        gl().DeleteTextures(1, &white_);
    }
    key_.reset();
}

void GlesRenderer::contextLost()
{
    forgetContext();
}

void GlesRenderer::forgetContext()
{
    // The old key expires with its last owner: nothing of the old context is touched again.
    const void* owner = key_->owner;
    key_ = std::make_shared<GlesContextKey>(GlesContextKey{Texture::newCopyOwner(), context_.get()});
    TextureCache::instance().forEachTexture([owner](Texture& texture) { texture.dropRendererCopy(owner); });
    made_ = broken_ = false;
    onePicture_ = pictures_ = vertexBuffer_ = indexBuffer_ = white_ = 0;
    vertexBytes_ = 0;
    indexedQuads_ = 0;
}

bool GlesRenderer::ready()
{
    if (made_)
        return true;
    if (broken_)
        return false;
    broken_ = true; // until it is all made
    onePicture_ = linkProgram(kOnePictureShader);
    pictures_ = linkProgram(kPicturesShader);
    if (!onePicture_ || !pictures_) {
        gl().DeleteProgram(onePicture_);
        gl().DeleteProgram(pictures_);
        onePicture_ = pictures_ = 0;
        return false;
    }
    GLint units = 0;
    gl().GetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    units_ = std::clamp(int(units), 1, kMostUnits);
    gl().GenBuffers(1, &vertexBuffer_);
    gl().GenBuffers(1, &indexBuffer_);
    // Plain quads are drawn with a white picture, so that the same programs draw everything.
    gl().GenTextures(1, &white_);
    gl().BindTexture(GL_TEXTURE_2D, white_);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    gl().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl().GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSide_);
    made_ = true;
    broken_ = false;
    return true;
}

GLuint GlesRenderer::pictureTexture(Texture& picture, bool* opaque)
{
    if (auto* upload = static_cast<Upload*>(picture.rendererCopy(key_->owner))) {
        if (opaque)
            *opaque = upload->opaque;
        return upload->name;
    }
    auto* upload = new Upload{key_};
    picture.keepRendererCopy(key_->owner, upload, releaseUpload);
    ++key_->uploads;
    if (!picture.decodable())
        return 0; // refused, and reported, before anything was made for it
    if (picture.width() > maxTextureSide_ || picture.height() > maxTextureSide_) {
        log::error("texture " + picture.name() + ": " + std::to_string(picture.width()) + "x" +
                   std::to_string(picture.height()) + " pixels is more than this GPU's " +
                   std::to_string(maxTextureSide_) + " a side; not drawn");
        return 0;
    }
    const std::vector<std::uint8_t>& pixels = picture.pixels();
    if (pixels.empty())
        return 0; // the cache has reported the undecodable file
    gl().GenTextures(1, &upload->name);
    gl().BindTexture(GL_TEXTURE_2D, upload->name);
    gl().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.width(), picture.height(), 0, GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels.data());
    // No mipmaps, edges clamped: what ES 2.0 allows for pictures of any size.
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (const GLenum error = gl().GetError(); error != GL_NO_ERROR) {
        log::error("texture " + picture.name() + ": cannot upload picture: GL error " +
                   std::to_string(error));
        gl().DeleteTextures(1, &upload->name);
        upload->name = 0;
        return 0;
    }
    upload->opaque = everyPixelOpaque(
        {picture.width(), picture.height(), pixels.data(), std::size_t(picture.width()) * 4});
    picture.releasePixels(); // GL has its own copy now
    if (opaque)
        *opaque = upload->opaque;
    return upload->name;
}

void GlesRenderer::addQuad(const TargetQuad& quad, Rgba8 colour, std::uint8_t unit)
{
    auto clipSpace = [&](Vec2 p) { return Vec2{p.x * 2 / target_.width - 1, 1 - p.y * 2 / target_.height}; };
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = clipSpace(quad.corners[i]);
        vertices_.push_back({p.x, p.y, quad.uv[i].x, quad.uv[i].y, colour, unit, {}});
    }
}

GlesRenderer::Batch& GlesRenderer::batchFor(GLuint texture, Blend blend, const std::optional<PixelRect>& clip,
                                            int quads, bool large, std::uint8_t& unit)
{
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        if (last.blend == blend && last.clip == clip && last.quads + quads <= kMostQuadsACall) {
            for (int i = 0; i < last.units; ++i)
                if (last.textures[i] == texture) {
                    unit = std::uint8_t(i);
                    return last;
                }
            // Large quads keep to draw calls of their own picture (the faster program for most
            // pixels); small ones share one of up to eight pictures.
            if (!large && !last.large && last.units < units_) {
                unit = std::uint8_t(last.units);
                last.textures[last.units++] = texture;
                return last;
            }
        }
    }
    unit = 0;
    batches_.push_back(Batch{{texture}, 1, large, blend, clip, int(vertices_.size() / 4), 0});
    return batches_.back();
}

void GlesRenderer::draw(const DrawList& list)
{
    lastFrame_ = {};
    useContext();
    if (!ready())
        return;
    gl().Viewport(0, 0, GLsizei(target_.width), GLsizei(target_.height));
    gl().Disable(GL_SCISSOR_TEST);
    gl().ClearColor(0, 0, 0, 1);
    gl().Clear(GL_COLOR_BUFFER_BIT);

    const TargetMapping mapping = TargetMapping::between(design_, target_);
    vertices_.clear();
    batches_.clear();
    const std::size_t first = firstShownQuad(list, design_, [&](Texture& picture) {
        bool opaque = false;
        return pictureTexture(picture, &opaque) && opaque;
    });
    for (std::size_t i = first; i < list.size(); ++i) {
        const ListQuad quad = list.at(i);
        if (offTheScreen(quad, design_))
            continue; // its picture is not even uploaded
        TargetQuad pixels = toTarget(quad, mapping);
        if (!pixels.finite()) {
            reportUndrawable("a quad with a corner that is not a number is not drawn");
            continue;
        }
        GLuint texture = white_;
        if (Texture* picture = pictureOf(quad); picture && !(texture = pictureTexture(*picture)))
            continue;
        const std::optional<PixelRect> clip = clipOf(quad, mapping, target_);
        if (clip && clip->empty())
            continue;
        const Blend blend = blendOf(quad);
        const Rgba8 colour = colourOf(quad);
        if (isAligned(pixels))
            pixels = snappedToPixels(pixels);
        // Cells as large as the band: only their corners need to stay within reach.
        cells_.clear();
        if (!reachesPastGuardBand(pixels, target_)) {
            cells_.push_back(pixels);
        } else if (!cutIntoCells(pixels, target_, 2 * std::max(target_.width, target_.height), cells_)) {
            reportUndrawable("a quad sheared or magnified past what can be cut into cells is not drawn");
            continue;
        }
        if (cells_.empty())
            continue;
        // A quad of more than a sixteenth of the target counts as large.
        const bool large = cells_.size() > 1 || coveredArea(pixels) * 16 > target_.width * target_.height;
        std::uint8_t unit = 0;
        Batch& batch = batchFor(texture, blend, clip, int(cells_.size()), large, unit);
        for (const TargetQuad& cell : cells_)
            addQuad(cell, colour, unit);
        batch.quads += int(cells_.size());
        ++lastFrame_.quads;
    }
    drawBatches();
    // Drawn now, not queued up: a host that shows no frame (a headless run) would pile them up.
    gl().Flush();
    lastFrame_.uploads = key_->uploads;
    key_->uploads = 0;
}

void GlesRenderer::drawBatches()
{
    if (batches_.empty())
        return;
    gl().Enable(GL_BLEND);

    // One vertex buffer for the frame, made anew (a driver need not wait for the last frame's).
    const std::size_t bytes = vertices_.size() * sizeof(Vertex);
    gl().BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    vertexBytes_ = std::max(vertexBytes_, bytes);
    gl().BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexBytes_), nullptr, GL_STREAM_DRAW);
    gl().BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());

    // Every quad's two triangles, the same for every batch: made once, grown when a batch is longer.
    gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    int longest = 0;
    for (const Batch& batch : batches_)
        longest = std::max(longest, batch.quads);
    if (longest > indexedQuads_) {
        indexedQuads_ = std::min(kMostQuadsACall, std::max(longest, std::max(256, indexedQuads_ * 2)));
        static constexpr int kTriangles[6] = {0, 1, 2, 0, 2, 3};
        std::vector<GLushort> indices(std::size_t(indexedQuads_) * 6);
        for (int q = 0; q < indexedQuads_; ++q)
            for (int k = 0; k < 6; ++k)
                indices[std::size_t(q) * 6 + std::size_t(k)] = GLushort(q * 4 + kTriangles[k]);
        gl().BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)),
                        indices.data(), GL_STATIC_DRAW);
    }
    gl().EnableVertexAttribArray(kPosition);
    gl().EnableVertexAttribArray(kPictureCoordinate);
    gl().EnableVertexAttribArray(kColour);

    gl().EnableVertexAttribArray(kUnit);

    std::optional<Blend> blend;
    std::optional<PixelRect> clip;
    GLuint bound[kMostUnits] = {};
    GLuint program = 0;
    for (const Batch& batch : batches_) {
        if (const GLuint wanted = batch.units == 1 ? onePicture_ : pictures_; wanted != program)
            gl().UseProgram(program = wanted);
        if (batch.blend != blend)
            setBlend(*(blend = batch.blend));
        if (batch.clip != clip) {
            if (!batch.clip) {
                gl().Disable(GL_SCISSOR_TEST);
            } else {
                gl().Enable(GL_SCISSOR_TEST);
                const PixelRect& r = *batch.clip;
                gl().Scissor(r.x, GLint(target_.height) - r.y - r.height, r.width,
                             r.height); // GL counts from the bottom
            }
            clip = batch.clip;
        }
        for (int i = 0; i < batch.units; ++i)
            if (bound[i] != batch.textures[i]) {
                gl().ActiveTexture(GLenum(GL_TEXTURE0 + i));
                gl().BindTexture(GL_TEXTURE_2D, bound[i] = batch.textures[i]);
            }
        // ES 2.0 has no base vertex: the attributes start at the batch's first corner instead.
        // Offsets into the buffer, made as whole numbers (no arithmetic on a null pointer).
        const std::size_t base = std::size_t(batch.firstQuad) * 4 * sizeof(Vertex);
        auto at = [base](std::size_t member) { return reinterpret_cast<const void*>(base + member); };
        gl().VertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, x)));
        gl().VertexAttribPointer(kPictureCoordinate, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                 at(offsetof(Vertex, u)));
        gl().VertexAttribPointer(kColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                 at(offsetof(Vertex, colour)));
        gl().VertexAttribPointer(kUnit, 1, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, unit)));
        gl().DrawElements(GL_TRIANGLES, batch.quads * 6, GL_UNSIGNED_SHORT, nullptr);
        ++lastFrame_.drawCalls;
    }
    gl().Disable(GL_SCISSOR_TEST);
}

void GlesRenderer::reportUndrawable(const char* why)
{
    if (!reportedUndrawable_)
        log::error(std::string("cannot draw: ") + why);
    reportedUndrawable_ = true;
}

const void* GlesRenderer::copyOwner() const
{
    return key_->owner;
}

void GlesRenderer::finish()
{
    if (!made_)
        return;
    useContext();
    gl().Finish();
}

RgbaImage GlesRenderer::readFrame() const
{
    RgbaImage image;
    image.width = int(target_.width);
    image.height = int(target_.height);
    const std::size_t row = std::size_t(image.width) * 4;
    image.pixels.resize(row * std::size_t(image.height));
    if (image.pixels.empty() || !made_) {
        log::error("cannot read the frame back: nothing was drawn with OpenGL ES");
        return {};
    }
    useContext();
    gl().PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl().ReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    if (const GLenum error = gl().GetError(); error != GL_NO_ERROR) {
        log::error("cannot read the frame back: GL error " + std::to_string(error));
        return {};
    }
    // GL's rows run from the bottom.
    std::vector<std::uint8_t> swap(row);
    for (int y = 0; y < image.height / 2; ++y) {
        std::uint8_t* top = image.pixels.data() + row * std::size_t(y);
        std::uint8_t* bottom = image.pixels.data() + row * std::size_t(image.height - 1 - y);
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    return image;
}

} // namespace engine
