#include "engine/render/Renderer.h"

#include "engine/files/TextureCache.h"
#include "engine/platform/Log.h"
#include "engine/render/AlignedCopies.h"
#include "engine/render/QuadCells.h"
#include "engine/render/SdlLibrary.h"
#include "engine/render/TextureUpload.h"
#include "engine/scene/DrawList.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

Uint8 toByte(float channel)
{
    return Uint8(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color toSdlColor(const Color4& c)
{
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

// Edges along the axes, the picture's bottom edge level.
bool upright(const DrawQuad& quad)
{
    return std::abs(quad.corners[1].y - quad.corners[0].y) < 0.01f &&
           std::abs(quad.corners[3].x - quad.corners[0].x) < 0.01f;
}

// A quad that fills the whole design area at full opacity, drawn as it is (not added, not clipped).
bool fillsTheScreen(const DrawQuad& quad, Size design)
{
    if (!quad.texture || quad.additive || quad.clipped || toByte(quad.color.a) != 255 || !upright(quad))
        return false;
    const float left = std::min(quad.corners[0].x, quad.corners[1].x);
    const float right = std::max(quad.corners[0].x, quad.corners[1].x);
    const float bottom = std::min(quad.corners[0].y, quad.corners[3].y);
    const float top = std::max(quad.corners[0].y, quad.corners[3].y);
    return left <= 0 && bottom <= 0 && right >= design.width && top >= design.height;
}

// Wholly off the design area (with a point to spare): it would draw nothing.
bool offTheScreen(const DrawQuad& quad, Size design)
{
    float left = quad.corners[0].x, right = left, bottom = quad.corners[0].y, top = bottom;
    for (const Vec2& corner : quad.corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        bottom = std::min(bottom, corner.y);
        top = std::max(top, corner.y);
    }
    return right < -1 || top < -1 || left > design.width + 1 || bottom > design.height + 1;
}

Size textureSize(SDL_Texture* texture)
{
    int width = 0, height = 0;
    sdl::loaded().QueryTexture(texture, nullptr, nullptr, &width, &height);
    return {float(width), float(height)};
}

} // namespace

std::unique_ptr<Renderer> Renderer::forWindow(SDL_Window* window)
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
    return std::unique_ptr<Renderer>(new Renderer(renderer, nullptr));
}

std::unique_ptr<Renderer> Renderer::headless(int width, int height)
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
    return std::unique_ptr<Renderer>(new Renderer(renderer, surface));
}

Renderer::Renderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface),
      token_(std::make_shared<RendererToken>(RendererToken{renderer, surface != nullptr}))
{
}

Renderer::~Renderer()
{
    // Expire the token first: SDL frees this renderer's textures itself.
    token_.reset();
    sdl::loaded().DestroyRenderer(renderer_);
    sdl::loaded().FreeSurface(surface_);
}

Size Renderer::targetSize() const
{
    int width = 0, height = 0;
    sdl::loaded().GetRendererOutputSize(renderer_, &width, &height);
    return {float(width), float(height)};
}

void Renderer::draw(const DrawList& list)
{
    sdl::loaded().SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    sdl::loaded().RenderClear(renderer_);
    const Size target = targetSize();
    const TargetMapping mapping = TargetMapping::between(design_, target);

    // Consecutive triangles with the same picture and blend mode go to SDL in one call.
    SDL_Texture* batchTexture = nullptr;
    SDL_BlendMode batchMode = SDL_BLENDMODE_BLEND;
    clipped_ = false;
    sdl::loaded().RenderSetClipRect(renderer_, nullptr);
    // An opaque picture that fills the screen hides all that comes before it (a later part of an
    // activity laid over the earlier ones): those are neither drawn nor uploaded.
    const auto& quads = list.quads();
    std::size_t first = quads.size();
    while (first > 0 && !(fillsTheScreen(quads[first - 1], design_) &&
                          uploadedTexture(*quads[first - 1].texture, token_).opaque))
        --first;
    first = first > 0 ? first - 1 : 0;
    for (std::size_t i = first; i < quads.size(); ++i) {
        const DrawQuad& quad = quads[i];
        if (offTheScreen(quad, design_))
            continue; // its picture is not even uploaded
        const TargetQuad pixels = toTarget(quad, mapping);
        if (!pixels.finite()) {
            reportUndrawable("a quad with a corner that is not a number is not drawn");
            continue;
        }
        Uploaded picture;
        if (quad.texture && !(picture = uploadedTexture(*quad.texture, token_)).texture)
            continue;
        SDL_Texture* texture = picture.texture;
        if (quad.clipped && (quad.clip.size.width <= 0 || quad.clip.size.height <= 0))
            continue; // clipped to nothing (SDL would take an empty clip as none)
        if (quad.clipped != clipped_ || (quad.clipped && !(quad.clip == clip_))) {
            if (!vertices_.empty())
                flushBatch(batchTexture, batchMode);
            setClip(quad, mapping);
        }
        if (clipped_ && clipShowsNothing_)
            continue;
        SDL_BlendMode mode = quad.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        // An opaque picture at full opacity hides what is under it: copied rather than blended, the
        // same pixels at a fraction of the cost in SDL's software renderer (a background is a whole
        // screen of them).
        if (!quad.additive && picture.opaque && toByte(quad.color.a) == 255)
            mode = SDL_BLENDMODE_NONE;
        const SDL_Color color = toSdlColor(quad.color);
        // Pictures along the axes are copied; SDL's triangles pick texels up to one off.
        if (texture && isAligned(pixels)) {
            if (!vertices_.empty())
                flushBatch(batchTexture, batchMode);
            drawAligned(pixels, texture, mode, color, target);
            continue;
        }
        if (!vertices_.empty() && (texture != batchTexture || mode != batchMode))
            flushBatch(batchTexture, batchMode);
        batchTexture = texture;
        batchMode = mode;
        appendTriangles(pixels, color, texture ? int(textureSize(texture).width) : 0, target);
    }
    if (!vertices_.empty())
        flushBatch(batchTexture, batchMode);
    sdl::loaded().RenderSetClipRect(renderer_, nullptr);
}

void Renderer::releasePicturesNotIn(const DrawList& list)
{
    std::vector<const Texture*> shown;
    shown.reserve(list.quads().size());
    for (const DrawQuad& quad : list.quads())
        if (quad.texture)
            shown.push_back(quad.texture);
    std::sort(shown.begin(), shown.end());
    TextureCache::instance().forEachTexture([&](Texture& texture) {
        if (!std::binary_search(shown.begin(), shown.end(), &texture))
            dropUpload(texture, token_);
    });
}

void Renderer::setClip(const DrawQuad& quad, const TargetMapping& mapping)
{
    clipped_ = quad.clipped;
    clip_ = quad.clip;
    if (!clipped_) {
        sdl::loaded().RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Design points (y up) to target pixels (y down), widened to whole pixels and cut to the
    // target: a clip under a magnified node lies billions of pixels away, past what an int holds.
    const Size target = targetSize();
    const Vec2 topLeft = mapping.toTarget({clip_.minX(), clip_.maxY()});
    const Vec2 bottomRight = mapping.toTarget({clip_.maxX(), clip_.minY()});
    const bool number = !std::isnan(topLeft.x) && !std::isnan(topLeft.y) && !std::isnan(bottomRight.x) &&
                        !std::isnan(bottomRight.y);
    const double left = std::max(0.0, std::floor(double(topLeft.x)));
    const double top = std::max(0.0, std::floor(double(topLeft.y)));
    const double right = std::min(double(target.width), std::ceil(double(bottomRight.x)));
    const double bottom = std::min(double(target.height), std::ceil(double(bottomRight.y)));
    // Nothing of the target (or a clip that is not a number): SDL would take an empty clip as none.
    clipShowsNothing_ = !(number && right > left && bottom > top);
    if (clipShowsNothing_)
        return;
    const SDL_Rect pixels{int(left), int(top), int(right - left), int(bottom - top)};
    sdl::loaded().RenderSetClipRect(renderer_, &pixels);
}

void Renderer::appendTriangles(const TargetQuad& quad, SDL_Color color, int texelsWide, Size target)
{
    cells_.clear();
    if (!cutIntoCells(quad, target, sdlCellSide(texelsWide), cells_))
        reportUndrawable("a quad sheared or magnified past what can be cut into cells is not drawn");
    for (const TargetQuad& cell : cells_) {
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

void Renderer::drawAligned(const TargetQuad& quad, SDL_Texture* texture, SDL_BlendMode mode, SDL_Color color,
                           Size target)
{
    copies_.clear();
    alignedCopies(quad, target, textureSize(texture), copies_);
    if (copies_.empty())
        return;
    sdl::loaded().SetTextureBlendMode(texture, mode);
    sdl::loaded().SetTextureColorMod(texture, color.r, color.g, color.b);
    sdl::loaded().SetTextureAlphaMod(texture, color.a);
    for (const AlignedCopy& copy : copies_) {
        const SDL_Rect source{copy.source.x, copy.source.y, copy.source.width, copy.source.height};
        const SDL_FRect dest{copy.dest.minX(), copy.dest.minY(), copy.dest.size.width, copy.dest.size.height};
        const int failed =
            copy.quarterTurns == 0 && !copy.mirrored
                ? sdl::loaded().RenderCopyF(renderer_, texture, &source, &dest)
                : sdl::loaded().RenderCopyExF(renderer_, texture, &source, &dest, 90.0 * copy.quarterTurns,
                                              nullptr, copy.mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        if (failed != 0)
            reportDrawFailure();
    }
    // Batched triangles carry their colour on the vertices.
    sdl::loaded().SetTextureColorMod(texture, 255, 255, 255);
    sdl::loaded().SetTextureAlphaMod(texture, 255);
}

void Renderer::reportDrawFailure()
{
    if (reportedDrawFailure_)
        return; // once: it would repeat every frame
    reportedDrawFailure_ = true;
    log::error(std::string("cannot draw: ") + sdl::loaded().GetError());
}

void Renderer::reportUndrawable(const char* why)
{
    if (!reportedUndrawable_)
        log::error(std::string("cannot draw: ") + why);
    reportedUndrawable_ = true;
}

void Renderer::flushBatch(SDL_Texture* texture, SDL_BlendMode mode)
{
    if (texture)
        sdl::loaded().SetTextureBlendMode(texture, mode);
    else
        sdl::loaded().SetRenderDrawBlendMode(renderer_, mode);
    if (sdl::loaded().RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()),
                                     indices_.data(), int(indices_.size())) != 0)
        reportDrawFailure();
    vertices_.clear();
    indices_.clear();
}

void Renderer::present()
{
    if (!surface_)
        sdl::loaded().RenderPresent(renderer_);
}

RgbaImage Renderer::readFrame() const
{
    const Size target = targetSize();
    RgbaImage image;
    image.width = int(target.width);
    image.height = int(target.height);
    image.pixels.resize(std::size_t(image.width) * image.height * 4);
    if (image.pixels.empty() || sdl::loaded().RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                                               image.pixels.data(), image.width * 4) != 0) {
        log::error(std::string("cannot read the frame back: ") + sdl::loaded().GetError());
        return {};
    }
    return image;
}

bool Renderer::writePng(const std::filesystem::path& path) const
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
    const RgbaImage frame = readFrame();
    return !frame.empty() && writePngFile(path, frame.rows());
}

} // namespace engine
