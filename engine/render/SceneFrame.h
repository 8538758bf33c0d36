#pragma once
// What the screen shows now: the running scene, or while a fade runs, the scene being left over the
// first half and the new one over the second, under the fade's black.

namespace engine {

class Director;
class DrawList;
class Renderer;

// Replaces the list's content with the current frame.
void buildSceneFrame(const Director& director, DrawList& list);

// Builds the current frame into `scratch` (kept by the caller so its storage is reused) and draws it.
void drawSceneFrame(const Director& director, Renderer& renderer, DrawList& scratch);

} // namespace engine
