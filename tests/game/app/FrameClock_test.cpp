// How far each frame of a phone's view advances the game, from the moments the view draws at.

#include "game/app/FrameClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr double kInterval = 1.0 / 30;
constexpr std::int64_t kMs = 1'000'000; // nanoseconds

struct ClockCase {
    const char* name;
    std::vector<std::int64_t> frames; // the moments drawn at, in nanoseconds
    std::vector<double> advances;     // seconds each frame should advance the game
};
void PrintTo(const ClockCase& c, std::ostream* os)
{
    *os << c.name;
}

class FrameClocks : public ::testing::TestWithParam<ClockCase> {};

TEST_P(FrameClocks, AdvanceByTheRealTimeWithinTheCap)
{
    const ClockCase& c = GetParam();
    ASSERT_EQ(c.frames.size(), c.advances.size());
    dayloop::FrameClock clock;
    for (std::size_t i = 0; i < c.frames.size(); ++i)
        EXPECT_NEAR(clock.advance(c.frames[i], kInterval), c.advances[i], 1e-12) << "frame " << i;
}

std::string caseName(const ::testing::TestParamInfo<ClockCase>& tested)
{
    return tested.param.name;
}

constexpr std::int64_t kLate = std::int64_t(9e18); // near the end of a 64-bit clock

INSTANTIATE_TEST_SUITE_P(
    Moments, FrameClocks,
    ::testing::Values(
        ClockCase{"FirstFrameAdvancesNothing", {5000 * kMs}, {0.0}},
        ClockCase{
            "EachFrameTheTimeSinceTheLast", {0, 16 * kMs, 49 * kMs, 50 * kMs}, {0.0, 0.016, 0.033, 0.001}},
        // Three frames of lag are made up, more is let go.
        ClockCase{"StallCappedAtThreeFrames", {0, 100 * kMs, 2100 * kMs, 2116 * kMs}, {0.0, 0.1, 0.1, 0.016}},
        ClockCase{"SameMomentAdvancesNothing", {0, 20 * kMs, 20 * kMs}, {0.0, 0.020, 0.0}},
        ClockCase{"ClockGoingBackAdvancesNothingAndCountsOn",
                  {0, 50 * kMs, 10 * kMs, 30 * kMs},
                  {0.0, 0.05, 0.0, 0.02}},
        ClockCase{"NanosecondsKeptOnALateClock", {kLate, kLate + 33'333'333}, {0.0, 0.033333333}}),
    caseName);

TEST(FrameClock, AfterARestartTheNextFrameIsAFirstOne)
{
    dayloop::FrameClock clock;
    clock.advance(0, kInterval);
    EXPECT_NEAR(clock.advance(20 * kMs, kInterval), 0.020, 1e-12);
    clock.restart();
    EXPECT_EQ(clock.advance(90'000 * kMs, kInterval), 0.0) << "the time away is not the game's";
    EXPECT_NEAR(clock.advance(90'010 * kMs, kInterval), 0.010, 1e-12);
}

TEST(FrameClock, TheCapFollowsTheGamesInterval)
{
    dayloop::FrameClock clock;
    clock.advance(0, 1.0 / 60);
    EXPECT_NEAR(clock.advance(1000 * kMs, 1.0 / 60), dayloop::kMaxLagFrames / 60, 1e-12);
}

} // namespace
