#include "hosts/common/FramePacer.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <vector>

namespace hosts {
namespace {

struct PaceCase {
    const char* name;
    std::vector<double> frameEnds; // clock time at which each frame is done
    std::vector<double> delays;    // expected wait after each
};
void PrintTo(const PaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class FramePacing : public ::testing::TestWithParam<PaceCase> {};

TEST_P(FramePacing, WaitsForTheNextBeat)
{
    const PaceCase& c = GetParam();
    FramePacer pacer(kFrame);
    ASSERT_EQ(c.frameEnds.size(), c.delays.size());
    for (std::size_t i = 0; i < c.frameEnds.size(); ++i)
        EXPECT_NEAR(pacer.delayAfterFrame(c.frameEnds[i]), c.delays[i], 1e-9) << "frame " << i;
}

std::string caseName(const ::testing::TestParamInfo<PaceCase>& tested) { return tested.param.name; }

// The first frame sets the beat at its end: 10, 10 + 1/30, 10 + 2/30, ...
INSTANTIATE_TEST_SUITE_P(
    Clocks, FramePacing,
    ::testing::Values(
        PaceCase{"QuickFramesWaitTheRest", {10.0, 10.0 + kFrame + 0.01}, {kFrame, kFrame - 0.01}},
        // A frame that runs over is followed at once, and the next one waits only for the beat.
        PaceCase{"LateFrameCatchesUp", {10.0, 10.0 + 2.5 * kFrame, 10.0 + 2.6 * kFrame}, {kFrame, 0.0, 0.4 * kFrame}},
        // Half a second lost: no burst of frames, the beat starts again from now.
        PaceCase{"StallRestartsTheBeat", {10.0, 10.5, 10.5 + 0.01}, {kFrame, 0.0, kFrame - 0.01}}),
    caseName);

TEST(FramePacerTest, NewIntervalTakesEffectOnTheNextBeat)
{
    FramePacer pacer(1.0 / 60);
    EXPECT_NEAR(pacer.delayAfterFrame(0.0), 1.0 / 60, 1e-9);
    pacer.setInterval(kFrame);
    EXPECT_NEAR(pacer.delayAfterFrame(1.0 / 60), kFrame, 1e-9);
}

} // namespace
} // namespace hosts
