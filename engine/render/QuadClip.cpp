/*
 * Cuts quads down to a band three target sizes wide and high. The general path runs the corners
 * through one half-plane pass per side of the band, interpolating texture coordinates at each cut.
 * The aligned path starts from that polygon, reduces it to a range along each of the quad's two
 * edges and rebuilds a quad from those ranges, so colour and the other fields carry over.
 */
#include "engine/render/QuadClip.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace engine {
namespace {

struct Band {
    float minX, minY, maxX, maxY;
};

Band guardBand(Size design)
{
    // A 640 by 960 design gives x from -640 to 1280 and y from -960 to 1920.
    return {-design.width, -design.height, 2 * design.width, 2 * design.height};
}

Vec2 lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// One Sutherland-Hodgman pass: keeps the part of `in` where inside(v) >= 0 (a linear function).
template <class Distance>
void clipAgainst(const std::vector<ClipVertex>& in, std::vector<ClipVertex>& out, Distance distance)
{
    // The lists must be different objects, since clearing the output would otherwise empty the
    // input.
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % in.size()];
        const float da = distance(a.position), db = distance(b.position);
        if (da >= 0)
            out.push_back(a);
        if ((da >= 0) != (db >= 0)) {
            // One distance is negative and the other is not, so the divisor cannot be zero. With
            // da = 30 and db = -10, t is 0.75 and the cut lies three quarters of the way to b.
            const float t = da / (da - db);
            out.push_back({lerp(a.position, b.position, t), lerp(a.uv, b.uv, t)});
        }
    }
}

} // namespace

bool reachesPastGuardBand(const DrawQuad& quad, Size design)
{
    const Band band = guardBand(design);
    for (const Vec2& p : quad.corners)
        if (!(p.x >= band.minX && p.x <= band.maxX && p.y >= band.minY && p.y <= band.maxY))
            return true; // a NaN corner counts as out
    return false;
}

void clipToGuardBand(const DrawQuad& quad, Size design, std::vector<ClipVertex>& polygon)
{
    const Band band = guardBand(design);
    std::vector<ClipVertex> other;
    polygon.clear();
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(quad.corners[i].x) || !std::isfinite(quad.corners[i].y))
            return;
        polygon.push_back({quad.corners[i], quad.uv[i]});
    }
    // Four passes, an even number, so the result ends up back in the caller's list.
    clipAgainst(polygon, other, [&](Vec2 p) { return p.x - band.minX; });
    clipAgainst(other, polygon, [&](Vec2 p) { return band.maxX - p.x; });
    clipAgainst(polygon, other, [&](Vec2 p) { return p.y - band.minY; });
    clipAgainst(other, polygon, [&](Vec2 p) { return band.maxY - p.y; });
    if (polygon.size() < 3)
        polygon.clear();
}

bool clipAlignedQuad(const DrawQuad& quad, Size design, Size texels, DrawQuad& clipped)
{
    std::vector<ClipVertex> polygon;
    clipToGuardBand(quad, design, polygon);
    if (polygon.empty())
        return false;
    // Each point of the quad is corner 0 plus a share of each edge; the visible part spans a
    // range of both shares.
    const Vec2 p0 = quad.corners[0];
    const Vec2 across{quad.corners[1].x - p0.x, quad.corners[1].y - p0.y};
    const Vec2 up{quad.corners[3].x - p0.x, quad.corners[3].y - p0.y};
    // Twice the signed area of the triangle on both edges; zero means the edges span no area and
    // the shares below cannot be solved.
    const float det = across.x * up.y - across.y * up.x;
    if (det == 0)
        return false;
    // The ranges start inverted so that the first vertex sets both ends.
    float aMin = 1, aMax = 0, bMin = 1, bMax = 0;
    for (const ClipVertex& v : polygon) {
        const Vec2 d{v.position.x - p0.x, v.position.y - p0.y};
        const float a = std::clamp((d.x * up.y - d.y * up.x) / det, 0.0f, 1.0f);
        const float b = std::clamp((across.x * d.y - across.y * d.x) / det, 0.0f, 1.0f);
        aMin = std::min(aMin, a), aMax = std::max(aMax, a), bMin = std::min(bMin, b), bMax = std::max(bMax, b);
    }
    // Shares of the edges, in texels of the picture's part that the quad shows.
    const Vec2 uv0 = quad.uv[0];
    const Vec2 uvAcross{quad.uv[1].x - uv0.x, quad.uv[1].y - uv0.y}, uvUp{quad.uv[3].x - uv0.x, quad.uv[3].y - uv0.y};
    // Widens a range outward to whole texels: 0.33 to 0.52 over 10 texels becomes 0.3 to 0.6. An
    // edge spanning less than one texel keeps its full length.
    auto snap = [](float lo, float hi, float texelsAlong) {
        if (texelsAlong < 1)
            return std::pair{0.0f, 1.0f};
        return std::pair{std::floor(lo * texelsAlong) / texelsAlong, std::ceil(hi * texelsAlong) / texelsAlong};
    };
    std::tie(aMin, aMax) = snap(aMin, aMax, std::hypot(uvAcross.x * texels.width, uvAcross.y * texels.height));
    std::tie(bMin, bMax) = snap(bMin, bMax, std::hypot(uvUp.x * texels.width, uvUp.y * texels.height));
    clipped = quad;
    // Same corner order as the quad: start, along across, both, along up.
    const float shares[4][2] = {{aMin, bMin}, {aMax, bMin}, {aMax, bMax}, {aMin, bMax}};
    for (int i = 0; i < 4; ++i) {
        const float a = shares[i][0], b = shares[i][1];
        clipped.corners[i] = {p0.x + across.x * a + up.x * b, p0.y + across.y * a + up.y * b};
        clipped.uv[i] = {uv0.x + uvAcross.x * a + uvUp.x * b, uv0.y + uvAcross.y * a + uvUp.y * b};
    }
    return true;
}

} // namespace engine
