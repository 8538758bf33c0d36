/*
 * Checks repeating timers on a running layer: when they fire, what time they are given, and how
 * unscheduling, reusing a key or a cleanup stops them. Each test counts or records calls in its
 * own locals while it moves time on, by frames of 1/30 s or by a frame length of its own.
 */
#include "engine/scheduler/Scheduler.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

class Timers : public EngineFixture {};

TEST_F(Timers, FiresEveryIntervalAndStopsWhenUnscheduled)
{
    Layer* layer = runningLayer();
    int ticks = 0;
    layer->schedule([&](float) { ++ticks; }, 0.2f, "check");
    frames(5);
    EXPECT_EQ(ticks, 0) << "0.2 s is 6 frames";
    frames(1);
    EXPECT_EQ(ticks, 1);
    frames(12);
    EXPECT_EQ(ticks, 3);
    layer->unschedule("check");
    frames(30);
    EXPECT_EQ(ticks, 3);
}

TEST_F(Timers, ALongFrameCatchesUpAndKeepsTheRemainder)
{
    Layer* layer = runningLayer();
    std::vector<float> ticks;
    layer->schedule([&](float dt) { ticks.push_back(dt); }, 0.1f, "k");
    Director::instance().mainLoop(0.35);
    EXPECT_EQ(ticks.size(), 3u) << "0.35 s holds three intervals of 0.1 s";
    Director::instance().mainLoop(0.04);
    EXPECT_EQ(ticks.size(), 3u);
    Director::instance().mainLoop(0.01);
    EXPECT_EQ(ticks.size(), 4u) << "the 0.05 s left over counts towards the next interval";
    for (float dt : ticks)
        EXPECT_FLOAT_EQ(dt, 0.1f) << "each call is given its interval, not the frame";
}

TEST_F(Timers, TimerMayUnscheduleItselfAndSameKeyReplaces)
{
    Layer* layer = runningLayer();
    int first = 0, second = 0;
    layer->schedule([&](float) { ++first; }, 0.1f, "k");
    layer->schedule(
        [&](float) {
            ++second;
            layer->unschedule("k");
        },
        0.1f, "k");
    // Thirty frames hold ten intervals, so a count of one shows that the unscheduling inside the
    // callback took effect.
    frames(30);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(Timers, CleanupStopsTimersWithActions)
{
    Layer* layer = runningLayer();
    int ticks = 0;
    layer->schedule([&](float) { ++ticks; }, 0.1f, "k");
    layer->cleanup();
    frames(30);
    EXPECT_EQ(ticks, 0);
}

} // namespace
