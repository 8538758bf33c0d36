#include "engine/render/sdl/AlignedCopies.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Float noise below this share of a texel does not widen a copy by a whole texel.
constexpr double kTexelSlack = 1e-3;

// In doubles: a corner of a huge quad lies millions of pixels away, and the part on the target is
// a small difference of such numbers.
struct DVec {
    double x = 0, y = 0;
    DVec operator+(DVec o) const { return {x + o.x, y + o.y}; }
    DVec operator*(double s) const { return {x * s, y * s}; }
};

DVec toD(Vec2 v)
{
    return {v.x, v.y};
}
DVec between(Vec2 from, Vec2 to)
{
    return {double(to.x) - from.x, double(to.y) - from.y};
}

// One edge of the quad: shares 0..1 along it map linearly to texel coordinates `texel0`..`texel1`.
struct Edge {
    double texel0, texel1;
    double texelPixels; // how long one texel is on the target
};

// A run of the edge to copy: shares and the whole texels they cover.
struct Run {
    double share0, share1;
    int texel0, texel1; // texel0 < texel1
};

void runsAlong(const Edge& edge, double visible0, double visible1, double hugeTexel, std::vector<Run>& runs)
{
    runs.clear();
    const double span = edge.texel1 - edge.texel0;
    auto texelAt = [&](double share) { return edge.texel0 + share * span; };
    auto shareAt = [&](double texel) { return (texel - edge.texel0) / span; };
    const double lowest = std::min(edge.texel0, edge.texel1), highest = std::max(edge.texel0, edge.texel1);
    const double from = std::min(texelAt(visible0), texelAt(visible1));
    const double to = std::max(texelAt(visible0), texelAt(visible1));
    const int first = int(std::floor(std::max(from, lowest) + kTexelSlack));
    const int last = int(std::ceil(std::min(to, highest) - kTexelSlack));
    if (last <= first)
        return;
    auto add = [&](int texel0, int texel1, double cutFrom, double cutTo) {
        const double a = shareAt(texel0), b = shareAt(texel1);
        const double share0 = std::max(std::min(a, b), cutFrom), share1 = std::min(std::max(a, b), cutTo);
        if (share1 > share0)
            runs.push_back({share0, share1, texel0, texel1});
    };
    if (edge.texelPixels <= hugeTexel) {
        add(first, last, 0, 1);
        return;
    }
    for (int texel = first; texel < last; ++texel)
        add(texel, texel + 1, visible0, visible1);
}

// The shares of an edge running from `start` by `length` (target pixels, along one axis) that lie
// within 0..`extent`.
bool visibleShares(double start, double length, double extent, double& share0, double& share1)
{
    const double a = (0 - start) / length, b = (extent - start) / length;
    share0 = std::max(0.0, std::min(a, b));
    share1 = std::min(1.0, std::max(a, b));
    return share1 > share0;
}

} // namespace

void alignedCopies(const TargetQuad& quad, Size target, Size texels, std::vector<AlignedCopy>& copies)
{
    const DVec p0 = toD(quad.corners[0]);
    const DVec across = between(quad.corners[0], quad.corners[1]),
               up = between(quad.corners[0], quad.corners[3]);
    const bool acrossIsX = std::abs(across.x) >= std::abs(across.y);
    // Shares of each edge on the target. Edges a little off the axes drift across a huge quad, so
    // each edge is followed through the point of the quad at the target's centre.
    const double det = across.x * up.y - across.y * up.x;
    const DVec centre{target.width / 2.0 - p0.x, target.height / 2.0 - p0.y};
    const double aCentre = (centre.x * up.y - centre.y * up.x) / det;
    const double bCentre = (across.x * centre.y - across.y * centre.x) / det;
    const DVec acrossFrom = p0 + up * bCentre, upFrom = p0 + across * aCentre;
    double a0, a1, b0, b1;
    if (!visibleShares(acrossIsX ? acrossFrom.x : acrossFrom.y, acrossIsX ? across.x : across.y,
                       acrossIsX ? target.width : target.height, a0, a1) ||
        !visibleShares(acrossIsX ? upFrom.y : upFrom.x, acrossIsX ? up.y : up.x,
                       acrossIsX ? target.height : target.width, b0, b1))
        return;
    // Along the bottom edge texels go left to right; up the left edge, rows go from the bottom up.
    Edge acrossEdge{double(quad.uv[0].x) * texels.width, double(quad.uv[1].x) * texels.width, 0};
    Edge upEdge{double(quad.uv[0].y) * texels.height, double(quad.uv[3].y) * texels.height, 0};
    acrossEdge.texelPixels = std::hypot(across.x, across.y) / std::abs(acrossEdge.texel1 - acrossEdge.texel0);
    upEdge.texelPixels = std::hypot(up.x, up.y) / std::abs(upEdge.texel1 - upEdge.texel0);
    const double hugeTexel = std::min(target.width, target.height) / 8.0;
    static thread_local std::vector<Run> acrossRuns, upRuns;
    runsAlong(acrossEdge, a0, a1, hugeTexel, acrossRuns);
    runsAlong(upEdge, b0, b1, hugeTexel, upRuns);

    // SDL turns a picture's x axis to (cos, sin) and its downward axis to (-sin, cos); where the
    // quad's downward axis points the other way, its rows are reversed first.
    const int quarterTurns =
        int(std::lround(std::atan2(across.y, across.x) / (3.14159265358979323846 / 2)) + 4) % 4;
    static constexpr double kCos[4] = {1, 0, -1, 0}, kSin[4] = {0, 1, 0, -1};
    const bool mirrored = -up.x * -kSin[quarterTurns] + -up.y * kCos[quarterTurns] < 0;
    const bool sideways = quarterTurns % 2 == 1; // before the turn its across edge lies along x
    for (const Run& runA : acrossRuns)
        for (const Run& runB : upRuns) {
            // Whole pixels: those whose centres the part covers, so that copies side by side meet
            // without a gap or an overlap (SDL drops a copy's fractions of a pixel).
            const DVec from = p0 + across * runA.share0 + up * runB.share0;
            const DVec to = p0 + across * runA.share1 + up * runB.share1;
            const double left = std::round(std::min(from.x, to.x)),
                         right = std::round(std::max(from.x, to.x));
            const double top = std::round(std::min(from.y, to.y)),
                         bottom = std::round(std::max(from.y, to.y));
            if (right <= left || bottom <= top)
                continue;
            const double width = sideways ? bottom - top : right - left;
            const double height = sideways ? right - left : bottom - top;
            const double centreX = (left + right) / 2, centreY = (top + bottom) / 2;
            copies.push_back(
                {{runA.texel0, runB.texel0, runA.texel1 - runA.texel0, runB.texel1 - runB.texel0},
                 {float(centreX - width / 2), float(centreY - height / 2), float(width), float(height)},
                 quarterTurns,
                 mirrored});
        }
}

} // namespace engine
