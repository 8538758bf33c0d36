/*
 * Runs particle effects frame by frame and checks how many particles live, where they are drawn
 * and with what size, colour and picture. Most tests write a small effect file through effect() or
 * running(), put the effect in the running layer, step time with frames() and then read
 * particleCount() or the quads of a freshly built DrawList. A frame is 1/30 s, and the expected
 * counts and positions rest on that. The Files root, both caches and the random sequence are
 * shared state, which the fixture sets or clears around each test.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/files/Files.h"
#include "engine/files/TextureCache.h"
#include "engine/particles/ParticleFile.h"
#include "engine/platform/Random.h"
#include "engine/scene/DrawList.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/PictureFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

constexpr float kNear = 0.01f;

// Effects written on the spot, so each test shows the parameters it depends on. Particles that
// neither move nor vary unless a test says so.
class Particles : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Files::instance().setRoot(dir.path());
        particle_file::clearCache();
        // A fixed seed gives the same random sequence on each run, so the variance test cannot
        // pass one time and fail the next.
        random::seed(11);
    }
    void TearDown() override
    {
        particle_file::clearCache();
        TextureCache::instance().removeAllTextures();
        Files::instance().setRoot(".");
        EngineFixture::TearDown();
    }

    // Writes the members to a file and loads it without adding it to a scene. Members must not be
    // empty, because the text put before them ends in a comma.
    RefPtr<ParticleSystem> effect(const std::string& members)
    {
        // A new name for each call: a loaded file is cached by name, so a second effect under the
        // same name would get the first one's parameters.
        const std::string name = "fx" + std::to_string(++files_) + ".plist";
        // The closing quote keeps "speedVariance" from counting as "speed". When speed is absent a
        // 0 is written, because the default of 100 would carry particles away from where they were
        // born.
        const bool moves = members.find("\"speed\"") != std::string::npos;
        test::writeFile(dir / name, std::string("{\"format\": \"dayloop-particles/1\", ") +
                                        (moves ? "" : "\"speed\": 0, ") + members + "}");
        RefPtr<ParticleSystem> system = ParticleSystem::create(name);
        EXPECT_TRUE(system->isLoaded()) << members;
        return system;
    }

    // An effect added to a running layer at `at`.
    ParticleSystem* running(const std::string& members, Vec2 at = {0, 0})
    {
        RefPtr<ParticleSystem> system = effect(members);
        system->setPosition(at);
        layer()->addChild(system.get());
        // The layer holds the effect from here on, so the plain pointer stays good after the local
        // RefPtr ends, for as long as the effect remains in the layer.
        return system.get();
    }

    // Asks for the running layer once and keeps it, so the effects of a test and its own
    // layer()->setPosition or setScale calls meet the same node.
    Layer* layer()
    {
        if (!layer_)
            layer_ = runningLayer();
        return layer_;
    }

    static std::vector<DrawQuad> drawn()
    {
        // Built anew on each call without advancing time, so a test can change a node and see the
        // result at once. The quads are copied out because this list ends with the function.
        DrawList list;
        list.build(Director::instance().getRunningScene());
        return {list.quads().begin(), list.quads().end()};
    }
    // Corners 0 and 2 lie opposite each other, so their mean is the middle.
    static Vec2 centre(const DrawQuad& q) { return (q.corners[0] + q.corners[2]) * 0.5f; }
    // The width, from corner 0 to corner 1. This holds as long as the quad is not rotated.
    static float edge(const DrawQuad& q) { return q.corners[1].x - q.corners[0].x; }
    static int countAt(const std::vector<DrawQuad>& quads, Vec2 p)
    {
        return static_cast<int>(std::count_if(quads.begin(), quads.end(), [&](const DrawQuad& q) {
            const Vec2 c = centre(q);
            return std::abs(c.x - p.x) < kNear && std::abs(c.y - p.y) < kNear;
        }));
    }

    test::TempDir dir;

private:
    Layer* layer_ = nullptr;
    int files_ = 0;
};

// --- emission -----------------------------------------------------------------------------------

struct EmissionCase {
    // Members without the surrounding braces, as effect() takes them.
    const char* members;
    int frames; // at 30 per second
    int alive;
};

class Emission : public Particles, public ::testing::WithParamInterface<EmissionCase> {};

TEST_P(Emission, RateOverTimeCappedByThePool)
{
    const EmissionCase& c = GetParam();
    ParticleSystem* fx = running(c.members);
    frames(c.frames);
    EXPECT_EQ(fx->particleCount(), c.alive) << c.members;
    // Each living particle gives exactly one quad.
    EXPECT_EQ(static_cast<int>(drawn().size()), c.alive);
}

// Rate 90 owes 3 a frame, so 30 after ten frames. Rate 300 owes 30 after three frames, but the
// pool of 20 stops it.
INSTANTIATE_TEST_SUITE_P(
    Rates, Emission,
    ::testing::Values(EmissionCase{"\"emissionRate\": 30, \"life\": 10, \"maxParticles\": 100", 1, 1},
                      EmissionCase{"\"emissionRate\": 30, \"life\": 10, \"maxParticles\": 100", 10, 10},
                      EmissionCase{"\"emissionRate\": 90, \"life\": 10, \"maxParticles\": 100", 10, 30},
                      // 1.5 a frame: the half carries over.
                      EmissionCase{"\"emissionRate\": 45, \"life\": 10, \"maxParticles\": 100", 1, 1},
                      EmissionCase{"\"emissionRate\": 45, \"life\": 10, \"maxParticles\": 100", 2, 3},
                      EmissionCase{"\"emissionRate\": 300, \"life\": 10, \"maxParticles\": 20", 3, 20},
                      // Born every frame, each lives 15.3 frames: 16 alive at once.
                      EmissionCase{"\"emissionRate\": 30, \"life\": 0.51, \"maxParticles\": 100", 60, 16},
                      // Default rate: maxParticles / life = 10 a second.
                      EmissionCase{"\"life\": 2, \"maxParticles\": 20", 30, 10}));

TEST_F(Particles, AdvancesByTheDirectorsDtOnlyWhileInARunningScene)
{
    RefPtr<ParticleSystem> loose = effect("\"emissionRate\": 30, \"life\": 10");
    frames(30);
    EXPECT_EQ(loose->particleCount(), 0) << "not in a scene: no time passes for it";
    EXPECT_TRUE(loose->isActive());

    layer()->addChild(loose.get());
    // The argument is in seconds: 30 a second for 0.5 s is 15.
    Director::instance().mainLoop(0.5);
    EXPECT_EQ(loose->particleCount(), 15) << "one long frame emits what the rate owes";

    loose->removeFromParent();
    // Another 30 births would still fit the default pool of 50, so the unchanged 15 comes from
    // leaving the scene. The local RefPtr keeps the effect alive after its removal.
    frames(30);
    EXPECT_EQ(loose->particleCount(), 15);
}

// A full pool owes nothing: when its particles die, it fills again at the emission rate, not in
// one burst of everything that could not be born while it was full.
TEST_F(Particles, AFullPoolRefillsAtTheRateOnceItsParticlesDie)
{
    ParticleSystem* fx = running("\"emissionRate\": 20, \"life\": 1, \"maxParticles\": 10");
    Director::instance().mainLoop(0.5); // one long frame: ten born at once, the pool full
    ASSERT_EQ(fx->particleCount(), 10);
    // 25 frames are 0.83 s, less than the life of 1 s. In that time the rate would have given
    // about 16 more particles, which is the debt that must not be kept.
    frames(25);
    ASSERT_EQ(fx->particleCount(), 10) << "still full: nothing else can be born";
    int frame = 0;
    // Steps up to the frame in which the batch dies without fixing its number, since rounding may
    // shift it by one. The limit of 15 ends the loop if the particles never die.
    while (fx->particleCount() == 10 && frame++ < 15)
        frames(1);
    // One is allowed because the frame that clears the pool may already bear a new particle. A
    // kept debt would fill it straight back to 10.
    EXPECT_LE(fx->particleCount(), 1) << "the whole batch died together; the time spent full is not paid back";
    const int afterDeath = fx->particleCount();
    frames(3); // 20 a second: two in three frames
    EXPECT_EQ(fx->particleCount(), afterDeath + 2);
    // Twelve frames owe 8 more, which together with the 2 above fills the pool of 10.
    frames(12);
    EXPECT_EQ(fx->particleCount(), 10) << "and so on, at the rate, until the pool is full";
}

// --- duration, stop and reset ----------------------------------------------------------------------

struct DurationCase {
    float duration, rate;
    int emitted;
};

void PrintTo(const DurationCase& c, std::ostream* os)
{
    *os << c.duration << " s at " << c.rate << " a second";
}

class Duration : public Particles, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(Duration, EmitsForItsDurationOnly)
{
    const DurationCase& c = GetParam();
    // Nothing dies within the 90 frames (3 s) and the pool is larger than each expected count, so
    // the number alive equals the number emitted.
    ParticleSystem* fx = running("\"life\": 100, \"maxParticles\": 2000, \"duration\": " + std::to_string(c.duration) +
                                 ", \"emissionRate\": " + std::to_string(c.rate));
    frames(90);
    EXPECT_EQ(fx->particleCount(), c.emitted);
}

// The count is duration times rate with the fraction dropped: 0.35 s at 30 a second is 10.5 and
// gives 10, although the duration ends in the middle of a frame. A duration of 0 emits nothing.
INSTANTIATE_TEST_SUITE_P(Lengths, Duration,
                         ::testing::Values(DurationCase{0.5f, 30, 15}, DurationCase{0.3f, 200, 60},
                                           DurationCase{0.1f, 100, 10}, DurationCase{0.35f, 30, 10},
                                           DurationCase{0, 100, 0}));

TEST_F(Particles, EndOfDurationGoesInactiveOnceTheLastParticleHasDied)
{
    ParticleSystem* fx = running("\"duration\": 0.5, \"emissionRate\": 30, \"life\": 0.25");
    // 15 frames are 0.5 s, the whole duration. The last particles are born about now and live
    // until about 0.75 s.
    frames(15);
    EXPECT_TRUE(fx->isActive());
    frames(5);
    EXPECT_GT(fx->particleCount(), 0) << "the last ones are still alive";
    EXPECT_TRUE(fx->isActive());
    // Now at 25 frames, or 0.83 s, past the death of the last particle. The effect stays active
    // until then, not just until emission ends.
    frames(5);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_FALSE(fx->isActive());
    frames(30);
    EXPECT_EQ(fx->particleCount(), 0) << "no emission after the duration";
}

TEST_F(Particles, StopEndsEmissionAndLetsLiveParticlesFinish)
{
    ParticleSystem* fx = running("\"emissionRate\": 30, \"life\": 0.5");
    frames(5);
    fx->stopSystem();
    EXPECT_EQ(fx->particleCount(), 5);
    EXPECT_TRUE(fx->isActive());
    // After ten frames the oldest particle is about 0.3 s into its 0.5 s, so an unchanged 5 means
    // no births and no deaths.
    frames(5);
    EXPECT_EQ(fx->particleCount(), 5);
    // 20 frames after the stop, about 0.67 s, even the youngest particle is past its life.
    frames(15);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_FALSE(fx->isActive());
}

TEST_F(Particles, ResetDropsParticlesAndRestartsTheDuration)
{
    ParticleSystem* fx = running("\"duration\": 0.2, \"emissionRate\": 30, \"life\": 100");
    frames(20);
    // 0.2 s at 30 a second is 6, and with a life of 100 s they all remain, so only the reset can
    // bring the count to 0.
    ASSERT_EQ(fx->particleCount(), 6);
    fx->resetSystem();
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_TRUE(fx->isActive());
    frames(20);
    EXPECT_EQ(fx->particleCount(), 6) << "a full new duration";

    fx->stopSystem();
    fx->resetSystem();
    // Three frames fit inside the new 0.2 s, at one particle a frame.
    frames(3);
    EXPECT_EQ(fx->particleCount(), 3) << "reset also undoes a stop";
}

// --- world space ----------------------------------------------------------------------------------

TEST_F(Particles, ParticlesAreBornAtTheEmittersWorldPosition)
{
    layer()->setPosition(100, 50);
    running("\"emissionRate\": 30, \"life\": 10", {10, 20});
    frames(1);
    const auto quads = drawn();
    ASSERT_EQ(quads.size(), 1u);
    // Layer at (100, 50) plus effect at (10, 20).
    EXPECT_EQ(countAt(quads, {110, 70}), 1);
}

TEST_F(Particles, MovingTheEmitterMovesOnlyWhereNewOnesAreBorn)
{
    ParticleSystem* fx = running("\"emissionRate\": 30, \"life\": 10", {100, 100});
    // One particle a frame, and with speed 0 each stays where it was born: three at the old place,
    // then two at the new one.
    frames(3);
    fx->setPosition(300, 400);
    frames(2);
    const auto quads = drawn();
    EXPECT_EQ(countAt(quads, {100, 100}), 3);
    EXPECT_EQ(countAt(quads, {300, 400}), 2);
}

TEST_F(Particles, MovingAnAncestorLeavesOldParticlesWhereTheyAre)
{
    running("\"emissionRate\": 30, \"life\": 10", {10, 10});
    frames(2);
    // The effect itself does not move, yet its world position goes from (10, 10) to (210, 10).
    // Only the particle born afterwards may show that.
    layer()->setPosition(200, 0);
    frames(1);
    const auto quads = drawn();
    EXPECT_EQ(countAt(quads, {10, 10}), 2);
    EXPECT_EQ(countAt(quads, {210, 10}), 1);
}

TEST_F(Particles, ResetThenMoveBeforeTheNextFrameStartsAtTheNewPlace)
{
    ParticleSystem* fx = running("\"emissionRate\": 30, \"life\": 10", {10, 10});
    frames(2);
    fx->resetSystem();
    // Reset bears nothing itself. The first birth waits for the next frame and takes the position
    // the effect has then, so resetting before moving is fine.
    fx->setPosition(500, 600);
    frames(1);
    const auto quads = drawn();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(countAt(quads, {500, 600}), 1);
}

TEST_F(Particles, SizesAndDistancesFollowTheEmittersWorldScale)
{
    layer()->setScale(2);
    running("\"emissionRate\": 30, \"life\": 10, \"startSize\": 10, \"angle\": 0, \"speed\": 30", {50, 0});
    // The first particle is born in frame 1 and then moves for 30 frames, which is one second.
    frames(31);
    const auto quads = drawn();
    ASSERT_FALSE(quads.empty());
    // The comparison is reversed, so min_element finds the largest x. All particles move right at
    // the same speed, so that is the oldest one.
    const DrawQuad& first = *std::min_element(quads.begin(), quads.end(), [](const DrawQuad& a, const DrawQuad& b) {
        return centre(a).x > centre(b).x;
    });
    EXPECT_NEAR(edge(first), 20, kNear);
    EXPECT_NEAR(centre(first).x, 100 + 60, kNear) << "born at world x 100, 1 s at 30 points a second, doubled";
}

struct MotionCase {
    const char* members;
    Vec2 after1s; // offset from the emitter one second after birth
};

void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.members; }
void PrintTo(const EmissionCase& c, std::ostream* os) { *os << c.members << " for " << c.frames << " frames"; }

class Motion : public Particles, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(Motion, FollowsSpeedAngleAndGravity)
{
    const MotionCase& c = GetParam();
    // With a pool of one and a life of 10 s, no second particle appears, and quads[0] is the one
    // followed.
    running(std::string("\"maxParticles\": 1, \"emissionRate\": 30, \"life\": 10, ") + c.members, {320, 480});
    frames(1 + 30); // born in the first frame, then one second
    const auto quads = drawn();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(centre(quads[0]).x, 320 + c.after1s.x, 0.05f);
    EXPECT_NEAR(centre(quads[0]).y, 480 + c.after1s.y, 0.05f);
}

// With gravity the path is speed * t + gravity * t * t / 2, so 100 - 200 / 2 = 0 and 40 / 2 = 20.
// Changing the speed first and then moving by it, 30 times, would end near -3.3 instead of 0, well
// outside the 0.05 allowed.
INSTANTIATE_TEST_SUITE_P(Paths, Motion,
                         ::testing::Values(MotionCase{"\"angle\": 0, \"speed\": 60", {60, 0}},
                                           MotionCase{"\"angle\": 90, \"speed\": 60", {0, 60}},
                                           MotionCase{"\"angle\": 180, \"speed\": 30", {-30, 0}},
                                           MotionCase{"\"angle\": 90, \"speed\": 100, \"gravity\": [0, -200]", {0, 0}},
                                           MotionCase{"\"angle\": 0, \"speed\": 0, \"gravity\": [40, 0]", {20, 0}}));

// --- what is drawn ----------------------------------------------------------------------------------

TEST_F(Particles, SizeAndColourMoveFromStartToEndOverALife)
{
    ParticleSystem* fx = running("\"maxParticles\": 1, \"emissionRate\": 30, \"life\": 1, \"startSize\": 20, \"endSize\": 10, "
                                 "\"startColor\": [255, 0, 0, 255], \"endColor\": [0, 0, 255, 0]");
    frames(1);
    auto quads = drawn();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(edge(quads[0]), 20, kNear);
    // Compared exactly: in its birth frame a particle has not aged yet and shows the pure start
    // values.
    EXPECT_EQ(quads[0].color, (Color4{1, 0, 0, 1}));
    EXPECT_EQ(quads[0].texture, nullptr);
    EXPECT_EQ(quads[0].extras, DrawQuad::kPlain) << "blended, not added";

    // Half of the 1 s life: size (20 + 10) / 2 = 15, and the changing colour parts and alpha at
    // 0.5.
    frames(15);
    quads = drawn();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(edge(quads[0]), 15, kNear);
    EXPECT_NEAR(quads[0].color.r, 0.5f, kNear);
    EXPECT_NEAR(quads[0].color.b, 0.5f, kNear);
    EXPECT_NEAR(quads[0].color.a, 0.5f, kNear);

    // No frame passes before the next draw, so node opacity acts when drawing and not at birth: 51
    // / 255 = 0.2, times the particle's 0.5, is 0.1.
    fx->setOpacity(51);
    fx->setColor({255, 0, 255});
    quads = drawn();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].color.a, 0.1f, kNear) << "node opacity scales the particle's own";
    EXPECT_NEAR(quads[0].color.r, 0.5f, kNear);
    EXPECT_NEAR(quads[0].color.g, 0, kNear);
}

TEST_F(Particles, HiddenEffectDrawsNothingButKeepsRunning)
{
    ParticleSystem* fx = running("\"emissionRate\": 30, \"life\": 10");
    fx->setVisible(false);
    frames(4);
    EXPECT_TRUE(drawn().empty());
    // One for each hidden frame: visibility stops the drawing, not the time.
    EXPECT_EQ(fx->particleCount(), 4);
}

TEST_F(Particles, VariancesStayWithinTheirRanges)
{
    running("\"emissionRate\": 3000, \"maxParticles\": 500, \"life\": 10, \"startSize\": 10, "
            "\"startSizeVariance\": 4, \"positionVariance\": [20, 5], \"startColor\": [128, 128, 128, 255], "
            "\"startColorVariance\": [100, 0, 0, 0]",
            {320, 480});
    // 3000 a second gives 100 in a single frame. They have not aged, so the quads show sizes,
    // places and colours just as they were drawn at birth.
    frames(1);
    const auto quads = drawn();
    ASSERT_EQ(quads.size(), 100u);
    // Each minimum starts above and each maximum below what the effect can give, so the first quad
    // replaces them all.
    float minEdge = 100, maxEdge = 0, minX = 1000, maxX = 0, minR = 1, maxR = 0;
    for (const DrawQuad& q : quads) {
        minEdge = std::min(minEdge, edge(q));
        maxEdge = std::max(maxEdge, edge(q));
        minX = std::min(minX, centre(q).x);
        maxX = std::max(maxX, centre(q).x);
        minR = std::min(minR, q.color.r);
        maxR = std::max(maxR, q.color.r);
        EXPECT_LE(std::abs(centre(q).y - 480), 5 + kNear);
        // Green has a variance of 0 and must not move at all, while red varies in the same colour.
        EXPECT_FLOAT_EQ(q.color.g, 128 / 255.0f);
    }
    // A variance reaches to both sides of its value: size 10 ± 4, x 320 ± 20 and red 128 ± 100.
    EXPECT_GE(minEdge, 6 - kNear);
    EXPECT_LE(maxEdge, 14 + kNear);
    EXPECT_LT(minEdge, maxEdge) << "sizes vary";
    EXPECT_GE(minX, 300 - kNear);
    EXPECT_LE(maxX, 340 + kNear);
    EXPECT_LT(minX, maxX) << "positions vary";
    EXPECT_GE(minR, 28 / 255.0f - kNear);
    EXPECT_LE(maxR, 228 / 255.0f + kNear);
}

class PictureParticles : public PictureFixture {};

TEST_F(PictureParticles, PictureAndAdditiveBlendReachEveryQuad)
{
    test::LogCapture log;
    RefPtr<ParticleSystem> fx = ParticleSystem::create("glow.plist");
    runningLayer()->addChild(fx.get());
    TextureCache::instance().removeAllTextures(); // the effect keeps its own picture
    frames(2);
    DrawList list;
    list.build(Director::instance().getRunningScene());
    ASSERT_EQ(list.size(), 2u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto [q, extras] = list.at(i);
        ASSERT_NE(q.texture, nullptr);
        EXPECT_EQ(q.texture->name(), "particles/dot.png");
        EXPECT_TRUE(extras.additive);
    }
    EXPECT_TRUE(log.errors.empty());
    EXPECT_TRUE(log.missings.empty());
}

// Found by the particle file fuzzer: a name holding a line break split its line in two.
TEST_F(PictureParticles, APictureNameOfTwoLinesIsReportedOnOneLine)
{
    test::LogCapture log;
    RefPtr<ParticleSystem> fx = ParticleSystem::create("two-line-picture.plist");
    EXPECT_TRUE(fx->isLoaded());
    // The effect is not in a scene yet, so the picture is looked up while the effect is created.
    ASSERT_EQ(log.missings.size(), 1u);
    EXPECT_EQ(log.missings[0].find('\n'), std::string::npos) << log.missings[0];
    // "\\n" here is a backslash and the letter n: the line break in the name is written out as an
    // escape.
    EXPECT_NE(log.missings[0].find("particles/dot.\\ng"), std::string::npos) << log.missings[0];
}

TEST_F(PictureParticles, MissingPictureIsReportedAndPlainQuadsAreDrawn)
{
    test::LogCapture log;
    RefPtr<ParticleSystem> fx = ParticleSystem::create("lost-picture.plist");
    // A lost picture, unlike a damaged file, leaves the effect loaded and running; its quads just
    // carry no texture.
    EXPECT_TRUE(fx->isLoaded());
    EXPECT_TRUE(test::LogCapture::anyContains(log.missings, "particles/none.png"));
    runningLayer()->addChild(fx.get());
    frames(1);
    DrawList list;
    list.build(Director::instance().getRunningScene());
    ASSERT_EQ(list.quads().size(), 1u);
    EXPECT_EQ(list.quads()[0].texture, nullptr);
}

} // namespace
