#include "engine/render/Renderer.h"

#include "engine/platform/Log.h"
#include "engine/render/TextureUpload.h"
#include "engine/scene/DrawList.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {

Uint8 toByte(float channel) { return Uint8(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_Color toSdlColor(const Color4& c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

} // namespace

std::unique_ptr<Renderer> Renderer::forWindow(SDL_Window* window)
{
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        log::error(std::string("cannot create a renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(renderer, nullptr));
}

std::unique_ptr<Renderer> Renderer::headless(int width, int height)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        log::error(std::string("cannot create an offscreen renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(renderer, surface));
}

Renderer::Renderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface), token_(std::make_shared<RendererToken>(RendererToken{renderer}))
{
}

Renderer::~Renderer()
{
    // Expire the token first: SDL frees this renderer's textures itself.
    token_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

Size Renderer::targetSize() const
{
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    return {float(width), float(height)};
}

void Renderer::draw(const DrawList& list)
{
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const Size target = targetSize();
    const float scaleX = target.width / design_.width;
    const float scaleY = target.height / design_.height;

    // Consecutive quads with the same picture and blend mode go to SDL in one call.
    SDL_Texture* batchTexture = nullptr;
    SDL_BlendMode batchMode = SDL_BLENDMODE_BLEND;
    for (const DrawQuad& quad : list.quads()) {
        SDL_Texture* texture = nullptr;
        if (quad.texture && !(texture = uploadedTexture(*quad.texture, token_)))
            continue;
        const SDL_BlendMode mode = quad.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        if (!vertices_.empty() && (texture != batchTexture || mode != batchMode))
            flushBatch(batchTexture, batchMode);
        batchTexture = texture;
        batchMode = mode;
        appendQuad(quad, scaleX, scaleY);
    }
    if (!vertices_.empty())
        flushBatch(batchTexture, batchMode);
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

void Renderer::flushBatch(SDL_Texture* texture, SDL_BlendMode mode)
{
    if (texture)
        SDL_SetTextureBlendMode(texture, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    if (SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size())) != 0 &&
        !reportedDrawFailure_) {
        reportedDrawFailure_ = true; // once: it would repeat every frame
        log::error(std::string("cannot draw: ") + SDL_GetError());
    }
    vertices_.clear();
    indices_.clear();
}

void Renderer::present()
{
    if (!surface_)
        SDL_RenderPresent(renderer_);
}

RgbaImage Renderer::readFrame() const
{
    const Size target = targetSize();
    RgbaImage image;
    image.width = int(target.width);
    image.height = int(target.height);
    image.pixels.resize(std::size_t(image.width) * image.height * 4);
    if (image.pixels.empty() ||
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), image.width * 4) != 0) {
        log::error(std::string("cannot read the frame back: ") + SDL_GetError());
        return {};
    }
    return image;
}

bool Renderer::writePng(const std::filesystem::path& path) const
{
    const RgbaImage frame = readFrame();
    return !frame.empty() && writePngFile(path, frame);
}

} // namespace engine
