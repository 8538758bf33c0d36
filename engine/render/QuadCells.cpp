#include "engine/render/QuadCells.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct Band {
    double minX, minY, maxX, maxY;
};

Band guardBand(Size target)
{
    return {-double(target.width), -double(target.height), 2.0 * target.width, 2.0 * target.height};
}

struct DVec {
    double x, y;
};

} // namespace

bool reachesPastGuardBand(const TargetQuad& quad, Size target)
{
    const Band band = guardBand(target);
    for (const Vec2& p : quad.corners)
        if (!(p.x >= band.minX && p.x <= band.maxX && p.y >= band.minY && p.y <= band.maxY))
            return true;
    return false;
}

namespace {

// The cells, into `cells` unless it is null (then only whether they are few enough).
bool cut(const TargetQuad& quad, Size target, float side, std::vector<TargetQuad>* cells)
{
    if (!quad.finite())
        return true;
    // In doubles: a corner of a huge quad lies millions of pixels away, and the cells near the
    // target are small differences of such numbers.
    const DVec p0{quad.corners[0].x, quad.corners[0].y};
    const DVec across{quad.corners[1].x - p0.x, quad.corners[1].y - p0.y};
    const DVec up{quad.corners[3].x - p0.x, quad.corners[3].y - p0.y};
    const double det = across.x * up.y - across.y * up.x;
    if (det == 0 || !std::isfinite(det))
        return true;
    const double acrossLength = std::hypot(across.x, across.y), upLength = std::hypot(up.x, up.y);
    if (acrossLength <= side && upLength <= side && !reachesPastGuardBand(quad, target)) {
        if (cells)
            cells->push_back(quad);
        return true;
    }
    // The band's corners in shares of the two edges: the range of the quad that can reach it.
    const Band band = guardBand(target);
    double aMin = 1, aMax = 0, bMin = 1, bMax = 0;
    for (const DVec corner : {DVec{band.minX, band.minY},
                              {band.maxX, band.minY},
                              {band.maxX, band.maxY},
                              {band.minX, band.maxY}}) {
        const double dx = corner.x - p0.x, dy = corner.y - p0.y;
        const double a = (dx * up.y - dy * up.x) / det, b = (across.x * dy - across.y * dx) / det;
        aMin = std::min(aMin, a), aMax = std::max(aMax, a), bMin = std::min(bMin, b),
        bMax = std::max(bMax, b);
    }
    aMin = std::max(aMin, 0.0), aMax = std::min(aMax, 1.0), bMin = std::max(bMin, 0.0),
    bMax = std::min(bMax, 1.0);
    if (!(aMax > aMin && bMax > bMin))
        return true;
    const double aStep = side / acrossLength, bStep = side / upLength;
    // Counted in doubles: a sheared quad's count passes any int.
    const double columnCount = std::ceil((aMax - aMin) / aStep), rowCount = std::ceil((bMax - bMin) / bStep);
    if (!(columnCount * rowCount <= kMaxCells))
        return false;
    if (!cells)
        return true;
    const int columns = int(columnCount), rows = int(rowCount);
    // A cell's corners, worked out the same way by every cell that shares them.
    auto shareA = [&](int i) { return std::min(aMin + i * aStep, aMax); };
    auto shareB = [&](int j) { return std::min(bMin + j * bStep, bMax); };
    const Vec2 uv0 = quad.uv[0], uvAcross = quad.uv[1] - quad.uv[0], uvUp = quad.uv[3] - quad.uv[0];
    auto corner = [&](double a, double b, Vec2& position, Vec2& uv) {
        position = {float(p0.x + across.x * a + up.x * b), float(p0.y + across.y * a + up.y * b)};
        uv = uv0 + uvAcross * float(a) + uvUp * float(b);
    };
    // Cells whose corners a float cannot place (a quad beyond any sense) are left out.
    const double reach = 2.0 * side;
    auto placed = [&](const TargetQuad& cell) {
        for (const Vec2& p : cell.corners)
            if (!(p.x >= band.minX - reach && p.x <= band.maxX + reach && p.y >= band.minY - reach &&
                  p.y <= band.maxY + reach))
                return false;
        return true;
    };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            TargetQuad cell;
            const double a0 = shareA(i), a1 = shareA(i + 1), b0 = shareB(j), b1 = shareB(j + 1);
            corner(a0, b0, cell.corners[0], cell.uv[0]);
            corner(a1, b0, cell.corners[1], cell.uv[1]);
            corner(a1, b1, cell.corners[2], cell.uv[2]);
            corner(a0, b1, cell.corners[3], cell.uv[3]);
            if (placed(cell))
                cells->push_back(cell);
        }
    return true;
}

} // namespace

bool cutIntoCells(const TargetQuad& quad, Size target, float side, std::vector<TargetQuad>& cells)
{
    return cut(quad, target, side, &cells);
}

bool fewEnoughCells(const TargetQuad& quad, Size target, float side)
{
    return cut(quad, target, side, nullptr);
}

float sdlCellSide(int width)
{
    // A quarter of the limit; twice a triangle's area is at most its cell's area.
    constexpr double kLimit = double(1 << 27);
    return float(std::floor(std::sqrt(kLimit / std::max(16, width))));
}

} // namespace engine
