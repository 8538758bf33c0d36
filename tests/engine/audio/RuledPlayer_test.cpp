/*
 * Plays short timed scenes into a RuledPlayer and checks, call for call, what it passes on to the
 * player beneath it. A scene is a list of asks, which playOut makes between ticks of a fixed
 * clock, while RecordingPlayer turns each call into a line of text. The time in that text is
 * whatever the test last set by hand, so it must be set before the ask or tick that leads to the
 * call. Two tests outside the table cover time that runs backwards and sounds that are over.
 */
#include "engine/audio/RuledPlayer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

using Role = SoundRole;

// Every moment of the rule on a tick of 1/16 s, so that the cases read exactly: a line fades out
// over two ticks, effects go down in one and come back in four, a quarter second after a line.
VoiceRule::Tuning tuning()
{
    VoiceRule::Tuning t;
    // As a factor this is 10^(-8/20), about 0.398, the gain that a full-volume effect is expected
    // to show below while a line speaks.
    t.duckDb = 8;
    t.duckIn = 0.0625;
    t.duckHold = 0.25;
    t.duckOut = 0.25;
    t.handOver = 0.125;
    // Counted from the end of one line to the start of the waiting one: a one-second line from 0
    // lets the next begin at 1.25. It is no longer than duckHold, so effects do not start to rise
    // in the gap.
    t.pause = 0.25;
    return t;
}
// A power of two, so k * kTick has no rounding error and four decimals print each tick in full, as
// in 0.0625 or 0.1875.
constexpr double kTick = 1.0 / 16;

// What the player was told, one line a call: "T play NAME GAIN", "T gain NAME GAIN", "T stop NAME",
// "T stop-all".
class RecordingPlayer final : public RuledPlayer::Player {
public:
    // The calls carry no time of their own, so the test sets the moment here and record() stamps
    // it on the entry.
    double now = 0;
    std::vector<std::string> calls;

    void play(RuledPlayer::Handle handle, const RuledPlayer::Sound& sound, float gain) override
    {
        // Grows to reach the handle and never shrinks, so that the names of other handles stay
        // readable for later gain and stop calls.
        names_.resize(std::max<std::size_t>(names_.size(), handle + 1));
        names_[handle] = sound.name;
        record("play " + sound.name, gain);
    }
    void setGain(RuledPlayer::Handle handle, float gain) override { record("gain " + nameOf(handle), gain); }
    void stop(RuledPlayer::Handle handle) override { record("stop " + nameOf(handle)); }
    void stopAll() override { record("stop-all"); }

private:
    std::string nameOf(RuledPlayer::Handle handle) const
    {
        // A handle that was not played gives an entry no case expects, so the test fails with
        // readable text and no read past the end of the names.
        return handle < names_.size() && !names_[handle].empty() ? names_[handle] : "(never played)";
    }
    void record(const std::string& what, std::optional<float> gain = std::nullopt)
    {
        // snprintf cuts off what does not fit, so an overlong name shortens the entry but cannot
        // overrun the buffer.
        char line[160];
        if (gain)
            std::snprintf(line, sizeof line, "%.4f %s %.3f", now, what.c_str(), double(*gain));
        else
            std::snprintf(line, sizeof line, "%.4f %s", now, what.c_str());
        calls.push_back(line);
    }
    std::vector<std::string> names_;
};

struct Ask {
    double at;
    const char* name; // "stop-all": the game stops every effect
    Role role = Role::Effect;
    std::optional<double> length = 1.0;
    bool loop = false;
    float gain = 1;
};

struct PlayerCase {
    const char* name;
    std::vector<Ask> asks; // in time order; asks at a tick's moment come before the tick
    double until;
    std::vector<std::string> calls;
};

void PrintTo(const PlayerCase& c, std::ostream* os)
{
    *os << c.name;
}

// Ticks every 1/16 s from 0 to `until`, with the asks between.
std::vector<std::string> playOut(const PlayerCase& c)
{
    RecordingPlayer player;
    RuledPlayer ruled(player, tuning());
    std::size_t next = 0;
    // The end is included: with `until` at 1 the last tick is k = 16.
    for (int k = 0; k * kTick <= c.until; ++k) {
        const double tick = k * kTick;
        // `next` only moves forward, which is why the asks must be in time order. An ask at 0.3 is
        // made after tick 0.25 and before tick 0.3125; one later than the last tick is not made at
        // all.
        for (; next < c.asks.size() && c.asks[next].at <= tick; ++next) {
            const Ask& ask = c.asks[next];
            // Stamped with the ask's own moment, so a sound passed on at once reads 0.3000 while
            // one kept for the tick reads 0.3125.
            player.now = ask.at;
            // Wrapped in a string to compare the text; two bare char pointers would compare
            // addresses.
            if (std::string(ask.name) == "stop-all")
                ruled.stopAll();
            else
                ruled.play({ask.name, std::string("/assets/") + ask.name, ask.loop, 1, 0, ask.gain}, ask.role,
                           ask.length, ask.at);
        }
        player.now = tick;
        ruled.tick(tick);
    }
    return player.calls;
}

// The gains can be worked out by hand. A hose under a line that speaks from 0.5 to 1.5 is held
// down until 1.75, then returns over four ticks: at 1.8125 a quarter of the way is back, 0.398 +
// 0.602 / 4 = 0.549. A line replaced at 0.5 is halfway through its fade at 0.5625 and stops at
// 0.6250, the same tick on which the new one plays.
const PlayerCase kCases[] = {
    {"AnEffectPlaysAtOnceAndNothingFollows", {{0.5, "tap"}}, 3, {"0.5000 play tap 1.000"}},
    {"AnEffectAskedBetweenTicksPlaysWhenAsked", {{0.3, "tap"}}, 1, {"0.3000 play tap 1.000"}},
    {"ALineStartsAtTheTickOfItsFrame", {{0.5, "hello", Role::Voice}}, 3, {"0.5000 play hello 1.000"}},
    {"ALineAskedBetweenTicksStartsAtTheNext", {{0.3, "hello", Role::Voice}}, 3, {"0.3125 play hello 1.000"}},
    {"AWaitingLineStartsAfterTheOneSpeakingAndThePause",
     {{0, "praise", Role::Voice}, {0, "instruction", Role::WaitingVoice}},
     4,
     {"0.0000 play praise 1.000", "1.2500 play instruction 1.000"}},
    {"ANewLineFadesTheOneSpeakingOutAndStopsIt",
     {{0, "first", Role::Voice, 2}, {0.5, "second", Role::Voice}},
     4,
     {"0.0000 play first 1.000", "0.5625 gain first 0.500", "0.6250 stop first", "0.6250 play second 1.000"}},
    {"OfLinesAskedInOneFrameOnlyTheLastIsHeard",
     {{1, "first", Role::Voice}, {1, "second", Role::Voice}},
     3,
     {"1.0000 play second 1.000"}},
    {"ANewLineMovesTheWaitingOneBehindItself",
     {{0, "praise", Role::Voice},
      {0, "instruction", Role::WaitingVoice, 0.5},
      {0.5, "more praise", Role::Voice}},
     3,
     {"0.0000 play praise 1.000", "0.5625 gain praise 0.500", "0.6250 stop praise",
      "0.6250 play more praise 1.000", "1.8750 play instruction 1.000"}},
    {"AnEffectUnderALineStepsDownAndComesBackAfterTheHold",
     {{0, "hose", Role::Effect, 3}, {0.5, "praise", Role::Voice}},
     4,
     {"0.0000 play hose 1.000", "0.5000 play praise 1.000", "0.5625 gain hose 0.398",
      "1.8125 gain hose 0.549", "1.8750 gain hose 0.699", "1.9375 gain hose 0.850",
      "2.0000 gain hose 1.000"}},
    {"AnEffectAskedUnderALineStartsDown",
     {{0, "praise", Role::Voice}, {0.25, "chime", Role::Effect, 0.5}},
     2,
     {"0.0000 play praise 1.000", "0.2500 play chime 0.398"}},
    // Asked in the same frame as the line, the effect is under it from the start: down at the tick.
    {"AnEffectStaysDownBetweenALineAndTheOneWaitingForIt",
     {{0, "hose", Role::Effect, 4}, {0, "praise", Role::Voice}, {0, "instruction", Role::WaitingVoice}},
     4,
     {"0.0000 play hose 1.000", "0.0000 gain hose 0.398", "0.0000 play praise 1.000",
      "1.2500 play instruction 1.000", "2.5625 gain hose 0.549", "2.6250 gain hose 0.699",
      "2.6875 gain hose 0.850", "2.7500 gain hose 1.000"}},
    {"EachSoundsOwnGainTimesTheRules",
     {{0, "hose", Role::Effect, 2, false, 0.5f}, {0.5, "praise", Role::Voice, 1, false, 0.8f}},
     1,
     {"0.0000 play hose 0.500", "0.5000 play praise 0.800", "0.5625 gain hose 0.199"}},
    {"ALoopingLineIsAnEffectThatLastsUntilStopped",
     {{0, "breathing", Role::Voice, 0.5, true}, {1, "praise", Role::Voice}, {3, "stop-all"}},
     4,
     {"0.0000 play breathing 1.000", "1.0000 play praise 1.000", "1.0625 gain breathing 0.398",
      "2.3125 gain breathing 0.549", "2.3750 gain breathing 0.699", "2.4375 gain breathing 0.850",
      "2.5000 gain breathing 1.000", "3.0000 stop-all"}},
    {"ALineOfUnknownLengthPlaysAtOnceAsAnEffect",
     {{0, "hose", Role::Effect, 3}, {0.3, "unreadable", Role::Voice, std::nullopt}},
     3,
     {"0.0000 play hose 1.000", "0.3000 play unreadable 1.000"}},
    {"StopAllStopsEverythingAndWhatWaitedNeverStarts",
     {{0, "praise", Role::Voice}, {0, "instruction", Role::WaitingVoice}, {0.5, "stop-all"}},
     3,
     {"0.0000 play praise 1.000", "0.5000 stop-all"}},
    {"ALineThatCameAndWentBetweenTwoTicksIsNotStarted", {{0.01, "blip", Role::Voice, 0.03}}, 1, {}},
};

class RuledPlayerCalls : public ::testing::TestWithParam<PlayerCase> {};

TEST_P(RuledPlayerCalls, AreWhatTheRuleDecides)
{
    // Whole lists are compared, so an extra call, a missing one or a changed order fails as surely
    // as a wrong gain.
    EXPECT_EQ(playOut(GetParam()), GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Cases, RuledPlayerCalls, ::testing::ValuesIn(kCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// Once tick 2 has passed, the ask dated 0.5 and the tick dated 1 both count as 2. The second line
// therefore shares the first one's frame and replaces it, and the late tick still starts it.
TEST(RuledPlayer, AMomentEarlierThanTheLastIsTheLast)
{
    RecordingPlayer player;
    RuledPlayer ruled(player, tuning());
    player.now = 2;
    ruled.tick(2);
    ruled.play({"first", "f", false, 1, 0, 1}, Role::Voice, 1.0, 2);
    ruled.play({"second", "s", false, 1, 0, 1}, Role::Voice, 1.0, 0.5); // as at 2: same frame
    ruled.tick(1);
    EXPECT_EQ(player.calls, std::vector<std::string>{"2.0000 play second 1.000"});
}

TEST(RuledPlayer, LetsGoOfWhatHasEnded)
{
    RecordingPlayer player;
    RuledPlayer ruled(player, tuning());
    // The last tap starts at 39 * 0.125 = 4.875 and lasts until 5.075; the one before it is over
    // at 4.95. At tick 5 only the last tap is left beside the new line, which ends at 5.25, so by
    // tick 6 nothing remains.
    for (int i = 0; i < 40; ++i)
        ruled.play({"tap", "t", false, 1, 0, 1}, Role::Effect, 0.2, i * 0.125);
    ruled.play({"line", "l", false, 1, 0, 1}, Role::Voice, 0.25, 5);
    ruled.tick(5);
    EXPECT_EQ(ruled.sounds(), 2u); // the line and the last tap, still sounding
    ruled.tick(6);
    EXPECT_EQ(ruled.sounds(), 0u);
}

} // namespace
} // namespace engine
