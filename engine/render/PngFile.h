#pragma once
// Writing a frame to a PNG file (the runner's screenshots).

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// Pixels as read back from a render target: RGBA8, rows top to bottom, no padding.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;

    bool empty() const { return pixels.empty(); }
    const std::uint8_t* at(int x, int y) const { return &pixels[(std::size_t(y) * width + x) * 4]; }
};

// Writes the image as an 8-bit RGB PNG (a frame has no transparency). On failure logs one line
// naming the file and the reason, and returns false; a half-written file is removed.
bool writePngFile(const std::filesystem::path& path, const RgbaImage& image);

} // namespace engine
