// Every activity drawn frame by frame with OpenGL ES, from launch to its popup as the README's
// scripts play it: its busiest frame takes at most 40 draw calls (what a phone's driver is given
// to do sixty times a second). The frames are drawn small: how many calls a frame takes does not
// depend on its size, and llvmpipe draws a small one quickly.

#include "game/support/GameHarness.h"

#include "engine/director/Director.h"
#include "engine/director/ShownFrame.h"
#include "engine/render/Offscreen.h"
#include "engine/scene/DrawList.h"
#include "engine/support/EachRenderer.h"
#include "hosts/headless/BusiestFrames.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMostDrawCalls = 40;

struct ActivityScript {
    const char* name;   // scripts/shots/NAME.script
    const char* screen; // the activity's scene class
};
void PrintTo(const ActivityScript& c, std::ostream* os)
{
    *os << c.name;
}

class DrawCalls : public GameHarness, public ::testing::WithParamInterface<ActivityScript> {};

TEST_P(DrawCalls, TheActivitysBusiestFrameTakesAtMostFortyDrawCalls)
{
    if (!engine::test::glesMissing().empty())
        GTEST_SKIP() << engine::test::glesMissing();
    std::unique_ptr<engine::Renderer> renderer =
        engine::offscreenRenderer(engine::RendererKind::Gles, 160, 240);
    ASSERT_TRUE(renderer);
    renderer->setDesignSize(engine::Director::instance().getVisibleSize());
    headless::BusiestFrames busiest;
    std::size_t linesSeen = 0;
    engine::DrawList frame;
    headless::Driver::setFrameHook([&] {
        builtInHost().pump();
        for (; linesSeen < lines().size(); ++linesSeen)
            busiest.noteEvent(lines()[linesSeen].event);
        engine::buildSceneFrame(engine::Director::instance(), frame);
        renderer->draw(frame);
        busiest.frame(now(), renderer->lastFrame());
    });
    playScript(fs::path(SHOT_SCRIPT_DIR) / (std::string(GetParam().name) + ".script"));
    headless::Driver::setFrameHook([this] { builtInHost().pump(); });

    const auto& screens = busiest.screens();
    const auto activity = std::find_if(screens.begin(), screens.end(),
                                       [&](const auto& screen) { return screen.name == GetParam().screen; });
    ASSERT_NE(activity, screens.end()) << "the script never showed " << GetParam().screen;
    EXPECT_GT(activity->frames, 100);
    EXPECT_LE(activity->busiest.drawCalls, kMostDrawCalls)
        << "at " << activity->at << " s, with " << activity->busiest.quads << " quads";
}

INSTANTIATE_TEST_SUITE_P(Activities, DrawCalls,
                         ::testing::Values(ActivityScript{"bathroom", "GamePlayScene1st"},
                                           ActivityScript{"dressing", "GamePlayScene2nd"},
                                           ActivityScript{"breakfast", "GamePlayScene3rd"},
                                           ActivityScript{"outfit", "GamePlayScene4th"},
                                           ActivityScript{"laundry", "GamePlayScene5th"},
                                           ActivityScript{"lunch", "GamePlayScene6th"},
                                           ActivityScript{"bedtime", "GamePlayScene7th"}),
                         [](const ::testing::TestParamInfo<ActivityScript>& tested) {
                             return tested.param.name;
                         });

} // namespace
