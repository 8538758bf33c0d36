#pragma once
// A quad whose edges run along the target's axes (upright, turned a quarter, mirrored) drawn as
// copies of whole texels, the way SDL's renderer copies pictures: exact, where its triangles
// are not. Only the part on the target is copied, so a picture magnified thousands of times costs
// no more than one that fills the screen. Along an edge where one texel covers more than an
// eighth of the target, each visible texel is a copy of its own cut to the target (a copy of one
// texel is one colour however much of it is shown); elsewhere the visible part is widened to whole
// texels, which moves no pixel.

#include "engine/base/Geometry.h"
#include "engine/render/QuadReading.h"

#include <vector>

namespace engine {

// Texels of a picture, rows counted from its top.
struct TexelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const TexelRect&) const = default;
};

struct AlignedCopy {
    TexelRect source;
    // Where the source lands before it is turned, in target pixels: turning about its centre by
    // `quarterTurns` (clockwise on the target) puts it in place, on the whole pixels whose
    // centres the part covers.
    Rect dest;
    int quarterTurns = 0;  // 0..3
    bool mirrored = false; // the picture's rows reversed before it is turned
};

// The copies that draw the part of an aligned quad (isAligned, QuadReading.h) lying on a target of `target`
// pixels, for a picture of `texels`. Appended to `copies`; none when nothing of it lies there.
void alignedCopies(const TargetQuad& quad, Size target, Size texels, std::vector<AlignedCopy>& copies);

} // namespace engine
