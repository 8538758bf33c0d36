#pragma once
// Keeps what is drawn within reach of the target, and each piece small enough to draw right.
//
// A node file may scale a picture or a particle thousands of times over, to coordinates beyond
// what a rasteriser's fixed point holds (SDL's software renderer then reads out of bounds; a GPU
// loses its precision). And SDL's software renderer works out a textured triangle's picture
// coordinates in 32-bit fixed point, which overflows once twice the triangle's area in pixels
// times the picture's width passes 2^29: the picture then shows shifted, or is read outside its
// memory.
//
// So a quad is cut along its own grid into cells (smaller quads of the same shape, each with the
// picture coordinates the whole has there) no longer than a given side, and only the cells that
// reach into a guard band (one target size beyond every edge) are kept: that changes no pixel that
// is seen. Cells that meet share the very same corners, so no pixel between them is drawn twice
// or missed.

#include "engine/base/Geometry.h"
#include "engine/render/QuadReading.h"

#include <vector>

namespace engine {

// Whether the quad reaches past the guard band around a target of `target` pixels (a corner that
// is not a number counts as past it).
bool reachesPastGuardBand(const TargetQuad& quad, Size target);

// The most cells one quad is cut into. A quad on the screen, however magnified, takes a few
// hundred at most; one sheared almost flat and magnified a million times over (a node scaled
// differently along its two axes, then turned inside another) would take billions, and is left
// out instead.
inline constexpr double kMaxCells = 1 << 14;

// Appends the cells of `quad` that reach into the guard band of `target`, none longer than `side`
// pixels along an edge: the quad itself when it fits. Nothing for a quad squashed to a line or
// with a corner that is not a number; nothing, and false, for one that would take more than
// kMaxCells cells.
bool cutIntoCells(const TargetQuad& quad, Size target, float side, std::vector<TargetQuad>& cells);
// Whether cutIntoCells would take kMaxCells cells at most, worked out without making them: a
// renderer that draws such a quad otherwise leaves out the same quads.
bool fewEnoughCells(const TargetQuad& quad, Size target, float side);

// The longest cell side at which SDL's software renderer draws a picture `width` texels wide
// right, with room to spare (plain colour counts as a narrow picture: its triangles overflow too,
// only later).
float sdlCellSide(int width);

} // namespace engine
