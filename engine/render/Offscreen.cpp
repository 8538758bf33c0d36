/*
 * Chooses the renderer by kind among those compiled into the build. A kind that is built in
 * returns its creation result straight from the switch, nullptr included, while one left out
 * breaks to the shared error line.
 */
#include "engine/render/Offscreen.h"

#include "engine/platform/Log.h"

#if DAYLOOP_RENDER_SDL
#include "engine/render/sdl/SdlRenderer.h"
#endif
#if DAYLOOP_RENDER_GLES
#include "engine/render/egl/HeadlessGlContext.h"
#endif

namespace engine {

#if DAYLOOP_RENDER_GLES
namespace {
// A GLES renderer drawing into a headless context of its own; nullptr (reported) when there is none.
std::unique_ptr<Renderer> headlessGlesRenderer(int width, int height)
{
    // The context must exist before the renderer, which then takes it over by move.
    std::unique_ptr<HeadlessGlContext> context = HeadlessGlContext::create(width, height);
    if (!context)
        return nullptr; // reported
    return GlesRenderer::create({float(width), float(height)}, std::move(context));
}
} // namespace
#endif

std::unique_ptr<Renderer> offscreenRenderer(RendererKind kind, int width, int height)
{
    switch (kind) {
    case RendererKind::Sdl:
#if DAYLOOP_RENDER_SDL
        return SdlRenderer::headless(width, height);
#else
        break;
#endif
    case RendererKind::Gles:
#if DAYLOOP_RENDER_GLES
        return headlessGlesRenderer(width, height);
#else
        break;
#endif
    }
    // Reached when the kind's renderer is not in the build; a failed creation has already returned
    // above.
    log::error(std::string("cannot draw: this build has no ") +
               (kind == RendererKind::Sdl ? "SDL" : "OpenGL ES") + " renderer");
    return nullptr;
}

} // namespace engine
