/*
 * Renders the director's current scene offscreen, either to a PNG file or just for its frame
 * figures. Both public calls go through drawFrame(), which makes the renderer on first use,
 * refills the shared draw list and draws it; write() then saves the renderer's picture and draw()
 * copies its figures. Built without DAYLOOP_SHOTS, both only report an error and return false.
 */
#include "hosts/headless/Shots.h"

#include "engine/platform/Log.h"
#include "engine/scene/DrawList.h"

#if DAYLOOP_SHOTS
#include "engine/director/Director.h"
#include "engine/director/ShownFrame.h"
#include "engine/render/Offscreen.h"

#include <system_error>
#endif

namespace headless {

Shots::Shots(int scale, engine::RendererKind kind)
    : scratch_(std::make_unique<engine::DrawList>()), scale_(scale), kind_(kind)
{
}
// Defined here and not in the header, where DrawList is only declared: unique_ptr needs the whole
// type to delete it.
Shots::~Shots() = default;

#if DAYLOOP_SHOTS

bool Shots::drawFrame(bool letGo)
{
    // The size is taken once: 640 by 960 at scale 2 gives 1280 by 1920 pixels for every later
    // frame. After a failure renderer_ stays null, so the next call tries again.
    if (!renderer_) {
        const engine::Size design = engine::Director::instance().getVisibleSize();
        renderer_ = engine::offscreenRenderer(kind_, int(design.width) * scale_, int(design.height) * scale_);
        if (!renderer_)
            return false; // reported
        renderer_->setDesignSize(design);
    }
    engine::buildSceneFrame(engine::Director::instance(), *scratch_);
    // Shots are far apart: the pictures this one does not show are let go before it uploads its own.
    if (letGo)
        renderer_->releasePicturesNotIn(*scratch_);
    renderer_->draw(*scratch_);
    return true;
}

bool Shots::write(const std::filesystem::path& file)
{
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            engine::log::error(file.parent_path().string() +
                               ": cannot make the screenshot folder: " + ec.message());
            return false;
        }
    }
    // The order matters: renderer_ may be null until drawFrame() has succeeded.
    return drawFrame(true) && renderer_->writePng(file);
}

bool Shots::draw(engine::FrameStats& stats)
{
    // Pictures stay uploaded between these frames, as successive ones may share them.
    if (!drawFrame(false))
        return false;
    stats = renderer_->lastFrame();
    return true;
}

#else

bool Shots::write(const std::filesystem::path& file)
{
    engine::log::error(file.string() +
                       ": this runner was built without SDL's renderer and takes no screenshots");
    return false;
}

bool Shots::draw(engine::FrameStats&)
{
    engine::log::error("this runner was built without SDL's renderer and draws nothing");
    return false;
}

#endif

} // namespace headless
