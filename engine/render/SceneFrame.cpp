/*
 * Fills the scratch list from the director first, because the renderer then draws that list.
 */
#include "engine/render/SceneFrame.h"

#include "engine/render/Renderer.h"
#include "engine/scene/DrawList.h"

namespace engine {

void drawSceneFrame(const Director& director, Renderer& renderer, DrawList& scratch)
{
    buildSceneFrame(director, scratch);
    renderer.draw(scratch);
}

} // namespace engine
