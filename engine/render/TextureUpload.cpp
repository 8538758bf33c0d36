/*
 * Keeps a picture's SDL texture on the engine texture itself, as an untyped handle paired with the
 * function that frees it. uploadedTexture() returns the kept upload while it belongs to the asking
 * renderer, and otherwise drops it and makes another. A texture has one such slot, so an upload
 * for one renderer replaces that of another.
 */
#include "engine/render/TextureUpload.h"

#include "engine/files/TextureCache.h"
#include "engine/platform/Log.h"
#include "engine/render/SdlLibrary.h"

#include <string>

namespace engine {
namespace {

// Loaded before the first renderer was made.
const sdl::Functions& api() { return *sdl::functions(); }

struct Upload {
    // Weak, so that a kept upload does not hold the token alive and can tell when its renderer has
    // gone.
    std::weak_ptr<RendererToken> owner;
    Uploaded made; // no texture: the upload failed, do not retry for this renderer
};

void releaseUpload(void* handle)
{
    auto* upload = static_cast<Upload*>(handle);
    // A texture whose renderer is gone was destroyed with it.
    if (upload->made.texture && !upload->owner.expired())
        api().DestroyTexture(upload->made.texture);
    delete upload;
}

void dropHandle(Texture& texture)
{
    if (texture.rendererHandle && texture.rendererRelease)
        texture.rendererRelease(texture.rendererHandle);
    // Both fields are cleared so that the same handle cannot be released twice.
    texture.rendererHandle = nullptr;
    texture.rendererRelease = nullptr;
}

Upload* currentUpload(const Texture& texture, const std::shared_ptr<RendererToken>& owner)
{
    // The release function doubles as a type tag: only a handle stored with releaseUpload may be
    // cast to Upload.
    if (texture.rendererRelease != releaseUpload)
        return nullptr;
    auto* upload = static_cast<Upload*>(texture.rendererHandle);
    return upload->owner.lock() == owner ? upload : nullptr;
}

bool everyPixelOpaque(const std::vector<std::uint8_t>& rgba)
{
    // Starts at the first alpha byte and steps a whole RGBA pixel.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255)
            return false;
    return true;
}

Uploaded createSdlTexture(Texture& texture, SDL_Renderer* renderer)
{
    const std::vector<std::uint8_t>& pixels = texture.pixels();
    if (pixels.empty())
        return {}; // the cache has reported the undecodable file
    // UpdateTexture reads width * 4 bytes for each row, so a 2 by 2 picture must have 16 bytes or
    // SDL would read past the end.
    if (pixels.size() != std::size_t(texture.width()) * texture.height() * 4) {
        log::error(texture.name() + ": cannot upload picture: pixels do not match its size");
        return {};
    }
    SDL_Texture* sdl = api().CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         texture.width(), texture.height());
    if (!sdl) {
        log::error(texture.name() + ": cannot upload picture: " + api().GetError());
        return {};
    }
    if (api().UpdateTexture(sdl, nullptr, pixels.data(), texture.width() * 4) != 0) {
        log::error(texture.name() + ": cannot upload picture: " + api().GetError());
        api().DestroyTexture(sdl);
        return {};
    }
    api().SetTextureScaleMode(sdl, SDL_ScaleModeLinear);
    // Opacity is worked out before releasePixels(), since `pixels` refers to the texture's own
    // storage.
    const Uploaded made{sdl, everyPixelOpaque(pixels)};
    texture.releasePixels(); // SDL has its own copy now
    return made;
}

} // namespace

Uploaded uploadedTexture(Texture& texture, const std::shared_ptr<RendererToken>& owner)
{
    if (Upload* upload = currentUpload(texture, owner))
        return upload->made;
    dropHandle(texture);
    // A failed upload is stored too, with a null texture, so later calls return it at once.
    auto* upload = new Upload{owner, createSdlTexture(texture, owner->renderer)};
    texture.rendererHandle = upload;
    texture.rendererRelease = releaseUpload;
    return upload->made;
}

} // namespace engine
