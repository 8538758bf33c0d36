/*
 * Picks the outgoing or the running scene from the director's fade state and has the draw list
 * rebuilt from it, with zero black outside a fade.
 */
#include "engine/director/ShownFrame.h"

#include "engine/director/Director.h"
#include "engine/scene/DrawList.h"

namespace engine {

void buildSceneFrame(const Director& director, DrawList& list)
{
    const Node* shown = director.getRunningScene();
    if (director.fadeShowsOutgoing() && director.outgoingScene())
        shown = director.outgoingScene();
    list.build(shown, director.inTransition() ? director.fadeAmount() : 0.0f, director.getVisibleSize());
}

} // namespace engine
