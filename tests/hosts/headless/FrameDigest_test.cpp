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
using engine::QuadExtras;

// Quads as they go into a list, each with what it keeps beside.
struct Quads {
    DrawQuad quads[2];
    QuadExtras extras[2];
    // Lowering this drops quads from the end of the list without touching the arrays.
    std::size_t count = 2;

    DrawList list() const
    {
        DrawList list;
        for (std::size_t i = 0; i < count; ++i)
            list.add(quads[i], extras[i]);
        return list;
    }
};

// Builds the frame that every change starts from: a pictured 100 by 100 square, then a 640 by 960
// quad with no texture, black at a quarter opacity, added after it.
Quads twoQuads(engine::Texture* picture)
{
    Quads two;
    DrawQuad& a = two.quads[0];
    a.texture = picture;
    a.corners[0] = {10, 20};
    a.corners[1] = {110, 20};
    a.corners[2] = {110, 120};
    a.corners[3] = {10, 120};
    DrawQuad& b = two.quads[1];
    b.corners[0] = {0, 0};
    b.corners[1] = {640, 0};
    b.corners[2] = {640, 960};
    b.corners[3] = {0, 960};
    b.color = {0, 0, 0, 0.25f};
    return two;
}

TEST(FrameDigest, EveryBitOfWhatIsShownCounts)
{
    engine::RefPtr<engine::Texture> girl(new engine::Texture("girl.png", "girl.png", 100, 100));
    // The same size as the first, so swapping them changes which picture is shown and no
    // measurement.
    engine::RefPtr<engine::Texture> soap(new engine::Texture("soap.png", "soap.png", 100, 100));
    const std::uint64_t base = headless::frameDigest(twoQuads(girl.get()).list());
    EXPECT_EQ(headless::frameDigest(twoQuads(girl.get()).list()), base);

    // Moves to the next float up, the smallest change a float can hold: 110 becomes about
    // 110.0000076.
    const auto nudged = [](float v) { return std::nextafter(v, 1e9f); };
    const std::pair<const char*, std::function<void(Quads&)>> changes[] = {
        {"a corner one bit further", [&](Quads& q) { q.quads[0].corners[2].x = nudged(110); }},
        {"a picture coordinate", [&](Quads& q) { q.extras[0].uv[1].y = nudged(1); }},
        {"opacity", [](Quads& q) { q.quads[1].color.a = 0.26f; }},
        {"tint", [](Quads& q) { q.quads[0].color.g = 0.5f; }},
        {"another picture", [&](Quads& q) { q.quads[0].texture = soap.get(); }},
        {"no picture", [](Quads& q) { q.quads[0].texture = nullptr; }},
        {"additive blending", [](Quads& q) { q.extras[1].additive = true; }},
        {"depth", [](Quads& q) { q.quads[1].globalZ = 1; }},
        {"the drawing order", [](Quads& q) {
             // Extras move with their quads, so each quad stays as it was and the order alone
             // changes.
             std::swap(q.quads[0], q.quads[1]);
             std::swap(q.extras[0], q.extras[1]);
         }},
        {"a quad less", [](Quads& q) { q.count = 1; }},
    };
    for (const auto& [what, change] : changes) {
        // Each change gets newly built quads; otherwise an earlier change would still be in place
        // and could hide a later one that the digest ignores.
        Quads quads = twoQuads(girl.get());
        change(quads);
        EXPECT_NE(headless::frameDigest(quads.list()), base) << what;
    }
}

class FrameDigests : public GameHarness {};

TEST_F(FrameDigests, OneLineAFrameThatFollowsTheScreen)
{
    std::ostringstream out;
    headless::FrameDigests digests(out);
    waitForEntered("Splash");
    // No wait comes between these two calls, so both must carry the same time and digest.
    digests.frame(now());
    digests.frame(now());
    engine::Director& director = engine::Director::instance();
    // Bounded by steps, not by the clock: a wait that plays no frame fails here at once.
    for (int step = 0; step < 10 * 60 && !director.inTransition(); ++step)
        wait(1.0 / 60);
    // The loop ends as soon as the transition starts, when the fade may have changed nothing yet;
    // three more sixtieths of a second let it darken the picture.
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
    // A 64-bit digest takes 16 hexadecimal digits, so leading zeros have to be kept.
    EXPECT_EQ(digest[0].size(), 16u);
    EXPECT_NE(digest[2], digest[0]) << "the fade to the next screen darkens it";
}

} // namespace
