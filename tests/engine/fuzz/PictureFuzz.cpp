// libFuzzer target for pictures: each input is written as fuzz.png at the asset root and taken
// through the texture cache as a sprite's picture is: its size read from the header, then its
// pixels decoded for a renderer; and, where SDL's renderer is built, once more drawn through the
// software renderer, whose upload decodes the picture straight into a texture of its own. Besides
// not crashing or asking for more than the fuzz run allows at once:
//  - a file that is not a picture gives no texture and one error line naming it;
//  - a header asking for more pixels than its file can hold gives one line when the texture is
//    made, and the picture is never decoded;
//  - decoded pixels are exactly width x height RGBA of the size the header gave, or none at all
//    with one error line;
//  - drawn, a picture that decodes is taken without a word, any other with one line in all.

#include "FuzzSupport.h"

#include "engine/files/Files.h"
#include "engine/files/TextureCache.h"

#if DAYLOOP_UPLOAD
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/DrawList.h"
#endif

#include <cstdint>
#include <memory>

namespace {
fuzz::CheckingSink sink;

#if DAYLOOP_UPLOAD
constexpr float kTarget = 16;
std::unique_ptr<engine::Renderer> renderer;

// The picture drawn over the whole target from a fresh texture, which the upload decodes.
void drawFresh(bool decodes)
{
    auto& cache = engine::TextureCache::instance();
    cache.removeAllTextures();
    sink.clear();
    engine::Texture* texture = cache.get("fuzz.png");
    if (!texture)
        fuzz::broken("a picture whose header was taken is taken again");
    engine::DrawList list;
    engine::DrawQuad& quad = list.next();
    quad.texture = texture;
    quad.corners[0] = {0, 0};
    quad.corners[1] = {kTarget, 0};
    quad.corners[2] = {kTarget, kTarget};
    quad.corners[3] = {0, kTarget};
    renderer->draw(list);
    if (sink.errors != (decodes ? 0 : 1))
        fuzz::broken("drawn, a picture that decodes is taken without a word, any other with one line",
                     sink.lastError);
    renderer->releasePicturesNotIn(engine::DrawList{});
}
#endif
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::log::setSink(&sink);
    engine::Files::instance().setRoot(fuzz::scratch());
#if DAYLOOP_UPLOAD
    renderer = engine::SdlRenderer::headless(int(kTarget), int(kTarget));
    if (!renderer)
        fuzz::broken("a headless renderer can be made", sink.lastError);
    renderer->setDesignSize({kTarget, kTarget});
#endif
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::writeFile(fuzz::scratch() / "fuzz.png", data, size);
    auto& cache = engine::TextureCache::instance();
    cache.removeAllTextures();
    sink.clear();
    engine::Texture* texture = cache.get("fuzz.png");
    if (!texture) {
        if (sink.errors != 1 || sink.lastError.find("fuzz.png") == std::string::npos)
            fuzz::broken("a file that is not a picture gives one error line naming it", sink.lastError);
        return 0;
    }
    if (texture->width() <= 0 || texture->height() <= 0 || sink.errors != (texture->decodable() ? 0 : 1))
        fuzz::broken(
            "a texture has a size and came without complaint, or with one line refusing its picture");
    const auto& pixels = texture->pixels();
    const std::size_t expected = std::size_t(texture->width()) * std::size_t(texture->height()) * 4;
    if (pixels.empty() ? sink.errors != 1 : pixels.size() != expected || sink.errors != 0)
        fuzz::broken("a picture decodes to its whole size in RGBA, or to nothing with one error line",
                     sink.lastError);
    // Asked again, it neither decodes nor complains again.
    const int errorsSoFar = sink.errors;
    if (&texture->pixels() != &pixels || texture->decoded() != !pixels.empty() || sink.errors != errorsSoFar)
        fuzz::broken("a picture is decoded once");
#if DAYLOOP_UPLOAD
    drawFresh(!pixels.empty());
#endif
    return 0;
}
