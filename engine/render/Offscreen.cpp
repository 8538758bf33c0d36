#include "engine/render/Offscreen.h"

#include "engine/platform/Log.h"

#if DAYLOOP_RENDER_SDL
#include "engine/render/sdl/SdlRenderer.h"
#endif
#if DAYLOOP_RENDER_GLES
#include "engine/render/egl/HeadlessGlContext.h"
#endif

namespace engine {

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
    log::error(std::string("cannot draw: this build has no ") +
               (kind == RendererKind::Sdl ? "SDL" : "OpenGL ES") + " renderer");
    return nullptr;
}

} // namespace engine
