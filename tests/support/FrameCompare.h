#pragma once
// Two frames of the same screen compared as two ways of drawing it must agree: smoothing and the
// edges of shapes may differ by a little, so what counts is how many pixels differ by more than a
// tolerance in some channel. Where too many do, a picture of the difference can be written: the
// first frame dimmed, every differing pixel in red.

#include "engine/render/PngFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace test {

struct FrameDifference {
    long differing = 0, pixels = 0;
    bool sameSize = true;
    double share() const { return pixels ? double(differing) / double(pixels) : 0; }
};

// A pixel of `a` differs when a channel is more than `tolerance` away from `b`'s pixel there, or,
// with `reach` 1, from every value `b` has in that pixel's 3x3 neighbourhood: a picture placed a
// fraction of a pixel apart then differs only where something else is drawn.
inline bool pixelDiffers(const engine::RgbaImage& a, const engine::RgbaImage& b, int x, int y, int tolerance,
                         int reach)
{
    const std::uint8_t* p = a.at(x, y);
    for (int c = 0; c < 3; ++c) {
        int low = 255, high = 0;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= b.width || ny >= b.height)
                    continue;
                const int v = b.at(nx, ny)[c];
                low = std::min(low, v);
                high = std::max(high, v);
            }
        if (p[c] < low - tolerance || p[c] > high + tolerance)
            return true;
    }
    return false;
}

inline FrameDifference compareFrames(const engine::RgbaImage& a, const engine::RgbaImage& b, int tolerance,
                                     int reach = 0)
{
    FrameDifference difference;
    if (a.empty() || a.width != b.width || a.height != b.height) {
        difference.sameSize = false;
        return difference;
    }
    difference.pixels = long(a.width) * a.height;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            difference.differing += pixelDiffers(a, b, x, y, tolerance, reach);
    return difference;
}

inline bool writeDifferencePicture(const engine::RgbaImage& a, const engine::RgbaImage& b, int tolerance,
                                   int reach, const std::filesystem::path& file)
{
    if (a.empty() || a.width != b.width || a.height != b.height)
        return false;
    engine::RgbaImage picture = a;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const bool differs = pixelDiffers(a, b, x, y, tolerance, reach);
            std::uint8_t* p = &picture.pixels[(std::size_t(y) * a.width + x) * 4];
            for (int c = 0; c < 3; ++c)
                p[c] = differs ? (c == 0 ? 255 : 0) : std::uint8_t(p[c] / 4);
        }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    return engine::writePngFile(file, picture.rows());
}

} // namespace test
