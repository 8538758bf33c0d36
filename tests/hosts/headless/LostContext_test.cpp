// Android destroys the GL context when the app goes to the background (and sometimes on
// rotation). In the middle of an activity the context is dropped and a new one made: the next
// frame equals the frame drawn before, every picture uploaded anew into the new context, and no
// texture keeping anything of the old one.

#include "game/support/GameHarness.h"

#include "engine/director/Director.h"
#include "engine/director/ShownFrame.h"
#include "engine/files/TextureCache.h"
#include "engine/render/egl/HeadlessGlContext.h"
#include "engine/scene/DrawList.h"
#include "engine/support/EachRenderer.h"

#include <set>

namespace {

namespace fs = std::filesystem;

class LostContext : public GameHarness {
protected:
    // Plays the bathroom's script up to its middle shot.
    void playToTheMiddleOfTheBathroom()
    {
        bool there = false;
        playScript(fs::path(SHOT_SCRIPT_DIR) / "bathroom.script",
                   [&](const std::string& name) { return there = name == "bathroom-middle"; });
        ASSERT_TRUE(there);
    }
};

TEST_F(LostContext, TheFrameAfterANewContextEqualsTheOneBefore)
{
    if (!engine::test::glesMissing().empty())
        GTEST_SKIP() << engine::test::glesMissing();
    playToTheMiddleOfTheBathroom();
    engine::DrawList frame;
    engine::buildSceneFrame(engine::Director::instance(), frame);
    std::set<const engine::Texture*> shown;
    for (const engine::DrawQuad& quad : frame.quads())
        if (quad.texture)
            shown.insert(quad.texture);
    ASSERT_GT(shown.size(), 5u);

    // The host's context, as a phone's view makes it; the renderer draws into whatever is current.
    std::unique_ptr<engine::HeadlessGlContext> context = engine::HeadlessGlContext::create(640, 960);
    ASSERT_TRUE(context);
    std::unique_ptr<engine::GlesRenderer> renderer = engine::GlesRenderer::create({640, 960});
    ASSERT_TRUE(renderer);
    renderer->draw(frame);
    const engine::RgbaImage before = renderer->readFrame();
    ASSERT_FALSE(before.empty());
    const int uploadedFirst = renderer->lastFrame().uploads;
    EXPECT_GT(uploadedFirst, 0);

    // The context goes with everything made in it; a new one comes.
    context.reset();
    context = engine::HeadlessGlContext::create(640, 960);
    ASSERT_TRUE(context);
    renderer->contextLost();
    int stillHeld = 0;
    engine::TextureCache::instance().forEachTexture(
        [&](engine::Texture& texture) { stillHeld += texture.hasRendererCopy(); });
    EXPECT_EQ(stillHeld, 0) << "textures kept copies made in the lost context";

    renderer->draw(frame);
    EXPECT_EQ(renderer->lastFrame().uploads, uploadedFirst) << "every picture shown is uploaded again";
    const engine::RgbaImage after = renderer->readFrame();
    ASSERT_EQ(after.width, before.width);
    ASSERT_EQ(after.height, before.height);
    EXPECT_TRUE(after.pixels == before.pixels) << "the frame after the new context differs";

    // Going on in the new context keeps it so: nothing is uploaded twice.
    renderer->draw(frame);
    EXPECT_EQ(renderer->lastFrame().uploads, 0);
    EXPECT_TRUE(renderer->readFrame().pixels == before.pixels);
    renderer.reset();
}

} // namespace
