/*
 * Checks how a particle effect file turns into a ParticleEffect, and what happens when it cannot.
 * The first tests hand JSON text straight to particle_file::parse, which throws on a value it
 * refuses. The later ones place or pick files under the Files root and go through
 * particle_file::load or ParticleSystem::create, where a failure becomes a log record and a null
 * or inactive result. The Files root and the particle file cache are shared by the whole program,
 * so the fixtures set the root before a test and put it back to "." afterwards.
 */
#include "engine/particles/ParticleFile.h"

#include "engine/files/Files.h"
#include "engine/json/JsonReader.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/DrawList.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;

namespace {

const std::string kFixtures = std::string(TEST_SOURCE_DIR) + "/engine/particles/fixtures";

// Wraps members in a JSON object that already carries the format. The comma is added only when
// members follow, since JSON allows none before the closing brace.
std::string document(const std::string& members)
{
    return std::string("{\"format\": \"dayloop-particles/1\"") + (members.empty() ? "" : ", ") + members + "}";
}

TEST(ParticleFileDefaults, AbsentMembersTakeTheDocumentedDefaults)
{
    const ParticleEffect e = particle_file::parse(document(""), "fx.plist");
    EXPECT_EQ(e.maxParticles, 50);
    EXPECT_EQ(e.duration, -1);
    // 50 particles / 1 s of life: this follows from two other defaults, so changing either one
    // moves it.
    EXPECT_FLOAT_EQ(e.emissionRate, 50) << "maxParticles / life";
    EXPECT_FLOAT_EQ(e.life, 1);
    EXPECT_FLOAT_EQ(e.angle, 90);
    EXPECT_FLOAT_EQ(e.speed, 100);
    EXPECT_EQ(e.gravity, Vec2(0, 0));
    EXPECT_FLOAT_EQ(e.startSize, 16);
    EXPECT_FLOAT_EQ(e.endSize, 16);
    EXPECT_EQ(e.startColor, (Color4{1, 1, 1, 1}));
    EXPECT_EQ(e.endColor, e.startColor);
    EXPECT_TRUE(e.picture.empty());
    EXPECT_FALSE(e.additive);
}

TEST(ParticleFileDefaults, EndValuesAndRateFollowWhatTheFileGives)
{
    // The end values are left out, so they copy the start values. The rate becomes 20 / 4 = 5 a
    // second, and colour parts go from 0..255 to 0..1: 51 / 255 = 0.2.
    const ParticleEffect e = particle_file::parse(
        document("\"maxParticles\": 20, \"life\": 4, \"startSize\": 30, \"startColor\": [255, 0, 51, 255]"), "fx.plist");
    EXPECT_FLOAT_EQ(e.emissionRate, 5);
    EXPECT_FLOAT_EQ(e.endSize, 30);
    EXPECT_EQ(e.endColor, (Color4{1, 0, 0.2f, 1}));
}

TEST(ParticleFileDefaults, AVeryShortLifeGivesTheGreatestRateAFileMayName)
{
    // The limit is read back from parse instead of being written into the last check: 100000 is
    // accepted and 100001 throws.
    const std::string greatest = "\"emissionRate\": 100000";
    const float cap = particle_file::parse(document(greatest), "fx.plist").emissionRate;
    EXPECT_THROW(particle_file::parse(document("\"emissionRate\": 100001"), "fx.plist"), json::DataError);

    // 2000 / 0.001 would be 2,000,000 a second, twenty times the limit. A rate worked out from
    // other members is cut to the limit, while one named in the file is refused.
    const ParticleEffect brief = particle_file::parse(document("\"maxParticles\": 2000, \"life\": 0.001"), "fx.plist");
    EXPECT_FLOAT_EQ(brief.emissionRate, cap) << "2000 / 0.001 would be refused as if the file had named it";
}

TEST(ParticleFileDefaults, ReadsEveryMember)
{
    const ParticleEffect e = particle_file::parse(document(R"(
        "maxParticles": 60, "duration": 0.3, "emissionRate": 200, "life": 0.6, "lifeVariance": 0.2,
        "angle": 45, "angleVariance": 180, "speed": 180, "speedVariance": 60,
        "gravity": [0, -200], "positionVariance": [4, 5],
        "startSize": 18, "startSizeVariance": 6, "endSize": 4,
        "startColor": [255, 0, 0, 255], "startColorVariance": [0, 51, 0, 0], "endColor": [0, 0, 255, 0],
        "picture": "particles/star.png", "blend": "add")"),
                                                  "fx.plist");
    EXPECT_EQ(e.maxParticles, 60);
    EXPECT_FLOAT_EQ(e.duration, 0.3f);
    // Without this member the rate would be 60 / 0.6 = 100, so 200 shows that a given rate wins
    // over the derived one.
    EXPECT_FLOAT_EQ(e.emissionRate, 200);
    EXPECT_FLOAT_EQ(e.lifeVariance, 0.2f);
    EXPECT_FLOAT_EQ(e.angle, 45);
    EXPECT_FLOAT_EQ(e.angleVariance, 180);
    EXPECT_FLOAT_EQ(e.speedVariance, 60);
    EXPECT_EQ(e.gravity, Vec2(0, -200));
    EXPECT_EQ(e.positionVariance, Vec2(4, 5));
    EXPECT_FLOAT_EQ(e.startSizeVariance, 6);
    EXPECT_FLOAT_EQ(e.endSize, 4);
    EXPECT_EQ(e.startColorVariance, (Color4{0, 0.2f, 0, 0}));
    EXPECT_EQ(e.endColor, (Color4{0, 0, 1, 0}));
    EXPECT_EQ(e.picture, "particles/star.png");
    EXPECT_TRUE(e.additive);
}

// A damaged file: one error line naming the file and the place, and an effect that does nothing.
struct DamagedCase {
    // Path below the fixtures folder, and also the start of the expected error line.
    const char* file;
    const char* place; // what the line names after the file
};
// GoogleTest finds this through the argument's namespace and names a failing case by its file
// instead of dumping the struct's bytes.
void PrintTo(const DamagedCase& c, std::ostream* os)
{
    *os << c.file;
}

// Reads from the fixtures folder. The particle file cache needs no clearing here, because a
// damaged file is not kept in it.
class DamagedParticleFile : public EngineFixture, public ::testing::WithParamInterface<DamagedCase> {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Files::instance().setRoot(kFixtures);
    }
    void TearDown() override
    {
        Files::instance().setRoot(".");
        EngineFixture::TearDown();
    }
};

TEST_P(DamagedParticleFile, GivesOneClearLineAndAnInactiveEffect)
{
    const DamagedCase& c = GetParam();
    // Must exist before create, which is the call that reports the damage.
    test::LogCapture log;
    RefPtr<ParticleSystem> effect = ParticleSystem::create(c.file);
    ASSERT_TRUE(effect);
    ASSERT_EQ(log.errors.size(), 1u);
    // rfind from position 0 can match only at the very start, so this is a prefix test and leaves
    // the rest of the message free.
    EXPECT_EQ(log.errors[0].rfind(std::string(c.file) + ": " + c.place, 0), 0u) << log.errors[0];
    EXPECT_TRUE(log.missings.empty());
    EXPECT_FALSE(effect->isLoaded());
    EXPECT_FALSE(effect->isActive());

    // In a running scene the effect gets frame updates, so staying inactive below is not just a
    // lack of time passing.
    runningLayer()->addChild(effect.get());
    effect->resetSystem();
    frames(10);
    EXPECT_FALSE(effect->isActive()) << "reset must not wake an effect that has no parameters";
    EXPECT_EQ(effect->particleCount(), 0);
    DrawList list;
    list.build(Director::instance().getRunningScene());
    EXPECT_TRUE(list.quads().empty());
    // Still the one line from loading: reset, ten frames and a draw add no more.
    EXPECT_EQ(log.errors.size(), 1u);
}

// A place ending in ": " pins the whole member name, while "gravity" and "startColor" also accept
// an index after the name, such as "gravity[1]: ".
INSTANTIATE_TEST_SUITE_P(Files, DamagedParticleFile,
                         ::testing::Values(DamagedCase{"broken/not-json.plist", "line 3"},
                                           DamagedCase{"broken/array-root.plist", "document: "},
                                           DamagedCase{"broken/no-format.plist", "document: \"format\" is missing"},
                                           DamagedCase{"broken/wrong-format.plist", "format: "},
                                           DamagedCase{"broken/max-zero.plist", "maxParticles: "},
                                           DamagedCase{"broken/negative-duration.plist", "duration: "},
                                           DamagedCase{"broken/text-rate.plist", "emissionRate: "},
                                           DamagedCase{"broken/short-gravity.plist", "gravity"},
                                           DamagedCase{"broken/far-gravity.plist", "gravity[1]: 1e+300 is out of range"},
                                           DamagedCase{"broken/short-colour.plist", "startColor"},
                                           DamagedCase{"broken/bad-blend.plist", "blend: "}));

class ParticleFileLoading : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Files::instance().setRoot(dir.path());
        // The cache outlives a single test, so it is emptied on both sides: nothing from earlier
        // tests comes in and nothing from this one stays.
        particle_file::clearCache();
    }
    void TearDown() override
    {
        particle_file::clearCache();
        Files::instance().setRoot(".");
        EngineFixture::TearDown();
    }
    // GoogleTest builds a new fixture object for each test, so this exists before SetUp asks for
    // its path and lasts until after TearDown.
    test::TempDir dir;
};

TEST_F(ParticleFileLoading, MissingFileIsReportedAsMissingEveryTime)
{
    test::LogCapture log;
    for (int attempt = 0; attempt < 2; ++attempt) {
        RefPtr<ParticleSystem> effect = ParticleSystem::create("particles/gone.plist");
        ASSERT_TRUE(effect);
        EXPECT_FALSE(effect->isActive());
    }
    EXPECT_TRUE(log.errors.empty());
    // Two attempts, two records: the absence is not remembered, and it counts as missing rather
    // than as an error.
    ASSERT_EQ(log.missings.size(), 2u);
    EXPECT_TRUE(test::LogCapture::anyContains(log.missings, "particles/gone.plist"));
}

TEST_F(ParticleFileLoading, GoodFileIsParsedOnceAndSharedUntilTheCacheIsCleared)
{
    test::writeFile(dir / "fx.plist", document("\"maxParticles\": 3"));
    EXPECT_EQ(particle_file::load("fx.plist")->maxParticles, 3);
    test::writeFile(dir / "fx.plist", document("\"maxParticles\": 7"));
    // Compares the returned pointers, not the values: both calls hand out the same effect.
    EXPECT_EQ(particle_file::load("fx.plist"), particle_file::load("fx.plist"));
    EXPECT_EQ(particle_file::load("fx.plist")->maxParticles, 3) << "a cached file is not read again";
    EXPECT_EQ(particle_file::cachedCount(), 1u);
    particle_file::clearCache();
    EXPECT_EQ(particle_file::load("fx.plist")->maxParticles, 7);
}

TEST_F(ParticleFileLoading, DamagedFileIsNotCachedSoAFixedFileLoads)
{
    test::LogCapture log;
    // A number where the blend mode's text belongs, so parsing fails.
    test::writeFile(dir / "fx.plist", document("\"blend\": 3"));
    EXPECT_EQ(particle_file::load("fx.plist"), nullptr);
    EXPECT_EQ(particle_file::load("fx.plist"), nullptr);
    EXPECT_EQ(log.errors.size(), 2u) << "each attempt reports again";
    test::writeFile(dir / "fx.plist", document("\"blend\": \"add\""));
    ASSERT_NE(particle_file::load("fx.plist"), nullptr);
    EXPECT_TRUE(particle_file::load("fx.plist")->additive);
}

TEST_F(ParticleFileLoading, SameNameUnderAnotherRootIsAnotherFile)
{
    test::TempDir other;
    test::writeFile(dir / "fx.plist", document("\"maxParticles\": 3"));
    test::writeFile(other / "fx.plist", document("\"maxParticles\": 9"));
    EXPECT_EQ(particle_file::load("fx.plist")->maxParticles, 3);
    // The cache is not cleared here. If it went by name alone, the next load would still give 3.
    Files::instance().setRoot(other.path());
    EXPECT_EQ(particle_file::load("fx.plist")->maxParticles, 9);
}

// The game's own effects: each must load without a complaint and show something at once.
TEST_F(ParticleFileLoading, EveryShippedParticleFileLoadsAndEmits)
{
    namespace fs = std::filesystem;
    const fs::path assets = fs::path(TEST_SOURCE_DIR).parent_path() / "assets";
    Files::instance().setRoot(assets);
    Layer* layer = runningLayer();
    test::LogCapture log;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        // Takes each .plist below assets for a particle file, so one of another kind would fail
        // the test.
        if (entry.path().extension() != ".plist")
            continue;
        ++files;
        // Relative to the root and with forward slashes on each platform, which is the form the
        // other tests pass to create.
        const std::string name = fs::relative(entry.path(), assets).generic_string();
        RefPtr<ParticleSystem> effect = ParticleSystem::create(name);
        EXPECT_TRUE(effect->isLoaded()) << name;
        layer->addChild(effect.get());
        // Three frames are 0.1 s, so an effect giving fewer than 10 particles a second may not
        // have a whole one by then.
        frames(3);
        EXPECT_GT(effect->particleCount(), 0) << name;
        effect->removeFromParent();
    }
    // Without this, a folder holding no effects would pass with nothing checked.
    EXPECT_GT(files, 0);
    // The streamed front() runs only when the check fails, so it is not called on an empty list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    EXPECT_TRUE(log.missings.empty()) << log.missings.front();
}

} // namespace
