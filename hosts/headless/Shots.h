#pragma once
// Screenshots of the current frame (what the window would show, fade included) as PNG files of
// 640x960 pixels times the shot scale (2 shows the pictures at their full resolution), drawn by
// SDL's software renderer onto a surface: no display needed. SDL is loaded with the first shot.

#include <filesystem>
#include <memory>

namespace engine {
class DrawList;
class Renderer;
} // namespace engine

namespace headless {

class Shots {
public:
    explicit Shots(int scale = 1);
    ~Shots();
    Shots(const Shots&) = delete;
    Shots& operator=(const Shots&) = delete;

    // Draws the running scene and writes it to `file`, making its folder if needed. False (with
    // one reported line) when the frame cannot be drawn or written.
    bool write(const std::filesystem::path& file);

private:
    std::unique_ptr<engine::Renderer> renderer_; // made on the first shot
    std::unique_ptr<engine::DrawList> scratch_;
    int scale_ = 1;
};

} // namespace headless
