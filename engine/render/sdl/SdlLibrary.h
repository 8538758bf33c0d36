#pragma once
// SDL's drawing functions, taken from the SDL library the first time a renderer is made. A program
// that links the renderer but never draws (the runner without screenshots) so starts without
// loading SDL and the dozens of libraries it pulls in; a program that links SDL itself (the
// desktop window) gets the functions of the copy it has already loaded.

#include <SDL.h>

namespace engine::sdl {

// Every SDL function that drawing uses.
#define DAYLOOP_SDL_DRAWING(X)                                                                               \
    X(CreateRGBSurfaceWithFormat)                                                                            \
    X(FreeSurface)                                                                                           \
    X(CreateSoftwareRenderer)                                                                                \
    X(CreateRenderer)                                                                                        \
    X(DestroyRenderer)                                                                                       \
    X(GetError)                                                                                              \
    X(GetRendererOutputSize)                                                                                 \
    X(SetRenderDrawColor)                                                                                    \
    X(SetRenderDrawBlendMode)                                                                                \
    X(RenderClear)                                                                                           \
    X(RenderSetClipRect)                                                                                     \
    X(RenderGeometry)                                                                                        \
    X(RenderCopyF)                                                                                           \
    X(RenderCopyExF)                                                                                         \
    X(RenderPresent)                                                                                         \
    X(RenderReadPixels)                                                                                      \
    X(RenderFlush)                                                                                           \
    X(CreateTexture)                                                                                         \
    X(UpdateTexture)                                                                                         \
    X(LockTexture)                                                                                           \
    X(UnlockTexture)                                                                                         \
    X(DestroyTexture)                                                                                        \
    X(QueryTexture)                                                                                          \
    X(SetTextureBlendMode)                                                                                   \
    X(SetTextureColorMod)                                                                                    \
    X(SetTextureAlphaMod)                                                                                    \
    X(SetTextureScaleMode)

struct Functions {
#define DAYLOOP_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
    DAYLOOP_SDL_DRAWING(DAYLOOP_SDL_POINTER)
#undef DAYLOOP_SDL_POINTER
};

// The functions, loading SDL on the first call; nullptr when it cannot be loaded (reported once).
const Functions* functions();

// The functions, for code that runs only once a renderer exists (SDL is loaded by then).
inline const Functions& loaded()
{
    return *functions();
}

} // namespace engine::sdl
