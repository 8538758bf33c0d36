// Every screenshot of the README's scripts drawn whole and drawn piece by piece must agree.
// SDL's software renderer drew large pictures wrong (a shifted second copy beside a popup's
// panel, the main menu's house as half a tree) and crashed on the exit dialog's panel at twice
// the size, while small pieces of the same pictures came out right.

#include "game/support/GameHarness.h"
#include "support/FrameCompare.h"

#include "engine/director/Director.h"
#include "engine/director/ShownFrame.h"
#include "engine/files/TextureCache.h"
#include "engine/render/Renderer.h"
#include "engine/scene/DrawList.h"
#include "hosts/headless/Play.h"
#include "hosts/headless/Script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Pieces this many texels a side are small enough for every way SDL draws.
constexpr int kPiece = 128;
// A piece lands on whole pixels of its own, so a scaled picture's pieces sit up to half a pixel
// from where the whole one puts them: pixels are compared with their neighbourhood.
constexpr int kTolerance = 8, kReach = 1;
constexpr double kMostDiffering = 0.001;

// The same frame with every picture cut along its texel edges into pieces of at most kPiece texels.
engine::DrawList inPieces(const engine::DrawList& whole)
{
    engine::DrawList pieces;
    for (const engine::DrawQuad& quad : whole.quads()) {
        if (!quad.texture) {
            pieces.add(quad);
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
                piece.uv[0] = {u0, v1};
                piece.uv[1] = {u1, v1};
                piece.uv[2] = {u1, v0};
                piece.uv[3] = {u0, v0};
                pieces.add(piece);
            }
    }
    return pieces;
}

std::vector<std::string> shotScripts()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(SHOT_SCRIPT_DIR))
        if (entry.path().extension() == ".script")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ShotsPieceByPiece : public GameHarness, public ::testing::WithParamInterface<std::string> {};

TEST_P(ShotsPieceByPiece, EachShotDrawnWholeEqualsItDrawnPieceByPiece)
{
    std::ifstream file(fs::path(SHOT_SCRIPT_DIR) / (GetParam() + ".script"));
    std::stringstream text;
    text << file.rdbuf();
    const headless::ParseResult script = headless::parseScript(text.str());
    ASSERT_TRUE(script.ok()) << script.error;

    // One renderer a scale for the whole script, so that each picture is decoded once.
    std::unique_ptr<engine::Renderer> renderers[2];
    for (int scale : {1, 2}) {
        renderers[scale - 1] = engine::Renderer::headless(640 * scale, 960 * scale);
        ASSERT_TRUE(renderers[scale - 1]);
    }
    engine::DrawList frame;
    int shots = 0;
    for (const headless::Command& command : script.commands) {
        const std::string error = headless::playCommand(command, [&](const std::string& name) -> std::string {
            ++shots;
            engine::buildSceneFrame(engine::Director::instance(), frame);
            const engine::DrawList pieces = inPieces(frame);
            for (int scale : {1, 2}) {
                engine::Renderer& renderer = *renderers[scale - 1];
                renderer.releasePicturesNotIn(frame);
                renderer.draw(frame);
                const engine::RgbaImage whole = renderer.readFrame();
                renderer.draw(pieces);
                const engine::RgbaImage pieceByPiece = renderer.readFrame();
                const test::FrameDifference difference =
                    test::compareFrames(whole, pieceByPiece, kTolerance, kReach);
                const std::string what = name + " at " + std::to_string(scale) + "x";
                EXPECT_TRUE(difference.sameSize) << what;
                if (difference.share() > kMostDiffering) {
                    const fs::path picture = fs::path(DIFFERENCE_DIR) / (GetParam() + "-" + name + "-" +
                                                                         std::to_string(scale) + "x.png");
                    test::writeDifferencePicture(whole, pieceByPiece, kTolerance, kReach, picture);
                    ADD_FAILURE() << what << ": " << difference.differing << " of " << difference.pixels
                                  << " pixels differ (difference: " << picture.string() << ")";
                }
            }
            return "";
        });
        ASSERT_EQ(error, "") << "line " << command.line;
    }
    EXPECT_GT(shots, 0);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ShotsPieceByPiece, ::testing::ValuesIn(shotScripts()),
                         [](const ::testing::TestParamInfo<std::string>& tested) {
                             std::string name = tested.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
