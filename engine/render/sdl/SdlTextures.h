#pragma once
// The SDL copy of an engine texture, kept on the texture itself (Texture::rendererCopy) so that it
// is uploaded once and freed with the texture cache. Once SDL has its copy the texture's decoded
// pixels are freed: a picture is held once, by the renderer.
//
// An SDL texture belongs to the one SDL renderer that made it and is destroyed with it. Each upload
// therefore remembers its renderer through a key the renderer owns: once the renderer is gone the
// key has expired, the stale SDL texture is never touched again, and the next draw uploads anew.

#include <SDL.h>

#include <memory>

namespace engine {

class Texture;

struct SdlRendererKey {
    const void* owner = nullptr; // its uploads' owner on each texture (Texture::newCopyOwner)
    SDL_Renderer* renderer = nullptr;
    // A software renderer's textures are plain memory: pictures are decoded straight into them.
    bool software = false;
    int uploads = 0; // since the renderer last asked
};

struct Uploaded {
    SDL_Texture* texture = nullptr;
    bool opaque = false; // every pixel has full alpha
};

// The texture's SDL copy for `owner`'s renderer, uploading it when it has none. No texture when
// the picture cannot be decoded or uploaded (reported once).
Uploaded uploadedTexture(Texture& texture, const std::shared_ptr<SdlRendererKey>& owner);
// How many pictures `owner`'s renderer uploaded since it last asked.
int takeUploadCount(const std::shared_ptr<SdlRendererKey>& owner);

} // namespace engine
