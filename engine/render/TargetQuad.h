#pragma once
// A draw-list quad as a render target sees it: design points (origin bottom left) stretched over
// the target's pixels (origin top left, y down) with independent horizontal and vertical factors,
// as the view's exact fit does for touches. Renderers read quads through here.

#include "engine/base/Geometry.h"
#include "engine/scene/DrawList.h"

#include <cmath>

namespace engine {

struct TargetMapping {
    float scaleX = 1, scaleY = 1;
    float designHeight = 960;

    static TargetMapping between(Size design, Size target)
    {
        return {target.width / design.width, target.height / design.height, design.height};
    }
    Vec2 toTarget(Vec2 design) const { return {design.x * scaleX, (designHeight - design.y) * scaleY}; }
};

struct TargetQuad {
    // The picture's bottom-left, bottom-right, top-right and top-left corners, in target pixels.
    Vec2 corners[4];
    Vec2 uv[4]; // 0..1, v down the picture

    bool finite() const
    {
        for (const Vec2& p : corners)
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return false;
        return true;
    }
};

inline TargetQuad toTarget(const DrawQuad& quad, const TargetMapping& mapping)
{
    TargetQuad out;
    for (int i = 0; i < 4; ++i) {
        out.corners[i] = mapping.toTarget(quad.corners[i]);
        out.uv[i] = quad.uv[i];
    }
    return out;
}

// The picture coordinates anywhere on a quad's plane. A quad is a rectangle through an affine
// transform (a parallelogram), so its picture coordinates are an affine function of the position:
// a cut of it gets exactly the coordinates the whole would have drawn there.
class PictureCoordinates {
public:
    explicit PictureCoordinates(const TargetQuad& quad)
        : origin_(quad.corners[0]), uv0_(quad.uv[0]), uvAcross_(quad.uv[1] - quad.uv[0]),
          uvUp_(quad.uv[3] - quad.uv[0])
    {
        const Vec2 across = quad.corners[1] - origin_, up = quad.corners[3] - origin_;
        const float det = across.x * up.y - across.y * up.x;
        valid_ = det != 0 && std::isfinite(det);
        if (valid_) // the inverse of the matrix whose columns are `across` and `up`
            inverse_ = {up.y / det, -up.x / det, -across.y / det, across.x / det};
    }
    // False for a quad squashed to a line or a point: it covers no pixel.
    bool valid() const { return valid_; }
    Vec2 at(Vec2 p) const
    {
        const Vec2 d = p - origin_;
        const float a = inverse_.a * d.x + inverse_.b * d.y, b = inverse_.c * d.x + inverse_.d * d.y;
        return uv0_ + uvAcross_ * a + uvUp_ * b;
    }

private:
    struct Matrix {
        float a = 0, b = 0, c = 0, d = 0;
    };
    Vec2 origin_, uv0_, uvAcross_, uvUp_;
    Matrix inverse_;
    bool valid_ = false;
};

} // namespace engine
