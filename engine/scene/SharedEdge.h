#pragma once
// Two buttons whose boxes overlap share the overlap along the line halfway between their centres,
// so that a finger on the edge of one never presses the other.

#include "engine/base/Geometry.h"

namespace engine {

class Node;

// Whether `button` may take a touch at `worldPoint` that its own box holds: always, unless the
// neighbour's box holds it too and it lies on the neighbour's side of the line halfway between the
// two boxes' centres. A point exactly on that line belongs to neither.
bool onOwnSide(const Node* button, const Node* neighbour, Vec2 worldPoint);

} // namespace engine
