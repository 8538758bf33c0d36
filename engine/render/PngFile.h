#pragma once
// Writing a frame to a PNG file (the runner's screenshots).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// RGBA8 rows, top to bottom, `pitch` bytes apart, held by someone else (a frame's own memory).
struct RgbaRows {
    int width = 0, height = 0;
    const std::uint8_t* pixels = nullptr;
    std::size_t pitch = 0;
};

// Whether every pixel has full alpha (a picture that hides what is under it).
inline bool everyPixelOpaque(const RgbaRows& image)
{
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.pixels + std::size_t(y) * image.pitch;
        for (int x = 0; x < image.width; ++x)
            if (row[std::size_t(x) * 4 + 3] != 255)
                return false;
    }
    return true;
}

// Pixels as read back from a render target: RGBA8, rows top to bottom, no padding.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;

    bool empty() const { return pixels.empty(); }
    const std::uint8_t* at(int x, int y) const { return &pixels[(std::size_t(y) * width + x) * 4]; }
    RgbaRows rows() const { return {width, height, pixels.data(), std::size_t(width) * 4}; }
};

// Writes the image as an 8-bit RGB PNG (a frame has no transparency). On failure logs one line
// naming the file and the reason, and returns false; a half-written file is removed.
bool writePngFile(const std::filesystem::path& path, const RgbaRows& image);

} // namespace engine
