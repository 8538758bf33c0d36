/*
 * Keeps a row for each screen name and counts every frame towards the row that current_ points at.
 * noteEvent() moves current_, frame() updates that row, and write() prints the rows that had
 * frames.
 */
#include "hosts/headless/BusiestFrames.h"

#include <cstdio>

namespace headless {

void BusiestFrames::noteEvent(std::string_view event)
{
    constexpr std::string_view kScene = "scene ";
    if (!event.starts_with(kScene))
        return;
    const std::string_view name = event.substr(kScene.size());
    // An unknown name leaves current_ at the old size, which is the index push_back then fills.
    for (current_ = 0; current_ < screens_.size() && screens_[current_].name != name; ++current_) {
    }
    if (current_ == screens_.size())
        screens_.push_back(Screen{std::string(name), {}, 0, 0});
}

void BusiestFrames::frame(double time, const engine::FrameStats& stats)
{
    if (screens_.empty())
        screens_.push_back(Screen{"(before the first screen)", {}, 0, 0});
    Screen& screen = screens_[current_];
    // A row's first frame is taken even with 0 draw calls; on a tie the earlier frame stays.
    if (screen.frames++ == 0 || stats.drawCalls > screen.busiest.drawCalls) {
        screen.busiest = stats;
        screen.at = time;
    }
}

void BusiestFrames::write(std::ostream& out) const
{
    for (const Screen& screen : screens_) {
        if (screen.frames == 0)
            continue;
        char at[32];
        std::snprintf(at, sizeof at, "%.3f", screen.at);
        out << "stats " << screen.name << ": busiest frame " << screen.busiest.drawCalls << " draw calls, "
            << screen.busiest.quads << " quads, at " << at << " s (" << screen.frames << " frames)\n";
    }
}

} // namespace headless
