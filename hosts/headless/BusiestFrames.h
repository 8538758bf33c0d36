#pragma once
// What --stats reports: for each screen shown, the frame that took the most draw calls to draw.
// A screen is what a "scene CLASS" trace event names; a screen shown twice is one row.

#include "engine/render/Renderer.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace headless {

class BusiestFrames {
public:
    // Sees every trace event: "scene CLASS" starts that screen's frames.
    void noteEvent(std::string_view event);
    // A frame of the screen shown now, drawn at `time` (virtual seconds).
    void frame(double time, const engine::FrameStats& stats);

    struct Screen {
        std::string name;
        engine::FrameStats busiest;
        double at = 0; // the busiest frame's time
        long frames = 0;
    };
    const std::vector<Screen>& screens() const { return screens_; }

    // One line a screen, in the order they were first shown:
    // "stats CLASS: busiest frame N draw calls, Q quads, at T s (F frames)".
    void write(std::ostream& out) const;

private:
    std::vector<Screen> screens_;
    std::size_t current_ = 0; // into screens_, once there is one
};

} // namespace headless
