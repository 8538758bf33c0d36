#pragma once
// Node lookups the activities share. A name missing from a damaged node file is reported by the
// lookup itself; these keep the screen usable without checks at every use.

#include "engine/nodefile/Timeline.h"
#include "engine/scene/Node.h"

#include <string>

// The child by name, or an empty stand-in added under that name, so that timelines and lookups
// under it stay safe.
engine::Node* childOrStandIn(engine::Node* parent, const std::string& name);
// Runs the timeline of `file` on `node`; the node owns it.
engine::Timeline* runTimeline(engine::Node* node, const std::string& file);
// A node below `from` by a path of child names ("mainBone/faceBone/glasses"); null where one is
// missing.
engine::Node* descendant(engine::Node* from, const std::string& path);
void setShown(engine::Node* node, bool shown);

// Hit tests on bounding boxes, in the node's parent space. A missing node, or a stand-in with no
// area, is never hit.
bool touches(const engine::Node* node, engine::Vec2 point);
bool overlaps(const engine::Node* a, const engine::Node* b);
// A box of the node's parent space (a dragged child's rectangle carried out of its dish) against
// the node's bounding box.
bool overlaps(const engine::Rect& box, const engine::Node* node);
