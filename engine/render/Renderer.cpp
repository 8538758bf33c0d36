#include "engine/render/Renderer.h"

#include "engine/files/TextureCache.h"
#include "engine/platform/Log.h"
#include "engine/render/QuadClip.h"
#include "engine/render/SdlLibrary.h"
#include "engine/render/TextureUpload.h"
#include "engine/scene/DrawList.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

Uint8 toByte(float channel) { return Uint8(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_Color toSdlColor(const Color4& c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

// A picture turned a quarter (its bottom edge upright). SDL's software renderer draws two
// triangles that make an upright rectangle as a blit, and mirrors such a picture on the way; its
// triangle path is right but several times slower than its rotating copy, so these go there.
bool quarterTurned(const DrawQuad& quad)
{
    return std::abs(quad.corners[1].x - quad.corners[0].x) < 0.01f &&
           std::abs(quad.corners[1].y - quad.corners[0].y) >= 0.01f;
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
    : renderer_(renderer), surface_(surface), token_(std::make_shared<RendererToken>(RendererToken{renderer, surface != nullptr}))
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
    const float scaleX = target.width / design_.width;
    const float scaleY = target.height / design_.height;

    // Consecutive quads with the same picture and blend mode go to SDL in one call.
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
        Uploaded picture;
        if (quad.texture && !(picture = uploadedTexture(*quad.texture, token_)).texture)
            continue;
        SDL_Texture* texture = picture.texture;
        if (quad.clipped && (quad.clip.size.width <= 0 || quad.clip.size.height <= 0))
            continue; // clipped to nothing (SDL would take an empty clip as none)
        if (quad.clipped != clipped_ || (quad.clipped && !(quad.clip == clip_))) {
            if (!vertices_.empty())
                flushBatch(batchTexture, batchMode);
            setClip(quad, scaleX, scaleY);
        }
        SDL_BlendMode mode = quad.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        // An opaque picture at full opacity hides what is under it: copied rather than blended, the
        // same pixels at a fraction of the cost in SDL's software renderer (a background is a whole
        // screen of them).
        if (!quad.additive && picture.opaque && toByte(quad.color.a) == 255)
            mode = SDL_BLENDMODE_NONE;
        const bool huge = reachesPastGuardBand(quad, design_);
        if (texture && quarterTurned(quad)) {
            if (!vertices_.empty())
                flushBatch(batchTexture, batchMode);
            DrawQuad visible;
            if (!huge)
                drawTurned(quad, texture, mode, scaleX, scaleY);
            else if (clipAlignedQuad(quad, design_, textureSize(texture), visible))
                drawTurned(visible, texture, mode, scaleX, scaleY);
            continue;
        }
        if (!vertices_.empty() && (texture != batchTexture || mode != batchMode))
            flushBatch(batchTexture, batchMode);
        batchTexture = texture;
        batchMode = mode;
        if (!huge) {
            appendQuad(quad, scaleX, scaleY);
        } else if (upright(quad)) {
            // SDL draws an upright rectangle as a blit of whole texels: cut at texel edges.
            DrawQuad visible;
            if (clipAlignedQuad(quad, design_, texture ? textureSize(texture) : Size{1, 1}, visible))
                appendQuad(visible, scaleX, scaleY);
        } else {
            clipToGuardBand(quad, design_, clippedPolygon_);
            appendPolygon(clippedPolygon_, toSdlColor(quad.color), scaleX, scaleY);
        }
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

void Renderer::setClip(const DrawQuad& quad, float scaleX, float scaleY)
{
    clipped_ = quad.clipped;
    clip_ = quad.clip;
    if (!clipped_) {
        sdl::loaded().RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Design points (y up) to target pixels (y down), widened to whole pixels.
    const int left = int(std::floor(clip_.minX() * scaleX));
    const int top = int(std::floor((design_.height - clip_.maxY()) * scaleY));
    const int right = int(std::ceil(clip_.maxX() * scaleX));
    const int bottom = int(std::ceil((design_.height - clip_.minY()) * scaleY));
    const SDL_Rect pixels{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    sdl::loaded().RenderSetClipRect(renderer_, &pixels);
}

void Renderer::appendQuad(const DrawQuad& quad, float scaleX, float scaleY)
{
    const int first = int(vertices_.size());
    const SDL_Color color = toSdlColor(quad.color);
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = quad.corners[i];
        vertices_.push_back({{p.x * scaleX, (design_.height - p.y) * scaleY}, color, {quad.uv[i].x, quad.uv[i].y}});
    }
    for (int corner : {0, 1, 2, 0, 2, 3})
        indices_.push_back(first + corner);
}

void Renderer::appendPolygon(const std::vector<ClipVertex>& polygon, SDL_Color color, float scaleX, float scaleY)
{
    const int first = int(vertices_.size());
    for (const ClipVertex& v : polygon)
        vertices_.push_back(
            {{v.position.x * scaleX, (design_.height - v.position.y) * scaleY}, color, {v.uv.x, v.uv.y}});
    for (int i = 1; i + 1 < int(polygon.size()); ++i)
        for (int corner : {0, i, i + 1})
            indices_.push_back(first + corner);
}

void Renderer::drawTurned(const DrawQuad& quad, SDL_Texture* texture, SDL_BlendMode mode, float scaleX, float scaleY)
{
    // Corners in target pixels (y down): the picture's x axis and its up axis as drawn.
    auto target = [&](Vec2 p) { return Vec2{p.x * scaleX, (design_.height - p.y) * scaleY}; };
    const Vec2 p0 = target(quad.corners[0]), p1 = target(quad.corners[1]), p2 = target(quad.corners[2]),
               p3 = target(quad.corners[3]);
    const Vec2 across{p1.x - p0.x, p1.y - p0.y}, up{p3.x - p0.x, p3.y - p0.y};
    const float width = std::hypot(across.x, across.y), height = std::hypot(up.x, up.y);
    // Exactly a quarter, so that SDL can turn the picture pixel for pixel.
    const double angle = 90.0 * std::round(std::atan2(across.y, across.x) * 2.0 / 3.14159265358979323846);
    // SDL turns the picture's downward axis to (-sin, cos); if ours points the other way, mirror.
    const float sinA = across.y / width, cosA = across.x / width;
    const bool mirrored = (-up.x) * -sinA + (-up.y) * cosA < 0;

    int textureWidth = 0, textureHeight = 0;
    sdl::loaded().QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
    const Vec2 topLeft = quad.uv[3], bottomRight = quad.uv[1];
    const SDL_Rect source{int(std::lround(topLeft.x * textureWidth)), int(std::lround(topLeft.y * textureHeight)),
                          int(std::lround((bottomRight.x - topLeft.x) * textureWidth)),
                          int(std::lround((bottomRight.y - topLeft.y) * textureHeight))};
    const SDL_FRect dest{(p0.x + p2.x - width) / 2, (p0.y + p2.y - height) / 2, width, height};

    const SDL_Color color = toSdlColor(quad.color);
    sdl::loaded().SetTextureBlendMode(texture, mode);
    sdl::loaded().SetTextureColorMod(texture, color.r, color.g, color.b);
    sdl::loaded().SetTextureAlphaMod(texture, color.a);
    if (source.w > 0 && source.h > 0 &&
        sdl::loaded().RenderCopyExF(renderer_, texture, &source, &dest, angle, nullptr,
                                    mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE) != 0 &&
        !reportedDrawFailure_) {
        reportedDrawFailure_ = true;
        log::error(std::string("cannot draw: ") + sdl::loaded().GetError());
    }
    // Batched quads carry their colour on the vertices.
    sdl::loaded().SetTextureColorMod(texture, 255, 255, 255);
    sdl::loaded().SetTextureAlphaMod(texture, 255);
}

void Renderer::flushBatch(SDL_Texture* texture, SDL_BlendMode mode)
{
    if (texture)
        sdl::loaded().SetTextureBlendMode(texture, mode);
    else
        sdl::loaded().SetRenderDrawBlendMode(renderer_, mode);
    if (sdl::loaded().RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()),
                                     indices_.data(), int(indices_.size())) != 0 &&
        !reportedDrawFailure_) {
        reportedDrawFailure_ = true; // once: it would repeat every frame
        log::error(std::string("cannot draw: ") + sdl::loaded().GetError());
    }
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
        return writePngFile(path, {surface_->w, surface_->h, static_cast<const std::uint8_t*>(surface_->pixels),
                                   std::size_t(surface_->pitch)});
    }
    const RgbaImage frame = readFrame();
    return !frame.empty() && writePngFile(path, frame.rows());
}

} // namespace engine
