#include "engine/render/sdl/TurnedPainter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct Texel {
    float r, g, b, a; // 0..255
};

Texel texelAt(const PaintPicture& picture, int x, int y)
{
    x = std::clamp(x, 0, picture.width - 1);
    y = std::clamp(y, 0, picture.height - 1);
    const std::uint8_t* p = picture.pixels + std::size_t(y) * picture.pitch + std::size_t(x) * 4;
    return {float(p[0]), float(p[1]), float(p[2]), float(p[3])};
}

// The picture at (u, v), 0..1 across it, between the four nearest texel centres.
Texel sample(const PaintPicture& picture, double u, double v)
{
    if (!picture.pixels)
        return {255, 255, 255, 255};
    const double x = u * picture.width - 0.5, y = v * picture.height - 0.5;
    const double left = std::floor(x), top = std::floor(y);
    const float fx = float(x - left), fy = float(y - top);
    const int ix = int(left), iy = int(top);
    const Texel a = texelAt(picture, ix, iy), b = texelAt(picture, ix + 1, iy);
    const Texel c = texelAt(picture, ix, iy + 1), d = texelAt(picture, ix + 1, iy + 1);
    auto mix = [&](float p, float q, float r, float s) {
        return (p * (1 - fx) + q * fx) * (1 - fy) + (r * (1 - fx) + s * fx) * fy;
    };
    return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b),
            mix(a.a, b.a, c.a, d.a)};
}

std::uint8_t byteOf(float value)
{
    return std::uint8_t(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

} // namespace

void paintQuad(const PaintTarget& target, const TargetQuad& quad, const PaintPicture& picture, Rgba8 colour,
               Blend blend)
{
    // Shares (a, b) of the quad's two edges at a point, from its corner 0, in doubles: a corner of
    // a huge quad lies millions of pixels away.
    const double x0 = quad.corners[0].x, y0 = quad.corners[0].y;
    const double ax = double(quad.corners[1].x) - x0, ay = double(quad.corners[1].y) - y0;
    const double bx = double(quad.corners[3].x) - x0, by = double(quad.corners[3].y) - y0;
    const double det = ax * by - ay * bx;
    if (det == 0 || !std::isfinite(det))
        return;
    // a = (dx * by - dy * bx) / det, b = (ax * dy - ay * dx) / det, with dx and dy from corner 0:
    // linear in x along a row.
    const double aPerX = by / det, aPerY = -bx / det, bPerX = -ay / det, bPerY = ax / det;
    const Vec2 uv0 = quad.uv[0], uvA = quad.uv[1] - quad.uv[0], uvB = quad.uv[3] - quad.uv[0];
    const int left = std::max(0, target.clip.x),
              right = std::min(target.width, target.clip.x + target.clip.width);
    const int top = std::max(0, target.clip.y),
              bottom = std::min(target.height, target.clip.y + target.clip.height);
    const float tint[4] = {colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f};
    for (int y = top; y < bottom; ++y) {
        const double dy = y + 0.5 - y0;
        // Where along the row both shares lie in [0, 1): each bounds x from one side. The bounds
        // are widened by a pixel; each pixel's own shares decide.
        const double a0 = (-x0) * aPerX + dy * aPerY, b0 = (-x0) * bPerX + dy * bPerY; // at x = -0.5
        double from = left, to = right;
        auto bound = [&](double atZero, double perX) {
            // 0 <= atZero + perX * (x + 0.5) < 1
            if (perX == 0) {
                if (!(atZero >= 0 && atZero < 1))
                    to = from; // nothing on this row
                return;
            }
            double lowX = (0 - atZero) / perX - 0.5, highX = (1 - atZero) / perX - 0.5;
            if (lowX > highX)
                std::swap(lowX, highX);
            from = std::max(from, std::floor(lowX) - 1);
            to = std::min(to, std::ceil(highX) + 2);
        };
        bound(a0, aPerX);
        bound(b0, bPerX);
        if (!(from < to))
            continue; // nothing of the quad on this row (the bounds may lie past any int)
        std::uint8_t* row = target.pixels + std::size_t(y) * target.pitch;
        for (int x = int(from); x < int(to); ++x) {
            const double dx = x + 0.5 - x0;
            const double a = (dx * by - dy * bx) / det, b = (ax * dy - ay * dx) / det;
            if (!(a >= 0 && a < 1 && b >= 0 && b < 1))
                continue;
            const Texel t = sample(picture, uv0.x + uvA.x * a + uvB.x * b, uv0.y + uvA.y * a + uvB.y * b);
            const float alpha = t.a / 255.0f * tint[3];
            std::uint8_t* p = row + std::size_t(x) * 4;
            const float source[3] = {t.r * tint[0], t.g * tint[1], t.b * tint[2]};
            if (blend == Blend::Additive) {
                for (int c = 0; c < 3; ++c)
                    p[c] = byteOf(p[c] + source[c] * alpha);
            } else {
                for (int c = 0; c < 3; ++c)
                    p[c] = byteOf(source[c] * alpha + p[c] * (1 - alpha));
                p[3] = byteOf(255 * alpha + p[3] * (1 - alpha));
            }
        }
    }
}

} // namespace engine
