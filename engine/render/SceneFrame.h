#pragma once
// The current frame drawn: the shown scene's draw list (engine/director/ShownFrame.h) handed to a
// renderer.

#include "engine/director/ShownFrame.h"

namespace engine {

class Renderer;

// Builds the current frame into `scratch` (kept by the caller so its storage is reused) and draws it.
void drawSceneFrame(const Director& director, Renderer& renderer, DrawList& scratch);

} // namespace engine
