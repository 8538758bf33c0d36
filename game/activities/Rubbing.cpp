/*
 * Turns each move of a held item into an opacity step on a progress picture. Both functions test
 * the item's box against a zone and count the move in a RubCounter that the caller keeps between
 * moves. rubOnce tests the limit before it advances, rubEach after.
 */
#include "game/activities/Rubbing.h"

#include "game/activities/ActivityNodes.h"
#include "game/common/Music.h"

using namespace engine;

void RubCounter::count(Music& sounds)
{
    ++count_;
    // A default counter has `every_` 0, which must not reach the modulo.
    if (sound_ && every_ > 0 && count_ % every_ == 0)
        sounds.playEffect(sound_);
}

RubZone::RubZone(Node* zone, Node* progress, Rule rule, std::vector<Node*> alongside)
    : zone_(zone), progress_(progress), rule_(rule), alongside_(std::move(alongside))
{
}

bool RubZone::under(const Node* item) const
{
    return overlaps(item, zone_);
}

bool RubZone::passed(int limit) const
{
    if (!progress_)
        return true;
    // With change +1 and limit 249, opacity 250 is the first past it; with -1 and limit 20, 20
    // itself is.
    return rule_.change > 0 ? progress_->getOpacity() > limit : progress_->getOpacity() <= limit;
}

void RubZone::advance() const
{
    if (progress_)
        progress_->setOpacity(progress_->getOpacity() + rule_.change);
    for (Node* node : alongside_)
        if (node)
            node->setOpacity(node->getOpacity() + rule_.change);
}

RubMove rubOnce(const RubZone& zone, RubCounter& counter, const Node* item, Music& sounds)
{
    if (!zone.under(item))
        return RubMove::Off;
    counter.count(sounds);
    if (zone.done()) {
        counter.reset();
        return RubMove::Done;
    }
    zone.advance();
    return RubMove::Rubbed;
}

RubMove rubEach(std::span<const RubZone> zones, std::span<Node* const> pointers, int stopAt,
                RubCounter& counter, const Node* item, Music& sounds)
{
    RubMove move = RubMove::Off;
    for (std::size_t z = 0; z < zones.size(); ++z) {
        const RubZone& zone = zones[z];
        if (!zone.under(item))
            continue;
        move = RubMove::Rubbed;
        counter.count(sounds);
        if (zone.passed(stopAt))
            setShown(z < pointers.size() ? pointers[z] : nullptr, false);
        else
            zone.advance();
    }
    // All zones are tested, not just those under the item, so one finished arm alone does not end
    // the step.
    for (const RubZone& zone : zones)
        if (!zone.done())
            return move;
    counter.reset();
    return RubMove::Done;
}
