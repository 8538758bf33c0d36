/*
 * Gives a picture an SDL texture for each renderer that asks, made on first use and kept on the
 * Texture as an Upload record. uploadedTexture() returns the kept record or makes one: for a
 * software renderer the picture is decoded straight into a streaming texture, otherwise the
 * cache's pixels are copied into a static one. The record's weak key tells releaseUpload() whether
 * the renderer still exists.
 */
#include "engine/render/sdl/SdlTextures.h"

#include "engine/files/TextureCache.h"
#include "engine/platform/Log.h"
#include "engine/render/PngFile.h"
#include "engine/render/sdl/SdlLibrary.h"

#include <string>

namespace engine {
namespace {

struct Upload {
    // Weak, so that pictures in the cache do not keep the key alive: it has to expire when the
    // renderer lets go of it.
    std::weak_ptr<SdlRendererKey> owner;
    Uploaded made; // no texture: the upload failed, do not retry for this renderer
};

void releaseUpload(void* handle)
{
    auto* upload = static_cast<Upload*>(handle);
    // A texture whose renderer is gone was destroyed with it.
    if (upload->made.texture && !upload->owner.expired())
        sdl::loaded().DestroyTexture(upload->made.texture);
    delete upload;
}

// Decoded straight into the texture's memory: the picture is never held twice, not even while it
// is uploaded.
Uploaded decodeIntoSdlTexture(Texture& texture, SDL_Renderer* renderer)
{
    SDL_Texture* created = sdl::loaded().CreateTexture(
        renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, texture.width(), texture.height());
    if (!created) {
        log::error(texture.name() + ": cannot upload picture: " + sdl::loaded().GetError());
        return {};
    }
    void* memory = nullptr;
    int pitch = 0;
    if (sdl::loaded().LockTexture(created, nullptr, &memory, &pitch) != 0) {
        log::error(texture.name() + ": cannot upload picture: " + sdl::loaded().GetError());
        sdl::loaded().DestroyTexture(created);
        return {};
    }
    auto* rgba = static_cast<std::uint8_t*>(memory);
    const bool decoded = texture.decodeInto(rgba, std::size_t(pitch));
    // Checked before unlocking, since `rgba` points into the locked memory. Rows are stepped by
    // SDL's pitch, which may exceed width times 4.
    const bool opaque =
        decoded && everyPixelOpaque({texture.width(), texture.height(), rgba, std::size_t(pitch)});
    sdl::loaded().UnlockTexture(created);
    if (!decoded) {
        sdl::loaded().DestroyTexture(created); // the cache has reported the undecodable file
        return {};
    }
    sdl::loaded().SetTextureScaleMode(created, SDL_ScaleModeLinear);
    return {created, opaque};
}

Uploaded createSdlTexture(Texture& texture, const SdlRendererKey& owner)
{
    if (!texture.decodable())
        return {}; // refused, and reported, before anything was made for it
    if (owner.software)
        return decodeIntoSdlTexture(texture, owner.renderer);
    SDL_Renderer* renderer = owner.renderer;
    const std::vector<std::uint8_t>& pixels = texture.pixels();
    if (pixels.empty())
        return {}; // the cache has reported the undecodable file
    // UpdateTexture reads width times 4 bytes for each row, so a shorter buffer would be read past
    // its end: 100 by 50 needs exactly 20,000 bytes.
    if (pixels.size() != std::size_t(texture.width()) * texture.height() * 4) {
        log::error(texture.name() + ": cannot upload picture: pixels do not match its size");
        return {};
    }
    SDL_Texture* created = sdl::loaded().CreateTexture(
        renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.width(), texture.height());
    if (!created) {
        log::error(texture.name() + ": cannot upload picture: " + sdl::loaded().GetError());
        return {};
    }
    if (sdl::loaded().UpdateTexture(created, nullptr, pixels.data(), texture.width() * 4) != 0) {
        log::error(texture.name() + ": cannot upload picture: " + sdl::loaded().GetError());
        sdl::loaded().DestroyTexture(created);
        return {};
    }
    sdl::loaded().SetTextureScaleMode(created, SDL_ScaleModeLinear);
    // `pixels` refers to the texture's own buffer, so opacity has to be found before
    // releasePixels().
    const Uploaded made{created, everyPixelOpaque({texture.width(), texture.height(), pixels.data(),
                                                   std::size_t(texture.width()) * 4})};
    texture.releasePixels(); // SDL has its own copy now
    return made;
}

} // namespace

Uploaded uploadedTexture(Texture& texture, const std::shared_ptr<SdlRendererKey>& owner)
{
    if (auto* upload = static_cast<Upload*>(texture.rendererCopy(owner->owner)))
        return upload->made;
    // A failed upload is stored too, with a null texture, so later calls return it at once instead
    // of decoding again every frame. The record is handed over together with releaseUpload(),
    // which deletes it. The count includes failures.
    auto* upload = new Upload{owner, createSdlTexture(texture, *owner)};
    texture.keepRendererCopy(owner->owner, upload, releaseUpload);
    ++owner->uploads;
    return upload->made;
}

int takeUploadCount(const std::shared_ptr<SdlRendererKey>& owner)
{
    const int uploads = owner->uploads;
    owner->uploads = 0;
    return uploads;
}

} // namespace engine
