#pragma once
// A renderer drawing into memory of its own, with no display: SDL's software renderer, or OpenGL
// ES 2.0 on a headless EGL context. What the runner's shots and the tests draw with.

#include "engine/render/Renderer.h"

#include <memory>

namespace engine {

// nullptr (reported) when this build or this machine cannot draw so.
std::unique_ptr<Renderer> offscreenRenderer(RendererKind kind, int width, int height);

} // namespace engine
