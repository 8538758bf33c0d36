#pragma once
// What the screen shows now, as a draw list: the running scene, or while a fade runs, the scene
// being left over the first half and the new one over the second, under the fade's black.
// Needs no display; a renderer (engine/render) turns the list into pixels.

namespace engine {

class Director;
class DrawList;

// Replaces the list's content with the current frame.
void buildSceneFrame(const Director& director, DrawList& list);

} // namespace engine
