/*
 * Holds what renderers share whatever their backend: picking one by name, freeing picture copies,
 * saving a frame. The last two rest on the subclass's copyOwner() and readFrame().
 */
#include "engine/render/Renderer.h"

#include "engine/files/TextureCache.h"
#include "engine/render/QuadReading.h"
#include "engine/scene/DrawList.h"

#include <algorithm>
#include <vector>

namespace engine {

std::optional<RendererKind> rendererKindNamed(std::string_view name)
{
    if (name == "sdl")
        return RendererKind::Sdl;
    if (name == "gles")
        return RendererKind::Gles;
    return std::nullopt;
}

void Renderer::releasePicturesNotIn(const DrawList& list)
{
    // Sorted below, because the binary search for each cached texture needs it; a picture shown by
    // several quads is listed repeatedly, which does not change the outcome.
    std::vector<const Texture*> shown;
    shown.reserve(list.quads().size());
    for (const DrawQuad& quad : list.quads())
        if (quad.texture)
            shown.push_back(quad.texture);
    std::sort(shown.begin(), shown.end());
    const void* owner = copyOwner();
    TextureCache::instance().forEachTexture([&](Texture& texture) {
        if (!std::binary_search(shown.begin(), shown.end(), &texture))
            texture.dropRendererCopy(owner);
    });
}

bool Renderer::writePng(const std::filesystem::path& path) const
{
    const RgbaImage frame = readFrame();
    return !frame.empty() && writePngFile(path, frame.rows());
}

} // namespace engine
