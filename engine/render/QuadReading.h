#pragma once
// The one place renderers read draw-list quads (each through DrawList::at(), the quad with what
// the list keeps beside it): a quad as a render target sees it (design points,
// origin bottom left, stretched over the target's pixels, origin top left, y down, with
// independent horizontal and vertical factors as the view's exact fit does for touches), its
// picture, colour, blend and clip, and which quads a frame need not draw at all.

#include "engine/base/Geometry.h"
#include "engine/scene/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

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

inline TargetQuad toTarget(const ListQuad& listed, const TargetMapping& mapping)
{
    TargetQuad out;
    for (int i = 0; i < 4; ++i) {
        out.corners[i] = mapping.toTarget(listed.quad.corners[i]);
        out.uv[i] = listed.extras.uv[i];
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

// Whether the quad's edges run along the target's axes (upright, turned a quarter, mirrored), its
// picture not squashed to nothing, and its picture coordinates a plain part of the picture (left
// to right along its bottom edge, bottom to top along its left edge), as every draw-list quad's are.
bool isAligned(const TargetQuad& quad);

// An aligned quad placed on the whole pixels whose centres it covers, its corners keeping their
// places in its picture. SDL can place a copy of a picture no finer, so both renderers draw such
// quads so: an edge lands where it lands in the other.
TargetQuad snappedToPixels(const TargetQuad& quad);

inline Texture* pictureOf(const ListQuad& listed)
{
    return listed.quad.texture;
}

// Tint and opacity, 8 bits a channel (straight alpha).
struct Rgba8 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

inline std::uint8_t toByte(float channel)
{
    return std::uint8_t(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

inline Rgba8 colourOf(const ListQuad& listed)
{
    const Color4& c = listed.quad.color;
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

enum class Blend {
    Alpha,    // over what is there, by the picture's alpha times the opacity
    Additive, // added to what is there (particles' glow)
};

inline Blend blendOf(const ListQuad& listed)
{
    return listed.extras.additive ? Blend::Additive : Blend::Alpha;
}

// Whole target pixels, origin top left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
    bool empty() const { return width <= 0 || height <= 0; }
};

// The pixels of a target of `target` pixels that the quad's clip keeps, widened to whole pixels;
// nothing when it is not clipped. Worked out in doubles and cut to the target: a clip under a
// magnified node lies billions of pixels away, past what an int holds. A clip that keeps nothing
// of the target (or is not a number) is empty.
inline std::optional<PixelRect> clipOf(const ListQuad& listed, const TargetMapping& mapping, Size target)
{
    if (!listed.extras.clipped)
        return std::nullopt;
    const Rect& clip = listed.extras.clip;
    const Vec2 topLeft = mapping.toTarget({clip.minX(), clip.maxY()});
    const Vec2 bottomRight = mapping.toTarget({clip.maxX(), clip.minY()});
    const double left = std::max(0.0, std::floor(double(topLeft.x)));
    const double top = std::max(0.0, std::floor(double(topLeft.y)));
    const double right = std::min(double(target.width), std::ceil(double(bottomRight.x)));
    const double bottom = std::min(double(target.height), std::ceil(double(bottomRight.y)));
    if (!(clip.size.width > 0 && clip.size.height > 0 && right > left && bottom > top))
        return PixelRect{}; // NaN fails every comparison
    return PixelRect{int(left), int(top), int(right - left), int(bottom - top)};
}

// Wholly off the design area (with a point to spare): it would draw nothing.
inline bool offTheScreen(const ListQuad& listed, Size design)
{
    const DrawQuad& quad = listed.quad;
    float left = quad.corners[0].x, right = left, bottom = quad.corners[0].y, top = bottom;
    for (const Vec2& corner : quad.corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        bottom = std::min(bottom, corner.y);
        top = std::max(top, corner.y);
    }
    return right < -1 || top < -1 || left > design.width + 1 || bottom > design.height + 1;
}

// A picture upright over the whole design area at full opacity, drawn as it is (not added, not
// clipped): if its pixels are opaque, nothing drawn before it shows.
inline bool coversTheScreen(const ListQuad& listed, Size design)
{
    const DrawQuad& quad = listed.quad;
    if (!quad.texture || listed.extras.additive || listed.extras.clipped || toByte(quad.color.a) != 255 ||
        std::abs(quad.corners[1].y - quad.corners[0].y) >= 0.01f ||
        std::abs(quad.corners[3].x - quad.corners[0].x) >= 0.01f)
        return false;
    const float left = std::min(quad.corners[0].x, quad.corners[1].x);
    const float right = std::max(quad.corners[0].x, quad.corners[1].x);
    const float bottom = std::min(quad.corners[0].y, quad.corners[3].y);
    const float top = std::max(quad.corners[0].y, quad.corners[3].y);
    return left <= 0 && bottom <= 0 && right >= design.width && top >= design.height;
}

// The first quad worth drawing: an opaque picture that covers the screen (a later part of an
// activity laid over the earlier ones) hides all that comes before it, which is then neither drawn
// nor uploaded. `opaque(texture)` says whether every pixel of a picture is opaque.
template <class Opaque>
std::size_t firstShownQuad(const DrawList& list, Size design, Opaque opaque)
{
    for (std::size_t i = list.size(); i > 0; --i)
        if (const ListQuad listed = list.at(i - 1); coversTheScreen(listed, design) && opaque(*listed.quad.texture))
            return i - 1;
    return 0;
}

} // namespace engine
