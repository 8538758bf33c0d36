/*
 * Draws a draw list with SDL, into a window or an offscreen surface. draw() walks the list in
 * order and sends a quad one of three ways: aligned pictures become texture copies, other quads
 * are painted straight into the surface when there is one, and in a window they gather as
 * triangles in vertices_ and indices_. Those two hold a single batch of one texture, blend mode
 * and clip, so flushBatch() runs before anything that would change these or draw out of turn. key_
 * ties cached textures to this renderer.
 */
#include "engine/render/sdl/SdlRenderer.h"

#include "engine/files/TextureCache.h"
#include "engine/platform/Log.h"
#include "engine/render/QuadCells.h"
#include "engine/render/sdl/SdlLibrary.h"
#include "engine/render/sdl/SdlTextures.h"
#include "engine/render/sdl/TurnedPainter.h"
#include "engine/scene/DrawList.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

constexpr const char* kBeyondCells =
    "a quad sheared or magnified past what can be cut into cells is not drawn";

SDL_Color toSdlColor(Rgba8 c)
{
    return {c.r, c.g, c.b, c.a};
}

Size textureSize(SDL_Texture* texture)
{
    int width = 0, height = 0;
    sdl::loaded().QueryTexture(texture, nullptr, nullptr, &width, &height);
    return {float(width), float(height)};
}

} // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(SDL_Window* window)
{
    if (!sdl::functions())
        return nullptr; // reported
    SDL_Renderer* renderer = sdl::loaded().CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer)
        renderer = sdl::loaded().CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        log::error(std::string("cannot create a renderer for the window: ") + sdl::loaded().GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr));
}

std::unique_ptr<SdlRenderer> SdlRenderer::headless(int width, int height)
{
    if (!sdl::functions())
        return nullptr; // reported
    SDL_Surface* surface =
        sdl::loaded().CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? sdl::loaded().CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        log::error(std::string("cannot create an offscreen renderer: ") + sdl::loaded().GetError());
        sdl::loaded().FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface));
}

// Takes over both pointers, which the destructor frees. The key marks the renderer as software
// when there is a surface, which makes SdlTextures.cpp create streaming textures that
// paintTurned() can lock.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface), key_(std::make_shared<SdlRendererKey>(SdlRendererKey{
                                                  Texture::newCopyOwner(), renderer, surface != nullptr}))
{
}

SdlRenderer::~SdlRenderer()
{
    // Expire the key first: SDL frees this renderer's textures itself.
    const void* owner = key_->owner;
    // The owner pointer was read out above because key_ is null from here on. With the key
    // expired, releaseUpload() frees its record but skips DestroyTexture. The surface goes last
    // because the renderer draws into it.
    key_.reset();
    TextureCache::instance().forEachTexture([owner](Texture& texture) { texture.dropRendererCopy(owner); });
    sdl::loaded().DestroyRenderer(renderer_);
    sdl::loaded().FreeSurface(surface_);
}

Size SdlRenderer::targetSize() const
{
    int width = 0, height = 0;
    sdl::loaded().GetRendererOutputSize(renderer_, &width, &height);
    return {float(width), float(height)};
}

void SdlRenderer::draw(const DrawList& list)
{
    lastFrame_ = {};
    sdl::loaded().SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    sdl::loaded().RenderClear(renderer_);
    const Size target = targetSize();
    const TargetMapping mapping = TargetMapping::between(design_, target);

    // Consecutive triangles with the same picture and blend mode go to SDL in one call.
    SDL_Texture* batchTexture = nullptr;
    SDL_BlendMode batchMode = SDL_BLENDMODE_BLEND;
    // clip_ and SDL's own clip are cleared together, since the loop compares against clip_ to
    // decide whether SDL needs a new one.
    clip_.reset();
    sdl::loaded().RenderSetClipRect(renderer_, nullptr);
    // Quads before this index are skipped altogether. The callback learns opacity from
    // uploadedTexture(), so asking can already upload a picture, and that counts towards this
    // frame's uploads.
    const std::size_t first = firstShownQuad(
        list, design_, [&](Texture& picture) { return uploadedTexture(picture, key_).opaque; });
    for (std::size_t i = first; i < list.size(); ++i) {
        const ListQuad quad = list.at(i);
        if (offTheScreen(quad, design_))
            continue; // its picture is not even uploaded
        const TargetQuad pixels = toTarget(quad, mapping);
        if (!pixels.finite()) {
            reportUndrawable("a quad with a corner that is not a number is not drawn");
            continue;
        }
        Uploaded picture;
        if (Texture* texture = pictureOf(quad);
            texture && !(picture = uploadedTexture(*texture, key_)).texture)
            continue;
        SDL_Texture* texture = picture.texture;
        const std::optional<PixelRect> clip = clipOf(quad, mapping, target);
        if (clip && clip->empty())
            continue; // clipped to nothing (SDL would take an empty clip as none)
        // Batched triangles were meant for the old clip, so they must reach SDL before it changes.
        // An equal clip leaves the batch growing.
        if (clip != clip_) {
            if (!vertices_.empty())
                flushBatch(batchTexture, batchMode);
            setClip(clip);
        }
        const Rgba8 colour = colourOf(quad);
        SDL_BlendMode mode = blendOf(quad) == Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        // An opaque picture at full opacity hides what is under it: copied rather than blended, the
        // same pixels at a fraction of the cost in SDL's software renderer (a background is a whole
        // screen of them).
        if (mode == SDL_BLENDMODE_BLEND && picture.opaque && colour.a == 255)
            mode = SDL_BLENDMODE_NONE;
        ++lastFrame_.quads;
        // Pictures along the axes are copied; SDL's triangles pick texels up to one off.
        if (texture && isAligned(pixels)) {
            // The copies join SDL's queue right away, so earlier triangles go first or they would
            // land on top of this quad.
            if (!vertices_.empty())
                flushBatch(batchTexture, batchMode);
            drawAligned(pixels, texture, mode, toSdlColor(colour), target);
            continue;
        }
        // Offscreen, turned quads are painted by our own hand, smoothed as a GPU does; what SDL's
        // triangles could not be given is left out there too.
        if (surface_) {
            if (!fewEnoughCells(pixels, target, sdlCellSide(texture ? int(textureSize(texture).width) : 0))) {
                reportUndrawable(kBeyondCells);
                continue;
            }
            if (!vertices_.empty())
                flushBatch(batchTexture, batchMode);
            paintTurned(pixels, texture, colour, blendOf(quad));
            continue;
        }
        // RenderGeometry takes one texture and one blend mode per call, so a change of either
        // closes the batch. Turned quads with pictures A, A, B, A in one mode and clip make three
        // calls, as list order is kept.
        if (!vertices_.empty() && (texture != batchTexture || mode != batchMode))
            flushBatch(batchTexture, batchMode);
        batchTexture = texture;
        batchMode = mode;
        appendTriangles(pixels, toSdlColor(colour), texture ? int(textureSize(texture).width) : 0, target);
    }
    if (!vertices_.empty())
        flushBatch(batchTexture, batchMode);
    sdl::loaded().RenderSetClipRect(renderer_, nullptr);
    lastFrame_.uploads = takeUploadCount(key_);
}

const void* SdlRenderer::copyOwner() const
{
    return key_->owner;
}

void SdlRenderer::setClip(const std::optional<PixelRect>& clip)
{
    clip_ = clip;
    if (!clip) {
        sdl::loaded().RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect pixels{clip->x, clip->y, clip->width, clip->height};
    sdl::loaded().RenderSetClipRect(renderer_, &pixels);
}

void SdlRenderer::appendTriangles(const TargetQuad& quad, SDL_Color color, int texelsWide, Size target)
{
    cells_.clear();
    if (!cutIntoCells(quad, target, sdlCellSide(texelsWide), cells_))
        reportUndrawable(kBeyondCells);
    for (const TargetQuad& cell : cells_) {
        // Indices count from the start of vertices_, which may already hold earlier quads. With 4
        // vertices there, this cell's two triangles are 4, 5, 6 and 4, 6, 7, sharing the diagonal
        // between corners 0 and 2.
        const int first = int(vertices_.size());
        for (int k = 0; k < 4; ++k) {
            // SDL refuses coordinates past the picture's edges, even by float noise.
            const Vec2 p = cell.corners[k], uv = cell.uv[k];
            vertices_.push_back(
                {{p.x, p.y}, color, {std::clamp(uv.x, 0.0f, 1.0f), std::clamp(uv.y, 0.0f, 1.0f)}});
        }
        for (int corner : {0, 1, 2, 0, 2, 3})
            indices_.push_back(first + corner);
    }
}

void SdlRenderer::drawAligned(const TargetQuad& quad, SDL_Texture* texture, SDL_BlendMode mode,
                              SDL_Color color, Size target)
{
    copies_.clear();
    alignedCopies(quad, target, textureSize(texture), copies_);
    if (copies_.empty())
        return;
    // Colour and opacity are set on the texture itself, which later draws share, so they are put
    // back to 255 after the copies. The blend mode is not, because flushBatch() and this method
    // set it before each use.
    sdl::loaded().SetTextureBlendMode(texture, mode);
    sdl::loaded().SetTextureColorMod(texture, color.r, color.g, color.b);
    sdl::loaded().SetTextureAlphaMod(texture, color.a);
    for (const AlignedCopy& copy : copies_) {
        const SDL_Rect source{copy.source.x, copy.source.y, copy.source.width, copy.source.height};
        const SDL_FRect dest{copy.dest.minX(), copy.dest.minY(), copy.dest.size.width, copy.dest.size.height};
        // Unturned, unmirrored copies take the plain call. Otherwise 3 quarter turns become 270
        // degrees clockwise, and the null centre makes SDL turn about the middle of dest, the
        // point alignedCopies() laid the rectangle around.
        const int failed =
            copy.quarterTurns == 0 && !copy.mirrored
                ? sdl::loaded().RenderCopyF(renderer_, texture, &source, &dest)
                : sdl::loaded().RenderCopyExF(renderer_, texture, &source, &dest, 90.0 * copy.quarterTurns,
                                              nullptr, copy.mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        if (failed != 0)
            reportDrawFailure();
        ++lastFrame_.drawCalls;
    }
    // Batched triangles carry their colour on the vertices.
    sdl::loaded().SetTextureColorMod(texture, 255, 255, 255);
    sdl::loaded().SetTextureAlphaMod(texture, 255);
}

// Works on the surface's memory directly, so it needs a headless renderer: surface_ is read
// without a check, and draw() comes here only when it is set.
void SdlRenderer::paintTurned(const TargetQuad& quad, SDL_Texture* texture, Rgba8 colour, Blend blend)
{
    // What SDL was given so far lands first.
    if (sdl::loaded().RenderFlush(renderer_) != 0)
        reportDrawFailure();
    PaintPicture picture;
    if (texture) {
        // A software renderer's texture is plain memory: locked, it is the picture itself.
        void* pixels = nullptr;
        int pitch = 0;
        // Locking needs a streaming texture, which decodeIntoSdlTexture() makes for headless
        // renderers. A failed lock drops the quad; a quad without a picture leaves `picture` at
        // its defaults.
        if (sdl::loaded().LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
            reportDrawFailure();
            return;
        }
        const Size size = textureSize(texture);
        picture = {static_cast<const std::uint8_t*>(pixels), int(size.width), int(size.height),
                   std::size_t(pitch)};
    }
    // The painter works outside SDL's clipping, so it gets clip_ itself, or the whole surface when
    // there is none.
    const PixelRect whole{0, 0, surface_->w, surface_->h};
    paintQuad({static_cast<std::uint8_t*>(surface_->pixels), surface_->w, surface_->h,
               std::size_t(surface_->pitch), clip_.value_or(whole)},
              quad, picture, colour, blend);
    if (texture)
        sdl::loaded().UnlockTexture(texture);
    ++lastFrame_.drawCalls;
}

void SdlRenderer::reportDrawFailure()
{
    if (reportedDrawFailure_)
        return; // once: it would repeat every frame
    reportedDrawFailure_ = true;
    log::error(std::string("cannot draw: ") + sdl::loaded().GetError());
}

// One flag serves both reasons, so a quad with a corner that is not a number silences a later
// report about cells, and the other way round.
void SdlRenderer::reportUndrawable(const char* why)
{
    if (!reportedUndrawable_)
        log::error(std::string("cannot draw: ") + why);
    reportedUndrawable_ = true;
}

// Callers check that vertices_ is not empty. The batch is cleared even when SDL refuses it, so a
// failed batch is lost rather than repeated with the next one.
void SdlRenderer::flushBatch(SDL_Texture* texture, SDL_BlendMode mode)
{
    if (texture)
        sdl::loaded().SetTextureBlendMode(texture, mode);
    else
        sdl::loaded().SetRenderDrawBlendMode(renderer_, mode);
    if (sdl::loaded().RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()),
                                     indices_.data(), int(indices_.size())) != 0)
        reportDrawFailure();
    ++lastFrame_.drawCalls;
    vertices_.clear();
    indices_.clear();
}

void SdlRenderer::finish()
{
    if (sdl::loaded().RenderFlush(renderer_) != 0)
        reportDrawFailure();
}

void SdlRenderer::present()
{
    if (!surface_)
        sdl::loaded().RenderPresent(renderer_);
}

RgbaImage SdlRenderer::readFrame() const
{
    const Size target = targetSize();
    RgbaImage image;
    image.width = int(target.width);
    image.height = int(target.height);
    // Four bytes a pixel with no padding between rows: 640 by 960 takes 2,457,600 bytes. The cast
    // comes first so that the product is not computed in int. An empty target is treated as a
    // failed read and gives an empty image.
    image.pixels.resize(std::size_t(image.width) * image.height * 4);
    if (image.pixels.empty() || sdl::loaded().RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                                               image.pixels.data(), image.width * 4) != 0) {
        log::error(std::string("cannot read the frame back: ") + sdl::loaded().GetError());
        return {};
    }
    return image;
}

bool SdlRenderer::writePng(const std::filesystem::path& path) const
{
    if (surface_) {
        // Written from the target itself once SDL has drawn all it was given: no second frame held.
        if (sdl::loaded().RenderFlush(renderer_) != 0) {
            log::error(std::string("cannot finish drawing the frame: ") + sdl::loaded().GetError());
            return false;
        }
        return writePngFile(path,
                            {surface_->w, surface_->h, static_cast<const std::uint8_t*>(surface_->pixels),
                             std::size_t(surface_->pitch)});
    }
    // A window has no surface to read from, so its frame is copied out first; an empty one means
    // readFrame() has already logged the failure.
    const RgbaImage frame = readFrame();
    return !frame.empty() && writePngFile(path, frame.rows());
}

} // namespace engine
