/*
 * Tests whether a quad's edges follow the target's axes and moves such a quad onto whole pixels.
 * Snapping puts each corner on a corner of the bounding box, which keeps the shape only of a quad
 * that isAligned() accepts.
 */
#include "engine/render/QuadReading.h"

namespace engine {
namespace {

// Edges within this of the axes count as along them: a quarter turn computed in floats leaves the
// far corner of a huge quad a little off its axis.
bool alongAxis(double off, double length)
{
    // The fixed 0.01 pixel governs up to a length of 1000; beyond it the slack grows, to 1 pixel
    // for a side of 100000.
    return std::abs(off) <= std::max(0.01, 1e-5 * std::abs(length));
}

} // namespace

bool isAligned(const TargetQuad& quad)
{
    if (!quad.finite())
        return false;
    const double acrossX = double(quad.corners[1].x) - quad.corners[0].x;
    const double acrossY = double(quad.corners[1].y) - quad.corners[0].y;
    const double upX = double(quad.corners[3].x) - quad.corners[0].x;
    const double upY = double(quad.corners[3].y) - quad.corners[0].y;
    // After a quarter turn the bottom edge runs along y, so the left edge has to run along x.
    const bool acrossIsX = std::abs(acrossX) >= std::abs(acrossY);
    const double acrossLength = acrossIsX ? acrossX : acrossY, upLength = acrossIsX ? upY : upX;
    if (acrossLength == 0 || upLength == 0 || !alongAxis(acrossIsX ? acrossY : acrossX, acrossLength) ||
        !alongAxis(acrossIsX ? upX : upY, upLength))
        return false;
    const Vec2 uv0 = quad.uv[0], uv1 = quad.uv[1], uv3 = quad.uv[3];
    return uv1.y == uv0.y && uv3.x == uv0.x && uv1.x > uv0.x && uv3.y < uv0.y;
}

TargetQuad snappedToPixels(const TargetQuad& quad)
{
    float left = quad.corners[0].x, right = left, top = quad.corners[0].y, bottom = top;
    for (const Vec2& p : quad.corners) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    const float middleX = (left + right) / 2, middleY = (top + bottom) / 2;
    TargetQuad snapped = quad;
    for (Vec2& p : snapped.corners) {
        // Edges at 10.4 and 20.6 become 10 and 21: pixels 10 to 20, whose centres lay between
        // them.
        p.x = std::round(p.x < middleX ? left : right);
        p.y = std::round(p.y < middleY ? top : bottom);
    }
    return snapped;
}

} // namespace engine
