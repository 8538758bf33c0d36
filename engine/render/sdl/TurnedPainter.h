#pragma once
// Paints a quad straight into the pixels of an RGBA8 target, its picture smoothed (bilinear, from
// the texel centres, edges clamped) as a GPU samples it: for the headless software target, where
// SDL's own triangles pick one texel for a pixel, and sometimes the one beside it, and turned
// pictures would so come out rougher than the GL renderer draws them.
//
// A pixel is painted when its centre lies inside the quad. The quad may be far larger than the
// target: only the target's pixels are visited.

#include "engine/render/QuadReading.h"

#include <cstddef>
#include <cstdint>

namespace engine {

struct PaintTarget {
    std::uint8_t* pixels = nullptr; // RGBA8, rows `pitch` bytes apart
    int width = 0, height = 0;
    std::size_t pitch = 0;
    PixelRect clip; // only these pixels are painted
};

struct PaintPicture {
    const std::uint8_t* pixels = nullptr; // RGBA8; none: plain white
    int width = 1, height = 1;
    std::size_t pitch = 4;
};

// The quad with its picture, tinted by `colour`, blended as `blend` says.
void paintQuad(const PaintTarget& target, const TargetQuad& quad, const PaintPicture& picture, Rgba8 colour,
               Blend blend);

} // namespace engine
