#include "hosts/headless/Shots.h"

#include "engine/platform/Log.h"
#include "engine/scene/DrawList.h"

#if DAYLOOP_SHOTS
#include "engine/director/Director.h"
#include "engine/director/ShownFrame.h"
#include "engine/render/Renderer.h"

#include <system_error>
#else
namespace engine {
class Renderer {}; // only destroyed: there is nothing to draw with
} // namespace engine
#endif

namespace headless {

#if DAYLOOP_SHOTS

Shots::Shots(int scale) : scratch_(std::make_unique<engine::DrawList>()), scale_(scale) {}
Shots::~Shots() = default;

bool Shots::write(const std::filesystem::path& file)
{
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            engine::log::error(file.parent_path().string() + ": cannot make the screenshot folder: " + ec.message());
            return false;
        }
    }
    if (!renderer_) {
        const engine::Size design = engine::Director::instance().getVisibleSize();
        renderer_ = engine::Renderer::headless(int(design.width) * scale_, int(design.height) * scale_);
        if (!renderer_)
            return false; // reported
        renderer_->setDesignSize(design);
    }
    engine::buildSceneFrame(engine::Director::instance(), *scratch_);
    // Shots are far apart: the pictures this one does not show are let go before it uploads its own.
    renderer_->releasePicturesNotIn(*scratch_);
    renderer_->draw(*scratch_);
    return renderer_->writePng(file);
}

#else

Shots::Shots(int scale) : scale_(scale) {}
Shots::~Shots() = default;

bool Shots::write(const std::filesystem::path& file)
{
    engine::log::error(file.string() + ": this runner was built without SDL's renderer and takes no screenshots");
    return false;
}

#endif

} // namespace headless
