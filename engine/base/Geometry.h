#pragma once
// Points, sizes, rectangles and 2D affine transforms in design points (origin bottom left).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr bool operator==(const Vec2&) const = default;
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float midY() const { return origin.y + size.height / 2; }

    // Edges count as inside, so a touch on the border of a target still hits it.
    constexpr bool containsPoint(Vec2 p) const
    {
        // With a negative width or height no point is inside, since the minimum edge then lies
        // beyond the maximum.
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool intersectsRect(const Rect& r) const
    {
        // Looks for a gap on either axis and negates it. Touching edges count: x spans 0..10 and
        // 10..15 meet, because 10 < 10 is false.
        return !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

// | a c tx |
// | b d ty |
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    constexpr bool operator==(const AffineTransform&) const = default;

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // this * o: apply o first, then this.
    constexpr AffineTransform operator*(const AffineTransform& o) const
    {
        // A move by (10, 0) times a scale by 2 gives a = d = 2, tx = 10, so (1, 1) lands on (12,
        // 2). The other order gives tx = 20 and (22, 2).
        return {a * o.a + c * o.b,        b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d,        a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    AffineTransform inverse() const
    {
        const float det = a * d - b * c;
        // A transform that flattens the plane has no inverse; the caller gets the identity and no
        // sign of failure.
        if (det == 0)
            return {};
        const float inv = 1.0f / det;
        // Scale 2 with tx = 10 has det 4, giving a = 0.5 and tx = -20 * 0.25 = -5, which takes 12
        // back to 1.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }

    // Axis-aligned box around the transformed rectangle.
    Rect applyToRect(const Rect& r) const
    {
        // All four corners are needed, as a rotation can make any of them the extreme. A quarter
        // turn (a = 0, b = 1, c = -1, d = 0) takes the box 0, 0, 2, 1 to -1, 0, 1, 2.
        const Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                           apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
        float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
        for (const Vec2& q : p) {
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y);
            maxY = std::max(maxY, q.y);
        }
        return {minX, minY, maxX - minX, maxY - minY};
    }
};
// Floats in a row, no gaps: the transform and the corners are worked on a few floats at a time.
static_assert(sizeof(Vec2) == 2 * sizeof(float) && sizeof(Size) == 2 * sizeof(float) &&
              sizeof(AffineTransform) == 6 * sizeof(float));

struct Color4 {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color4&) const = default;
};

// n / 255 for every channel value n, looked up rather than divided: a frame takes it for every
// quad it draws.
inline constexpr auto kChannelFraction = [] {
    std::array<float, 256> fractions{};
    for (std::size_t n = 0; n < fractions.size(); ++n)
        fractions[n] = static_cast<float>(n) / 255.0f;
    return fractions;
}();

struct Color3 {
    unsigned char r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3&) const = default;
    // Each channel / 255, with `alpha`.
    constexpr Color4 withAlpha(float alpha) const
    {
        return {kChannelFraction[r], kChannelFraction[g], kChannelFraction[b], alpha};
    }
};

} // namespace engine
