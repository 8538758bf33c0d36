// The runner's frame digests: any change to what a frame shows, down to one bit of one number,
// gives another digest; the same frame always the same one.

#include "game/support/GameHarness.h"

#include "engine/director/Director.h"
#include "engine/files/TextureCache.h"
#include "hosts/headless/FrameDigest.h"

#include <cmath>
#include <functional>
#include <sstream>

namespace {

using engine::DrawList;
using engine::DrawQuad;

DrawList twoQuads(engine::Texture* picture)
{
    DrawList list;
    DrawQuad a;
    a.texture = picture;
    a.corners[0] = {10, 20};
    a.corners[1] = {110, 20};
    a.corners[2] = {110, 120};
    a.corners[3] = {10, 120};
    list.add(a);
    DrawQuad b;
    b.corners[0] = {0, 0};
    b.corners[1] = {640, 0};
    b.corners[2] = {640, 960};
    b.corners[3] = {0, 960};
    b.color = {0, 0, 0, 0.25f};
    list.add(b);
    return list;
}

TEST(FrameDigest, EveryBitOfWhatIsShownCounts)
{
    engine::RefPtr<engine::Texture> girl(new engine::Texture("girl.png", "girl.png", 100, 100));
    engine::RefPtr<engine::Texture> soap(new engine::Texture("soap.png", "soap.png", 100, 100));
    const std::uint64_t base = headless::frameDigest(twoQuads(girl.get()));
    EXPECT_EQ(headless::frameDigest(twoQuads(girl.get())), base);

    const auto nudged = [](float v) { return std::nextafter(v, 1e9f); };
    const std::pair<const char*, std::function<void(DrawList&)>> changes[] = {
        {"a corner one bit further", [&](DrawList& l) { l.quads()[0].corners[2].x = nudged(110); }},
        {"a picture coordinate", [&](DrawList& l) { l.quads()[0].uv[1].y = nudged(1); }},
        {"opacity", [](DrawList& l) { l.quads()[1].color.a = 0.26f; }},
        {"tint", [](DrawList& l) { l.quads()[0].color.g = 0.5f; }},
        {"another picture", [&](DrawList& l) { l.quads()[0].texture = soap.get(); }},
        {"no picture", [](DrawList& l) { l.quads()[0].texture = nullptr; }},
        {"additive blending", [](DrawList& l) { l.quads()[1].additive = true; }},
        {"depth", [](DrawList& l) { l.quads()[1].globalZ = 1; }},
        {"the drawing order", [](DrawList& l) { std::swap(l.quads()[0], l.quads()[1]); }},
        {"a quad less", [](DrawList& l) {
             DrawList shorter;
             shorter.add(l.quads()[0]);
             l = shorter;
         }},
    };
    for (const auto& [what, change] : changes) {
        DrawList list = twoQuads(girl.get());
        change(list);
        EXPECT_NE(headless::frameDigest(list), base) << what;
    }
}

class FrameDigests : public GameHarness {};

TEST_F(FrameDigests, OneLineAFrameThatFollowsTheScreen)
{
    std::ostringstream out;
    headless::FrameDigests digests(out);
    waitForEntered("Splash");
    digests.frame(now());
    digests.frame(now());
    engine::Director& director = engine::Director::instance();
    // Bounded by steps, not by the clock: a wait that plays no frame fails here at once.
    for (int step = 0; step < 10 * 60 && !director.inTransition(); ++step)
        wait(1.0 / 60);
    wait(3.0 / 60);
    ASSERT_TRUE(director.inTransition());
    digests.frame(now());

    std::istringstream lines(out.str());
    std::string time[3], digest[3];
    std::size_t quads[3] = {};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(lines >> time[i] >> quads[i] >> digest[i]) << out.str();
    EXPECT_EQ(time[0], time[1]);
    EXPECT_EQ(digest[0], digest[1]) << "nothing moved between the two";
    EXPECT_GT(quads[0], 0u) << "the splash shows pictures";
    EXPECT_EQ(digest[0].size(), 16u);
    EXPECT_NE(digest[2], digest[0]) << "the fade to the next screen darkens it";
}

} // namespace
