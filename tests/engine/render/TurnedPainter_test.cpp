// The offscreen painter of turned quads: a pixel is painted exactly when its centre lies inside
// the quad, however far away the quad's corners lie, and its picture is smoothed between texel
// centres. Found by the drawing fuzzer: a row whose part of a sheared, magnified quad lay past
// what an int holds was taken as one (undefined behaviour).

#include "engine/render/sdl/TurnedPainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr int kWidth = 40, kHeight = 30;

bool centreInside(const TargetQuad& quad, int x, int y)
{
    const double x0 = quad.corners[0].x, y0 = quad.corners[0].y;
    const double ax = double(quad.corners[1].x) - x0, ay = double(quad.corners[1].y) - y0;
    const double bx = double(quad.corners[3].x) - x0, by = double(quad.corners[3].y) - y0;
    const double det = ax * by - ay * bx, dx = x + 0.5 - x0, dy = y + 0.5 - y0;
    const double a = (dx * by - dy * bx) / det, b = (ax * dy - ay * dx) / det;
    return a >= 0 && a < 1 && b >= 0 && b < 1;
}

TargetQuad parallelogram(Vec2 origin, Vec2 across, Vec2 up)
{
    TargetQuad quad;
    quad.corners[0] = origin;
    quad.corners[1] = origin + across;
    quad.corners[2] = origin + across + up;
    quad.corners[3] = origin + up;
    quad.uv[0] = {0, 1}, quad.uv[1] = {1, 1}, quad.uv[2] = {1, 0}, quad.uv[3] = {0, 0};
    return quad;
}

TEST(TurnedPainter, PaintsThePixelsWhoseCentresTheQuadCoversAndNoOthers)
{
    struct Case {
        const char* what;
        TargetQuad quad;
    };
    const Case cases[] = {
        {"turned 30 degrees", parallelogram({20, 2}, {17.3f, 10}, {-10, 17.3f})},
        {"mirrored and slanted", parallelogram({30, 25}, {-20, -3}, {4, -18})},
        {"a sliver a million pixels long", parallelogram({-5e5f, -3e5f}, {1e6f, 6e5f}, {0.2f, -0.4f})},
        {"sheared flat, its rows' parts past an int",
         parallelogram({1e12f, 15}, {-3e12f, 1e-3f}, {9e12f, 0.7f})},
        {"wholly beside the target", parallelogram({100, 100}, {50, 10}, {-10, 50})},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> pixels(std::size_t(kWidth) * kHeight * 4, 0);
        paintQuad({pixels.data(), kWidth, kHeight, std::size_t(kWidth) * 4, {0, 0, kWidth, kHeight}}, c.quad,
                  {}, {255, 255, 255, 255}, Blend::Alpha);
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                wrong += (pixels[(std::size_t(y) * kWidth + x) * 4] == 255) != centreInside(c.quad, x, y);
        EXPECT_EQ(wrong, 0) << c.what;
    }
}

TEST(TurnedPainter, SmoothsBetweenTexelCentresAndBlendsAsAGpuDoes)
{
    // Two texels, black and white, stretched over 40 pixels: halfway between their centres (the
    // picture's middle, between pixels 19 and 20) is mid grey, each outer quarter its texel's own
    // colour.
    const std::uint8_t texels[8] = {0, 0, 0, 255, 255, 255, 255, 255};
    std::vector<std::uint8_t> pixels(std::size_t(kWidth) * kHeight * 4, 100);
    const TargetQuad quad = parallelogram({0, float(kHeight)}, {float(kWidth), 0}, {0, -float(kHeight)});
    paintQuad({pixels.data(), kWidth, kHeight, std::size_t(kWidth) * 4, {0, 0, kWidth, kHeight}}, quad,
              {texels, 2, 1, 8}, {255, 255, 255, 128}, Blend::Alpha);
    auto red = [&](int x) { return int(pixels[(std::size_t(10) * kWidth + x) * 4]); };
    // Half opacity over 100: 50 + the picture's half.
    EXPECT_NEAR(red(2), 50, 1);
    EXPECT_NEAR(red(37), 50 + 128, 1);
    EXPECT_NEAR((red(19) + red(20)) / 2.0, 50 + 64, 1);
    EXPECT_LT(red(19), red(20));
    // Added, the same half of the picture goes on top of what is there.
    std::vector<std::uint8_t> added(std::size_t(kWidth) * kHeight * 4, 100);
    paintQuad({added.data(), kWidth, kHeight, std::size_t(kWidth) * 4, {0, 0, kWidth, kHeight}}, quad,
              {texels, 2, 1, 8}, {255, 255, 255, 128}, Blend::Additive);
    EXPECT_NEAR(int(added[(std::size_t(10) * kWidth + 37) * 4]), 100 + 128, 1);
    EXPECT_NEAR(int(added[(std::size_t(10) * kWidth + 2) * 4]), 100, 1);
}

} // namespace
} // namespace engine
