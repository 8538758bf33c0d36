/*
 * Ties a girl's node to its timeline, so that activities can animate her and change her parts by
 * bone path; setUp must come first, since the other methods use the node and timeline it stores.
 */
#include "game/activities/GirlRig.h"

#include "engine/scene/Sprite.h"
#include "game/activities/ActivityNodes.h"

using namespace engine;

void GirlRig::setUp(Node* root, const std::string& child, const std::string& file)
{
    node_ = childOrStandIn(root, child);
    timeline_ = runTimeline(node_, file);
    breathe();
}

void GirlRig::breathe() const
{
    timeline_->play("breathing", true);
}

void GirlRig::play(const char* animation) const
{
    timeline_->play(animation, false);
}

Node* GirlRig::part(const std::string& bonePath) const
{
    return descendant(node_, bonePath);
}

void GirlRig::show(const std::string& bonePath, bool shown) const
{
    setShown(part(bonePath), shown);
}

void GirlRig::setPicture(const std::string& bonePath, const std::string& picture) const
{
    // A part that is missing or is not a sprite fails the cast, and the call then changes nothing.
    if (auto* sprite = dynamic_cast<Sprite*>(part(bonePath)))
        sprite->setPicture(picture);
}
