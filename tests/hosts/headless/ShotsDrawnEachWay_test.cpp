// Every screenshot of the README's scripts, at both shot scales, drawn three ways that must agree:
// by SDL's software renderer whole, by it piece by piece, and by OpenGL ES 2.0.
//
// SDL's software renderer drew large pictures wrong (a shifted second copy beside a popup's
// panel, the main menu's house as half a tree) and crashed on the exit dialog's panel at twice
// the size, while small pieces of the same pictures came out right. The GL renderer must draw what
// SDL's does: anti-aliased edges and smoothing may differ by a little, so at most 0.5% of the
// pixels may differ by more than 8 in a channel. Where they differ more, a picture of the
// difference is written (its path in the failure).

#include "game/support/GameHarness.h"
#include "support/FrameCompare.h"
#include "support/ShotScripts.h"

#include "engine/director/Director.h"
#include "engine/director/ShownFrame.h"
#include "engine/files/TextureCache.h"
#include "engine/render/Offscreen.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/DrawList.h"
#include "engine/support/EachRenderer.h"

#include <algorithm>
#include <cmath>

namespace {

namespace fs = std::filesystem;

// Pieces this many texels a side are small enough for every way SDL draws.
constexpr int kPiece = 128;
constexpr int kTolerance = 8;
// A piece lands on whole pixels of its own, so a scaled picture's pieces sit up to half a pixel
// from where the whole one puts them: pixels are compared with their neighbourhood.
constexpr int kReach = 1;
constexpr double kMostDifferingPieces = 0.001, kMostDifferingRenderers = 0.005;

// The same frame with every picture cut along its texel edges into pieces of at most kPiece texels.
engine::DrawList inPieces(const engine::DrawList& whole)
{
    engine::DrawList pieces;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const auto [quad, extras] = whole.at(i);
        if (!quad.texture) {
            pieces.add(quad, extras);
            continue;
        }
        const int width = quad.texture->width(), height = quad.texture->height();
        const engine::Vec2 origin = quad.corners[0], across = quad.corners[1] - origin,
                           up = quad.corners[3] - origin;
        auto at = [&](float a, float b) { return origin + across * a + up * b; };
        for (int top = 0; top < height; top += kPiece)
            for (int left = 0; left < width; left += kPiece) {
                // Shares of the picture: u left to right, v top to bottom (up the quad is 1 - v).
                const float u0 = float(left) / width, u1 = float(std::min(left + kPiece, width)) / width;
                const float v0 = float(top) / height, v1 = float(std::min(top + kPiece, height)) / height;
                engine::DrawQuad piece = quad;
                piece.corners[0] = at(u0, 1 - v1);
                piece.corners[1] = at(u1, 1 - v1);
                piece.corners[2] = at(u1, 1 - v0);
                piece.corners[3] = at(u0, 1 - v0);
                engine::QuadExtras cut = extras;
                cut.uv[0] = {u0, v1};
                cut.uv[1] = {u1, v1};
                cut.uv[2] = {u1, v0};
                cut.uv[3] = {u0, v0};
                pieces.add(piece, cut);
            }
    }
    return pieces;
}

// Plays a shots script, calling `atShot(name, frame)` with each shot's frame.
class ShotScripts : public GameHarness, public ::testing::WithParamInterface<std::string> {
protected:
    template <class AtShot> void play(AtShot atShot)
    {
        engine::DrawList frame;
        int shots = 0;
        playScript(fs::path(SHOT_SCRIPT_DIR) / (GetParam() + ".script"), [&](const std::string& name) {
            ++shots;
            engine::buildSceneFrame(engine::Director::instance(), frame);
            atShot(name, frame);
            return false;
        });
        EXPECT_GT(shots, 0);
    }

    // One renderer a scale for the whole script, so that each picture is decoded once.
    static std::unique_ptr<engine::Renderer> renderer(engine::RendererKind kind, int scale)
    {
        std::unique_ptr<engine::Renderer> made = engine::offscreenRenderer(kind, 640 * scale, 960 * scale);
        EXPECT_TRUE(made);
        return made;
    }

    // Fails unless at most `most` of the pixels differ; if more do, writes the difference.
    void expectAgree(const engine::RgbaImage& a, const engine::RgbaImage& b, int reach, double most,
                     const std::string& shot, int scale, const char* how)
    {
        const test::FrameDifference difference = test::compareFrames(a, b, kTolerance, reach);
        const std::string what = shot + " at " + std::to_string(scale) + "x " + how;
        EXPECT_TRUE(difference.sameSize) << what;
        if (difference.share() <= most)
            return;
        const fs::path picture = fs::path(DIFFERENCE_DIR) / (GetParam() + "-" + shot + "-" +
                                                             std::to_string(scale) + "x-" + how + ".png");
        test::writeDifferencePicture(a, b, kTolerance, reach, picture);
        ADD_FAILURE() << what << ": " << difference.differing << " of " << difference.pixels
                      << " pixels differ (difference: " << picture.string() << ")";
    }
};

TEST_P(ShotScripts, EachShotDrawnWholeEqualsItDrawnPieceByPiece)
{
    std::unique_ptr<engine::Renderer> renderers[2] = {renderer(engine::RendererKind::Sdl, 1),
                                                      renderer(engine::RendererKind::Sdl, 2)};
    ASSERT_TRUE(renderers[0] && renderers[1]);
    play([&](const std::string& name, const engine::DrawList& frame) {
        const engine::DrawList pieces = inPieces(frame);
        for (int scale : {1, 2}) {
            engine::Renderer& sdl = *renderers[scale - 1];
            sdl.releasePicturesNotIn(frame);
            sdl.draw(frame);
            const engine::RgbaImage whole = sdl.readFrame();
            sdl.draw(pieces);
            expectAgree(whole, sdl.readFrame(), kReach, kMostDifferingPieces, name, scale, "piece-by-piece");
        }
    });
}

TEST_P(ShotScripts, EachShotDrawnByOpenGlEsMatchesSdl)
{
    if (!engine::test::glesMissing().empty())
        GTEST_SKIP() << engine::test::glesMissing();
    std::unique_ptr<engine::Renderer> sdl[2] = {renderer(engine::RendererKind::Sdl, 1),
                                                renderer(engine::RendererKind::Sdl, 2)};
    std::unique_ptr<engine::Renderer> gles[2] = {renderer(engine::RendererKind::Gles, 1),
                                                 renderer(engine::RendererKind::Gles, 2)};
    ASSERT_TRUE(sdl[0] && sdl[1] && gles[0] && gles[1]);
    play([&](const std::string& name, const engine::DrawList& frame) {
        for (int scale : {1, 2}) {
            for (auto* renderer : {sdl[scale - 1].get(), gles[scale - 1].get()}) {
                renderer->releasePicturesNotIn(frame);
                renderer->draw(frame);
            }
            expectAgree(sdl[scale - 1]->readFrame(), gles[scale - 1]->readFrame(), 0, kMostDifferingRenderers,
                        name, scale, "by-gles");
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Scripts, ShotScripts, ::testing::ValuesIn(test::shotScripts(SHOT_SCRIPT_DIR)),
                         test::shotScriptTestName);

} // namespace
