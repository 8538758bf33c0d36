#pragma once
// Keeps what is drawn within reach of the target. A node file may scale a picture or a particle
// thousands of times over; SDL's software renderer then allocates a turned copy the size of the
// whole quad, or reads out of bounds on huge triangles. Quads reaching past a guard band (one
// target size beyond every edge) are cut down to it, which changes no pixel that is seen.

#include "engine/base/Geometry.h"
#include "engine/scene/DrawList.h"

#include <vector>

namespace engine {

struct ClipVertex {
    Vec2 position; // design points
    Vec2 uv;
};

// Whether the quad reaches past the guard band around a target of `design` points.
bool reachesPastGuardBand(const DrawQuad& quad, Size design);

// The part of the quad within the guard band, as a convex polygon (none, or 3 to 8 vertices) with
// its texture coordinates.
void clipToGuardBand(const DrawQuad& quad, Size design, std::vector<ClipVertex>& polygon);

// The same for a quad whose edges run along the axes (a quarter-turned picture): the visible part
// is again such a quad, with its corners in the same order, widened to whole texels of a picture
// of `texels` so that the picture's pixels land where they did. False when nothing is within.
bool clipAlignedQuad(const DrawQuad& quad, Size design, Size texels, DrawQuad& clipped);

} // namespace engine
