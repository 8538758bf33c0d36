/*
 * Drives one nested timeline: setUp stores the pointer that hint and freeze go through, so it has
 * to run before either.
 */
#include "game/activities/Indicator.h"

#include "game/activities/ActivityNodes.h"

using namespace engine;

void Indicator::setUp(Node* parent, const std::string& child, const std::string& file)
{
    node_ = childOrStandIn(parent, child);
    timeline_ = runTimeline(node_, file);
}

void Indicator::hint(const char* animation) const
{
    timeline_->play(animation, true);
}

void Indicator::freeze() const
{
    timeline_->gotoFrameAndPause(0);
}
