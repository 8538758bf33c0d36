#pragma once
// Screenshots of the current frame (what the window would show, fade included) as PNG files of
// 640x960 pixels times the shot scale (2 shows the pictures at their full resolution), drawn
// offscreen by SDL's software renderer or by OpenGL ES 2.0 on a headless EGL context: no display
// needed. The renderer (and SDL, or EGL and GL) is loaded with the first shot.

#include "engine/render/Renderer.h"

#include <filesystem>
#include <memory>

namespace engine {
class DrawList;
} // namespace engine

namespace headless {

class Shots {
public:
    explicit Shots(int scale = 1, engine::RendererKind kind = engine::RendererKind::Sdl);
    ~Shots();
    Shots(const Shots&) = delete;
    Shots& operator=(const Shots&) = delete;

    // Draws the running scene and writes it to `file`, making its folder if needed. False (with
    // one reported line) when the frame cannot be drawn or written.
    bool write(const std::filesystem::path& file);
    // Draws the running scene without writing it, into `stats` what it took. False (reported)
    // when it cannot be drawn.
    bool draw(engine::FrameStats& stats);

private:
    bool drawFrame(bool letGo);

    std::unique_ptr<engine::Renderer> renderer_; // made on the first shot
    std::unique_ptr<engine::DrawList> scratch_;
    int scale_ = 1;
    engine::RendererKind kind_;
};

} // namespace headless
