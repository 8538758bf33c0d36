/*
 * Tests VoiceRule, which decides when lines start and stop and how loud each sound is at a given
 * moment, with no player involved. Sounds are added in time order, and the rule is then asked for
 * starts, ends and gains, since a later line can move or cut those before it. Tables fix exact
 * schedules and the dip of an effect under speech, and a long random run checks that lines never
 * overlap. Gain comes back as a straight piece with a slope and an end, which several tests follow
 * forward.
 */
#include "engine/audio/VoiceRule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

using Role = SoundRole;
constexpr double kForever = VoiceRule::kForever;
// The same value as kForever: a dropped line has a start that no moment reaches.
constexpr double kNever = kForever; // the start of a line dropped unheard

// --- when lines are heard ---------------------------------------------------------------------

struct Ask {
    double at;
    Role role;
    double length;
};
struct Heard {
    double start, stop; // kNever, kNever: dropped unheard
};
// The heard times are those left after the last ask. A line of 1 s and a waiting one of 2 s, both
// asked at 0, would run 0 to 1 and 1.2 to 3.2; a new 1 s line at 0.5 ends the first at 0.6, speaks
// until 1.6 and pushes the waiting one to 1.8.
struct ScheduleCase {
    const char* name;
    std::vector<Ask> asks;
    std::vector<Heard> heard; // one per ask, in order
};

// With the default tuning: a line fades out over 0.1 s for a new one, a waiting line starts 0.2 s
// after the one before it.
const ScheduleCase kSchedules[] = {
    {"ALaterLineFadesOutTheOneSpeaking",
     {{0, Role::Voice, 2}, {0.5, Role::Voice, 1}},
     {{0, 0.6}, {0.6, 1.6}}},
    {"LinesAskedTogetherTheLastIsHeard",
     {{1, Role::Voice, 1}, {1, Role::Voice, 1.5}},
     {{kNever, kNever}, {1, 2.5}}},
    {"ALineAfterTheLastEndedStartsAtOnce",
     {{0, Role::Voice, 1}, {1.2, Role::Voice, 1}},
     {{0, 1}, {1.2, 2.2}}},
    {"ALineEndingWithinTheFadeEndsThen",
     {{0, Role::Voice, 0.55}, {0.5, Role::Voice, 1}},
     {{0, 0.55}, {0.55, 1.55}}},
    {"ALineAskedDuringAFadeDropsTheOneWaitingForIt",
     {{0, Role::Voice, 2}, {0.5, Role::Voice, 1}, {0.55, Role::Voice, 1}},
     {{0, 0.6}, {kNever, kNever}, {0.6, 1.6}}},
    {"AWaitingLineWaitsForTheOneSpeaking",
     {{0, Role::Voice, 1}, {0, Role::WaitingVoice, 2}},
     {{0, 1}, {1.2, 3.2}}},
    {"AWaitingLineAloneStartsAtOnce", {{0.5, Role::WaitingVoice, 1}}, {{0.5, 1.5}}},
    {"AWaitingLineAfterAnEndedLineStartsAtOnce",
     {{0, Role::Voice, 1}, {1.1, Role::WaitingVoice, 1}},
     {{0, 1}, {1.1, 2.1}}},
    {"WaitingLinesQueue",
     {{0, Role::Voice, 1}, {0, Role::WaitingVoice, 1}, {0.5, Role::WaitingVoice, 1}},
     {{0, 1}, {1.2, 2.2}, {2.4, 3.4}}},
    {"ANewerLineMovesTheWaitingOnesBehindIt",
     {{0, Role::Voice, 1}, {0, Role::WaitingVoice, 2}, {0.5, Role::Voice, 1}},
     {{0, 0.6}, {1.8, 3.8}, {0.6, 1.6}}},
    {"ALineCutsAWaitingLineThatSpeaks",
     {{0, Role::WaitingVoice, 2}, {1, Role::Voice, 1}},
     {{0, 1.1}, {1.1, 2.1}}},
    {"EffectsChangeNoLine",
     {{0, Role::Voice, 1}, {0.2, Role::Effect, 5}, {0.4, Role::WaitingVoice, 1}},
     {{0, 1}, {0.2, 5.2}, {1.2, 2.2}}},
};

void PrintTo(const ScheduleCase& c, std::ostream* os)
{
    *os << c.name;
}

class VoiceRuleSchedule : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(VoiceRuleSchedule, StartsAndStopsLines)
{
    const ScheduleCase& c = GetParam();
    VoiceRule rule;
    std::vector<VoiceRule::Id> ids;
    // Everything is added before anything is checked, so an early line is judged by the times that
    // later asks gave it.
    for (const Ask& ask : c.asks)
        ids.push_back(rule.add(ask.role, ask.at, ask.length));
    ASSERT_EQ(ids.size(), c.heard.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE("sound " + std::to_string(i));
        const Heard& heard = c.heard[i];
        // An exact comparison is right here, as the marker is copied and not computed. The checks
        // just before and after a start make no sense for a dropped line, so it is looked at from
        // its own ask and then skipped.
        if (heard.start == kNever) {
            EXPECT_EQ(rule.startOf(ids[i]), kNever);
            EXPECT_TRUE(rule.done(ids[i], c.asks[i].at)) << "dropped: silent for good";
            EXPECT_EQ(rule.gain(ids[i], c.asks[i].at).gain, 0.0f);
            continue;
        }
        EXPECT_NEAR(rule.startOf(ids[i]), heard.start, 1e-9);
        // The margins on both sides of the stop absorb rounding in sums such as 0.5 + 0.1, yet
        // still pin the end to about a microsecond.
        EXPECT_FALSE(rule.done(ids[i], heard.stop - 1e-6));
        EXPECT_TRUE(rule.done(ids[i], heard.stop + 1e-9));
        // An effect is left out because it starts when asked whatever the lines do; only lines are
        // held to silence before their start.
        if (c.asks[i].role != Role::Effect) {
            EXPECT_EQ(rule.gain(ids[i], heard.start - 1e-6).gain, 0.0f) << "nothing before its start";
            EXPECT_GT(rule.gain(ids[i], heard.start + 1e-9).gain, 0.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, VoiceRuleSchedule, ::testing::ValuesIn(kSchedules),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(VoiceRule, ALineGivingWayFadesOutOverTheHandOver)
{
    VoiceRule rule;
    const auto first = rule.add(Role::Voice, 0, 3);
    // This ask is what ends the first line early: instead of running to 3, it fades from 1 to 1.1.
    rule.add(Role::Voice, 1, 1);
    struct Point {
        double t;
        float gain;
    };
    for (const Point& p : {Point{0.99, 1.0f}, Point{1.0, 1.0f}, Point{1.025, 0.75f}, Point{1.05, 0.5f},
                           Point{1.099, 0.01f}, Point{1.1, 0.0f}, Point{2.0, 0.0f}})
        EXPECT_NEAR(rule.gain(first, p.t).gain, p.gain, 1e-4) << "at " << p.t;
    // At 1.02 the gain is 0.8, and falling by 10 a second it reaches 0 after the 0.08 s left, at
    // 1.1. A caller can ramp along the whole piece without asking again.
    const VoiceRule::Piece fade = rule.gain(first, 1.02);
    EXPECT_FLOAT_EQ(fade.perSecond, -10.0f);
    EXPECT_DOUBLE_EQ(fade.until, 1.1);
}

TEST(VoiceRule, ALineStoppedByItsBackendLetsTheWaitingOneGoOn)
{
    VoiceRule rule;
    const auto line = rule.add(Role::Voice, 0, 2);
    const auto waiting = rule.add(Role::WaitingVoice, 0, 1);
    // The 2 s of the line and the 0.2 s pause.
    EXPECT_DOUBLE_EQ(rule.startOf(waiting), 2.2);
    // The pause is not kept after a removal: the waiting line starts at 0.5, not at 0.7.
    rule.remove(line, 0.5);
    EXPECT_TRUE(rule.done(line, 0.5));
    EXPECT_DOUBLE_EQ(rule.startOf(waiting), 0.5) << "nothing speaks: at once";
    rule.clear();
    EXPECT_TRUE(rule.done(waiting, 0.5));
    EXPECT_EQ(rule.startOf(waiting), kForever);
}

// Random plays of lines and effects, as a busy activity makes them: at no moment do two lines
// sound, each line starts no earlier than asked, a Voice within the hand-over of being asked, and
// a waiting line that no Voice came after is heard whole. Each stretch between two asks is
// checked before the next ask, as a backend would have mixed it.
TEST(VoiceRule, NoTwoLinesEverSoundTogether)
{
    // The fixed seed repeats the same raw numbers on each run. The standard leaves the
    // distributions' method open, so another library may make other plays of them.
    std::mt19937 random(20260426);
    std::uniform_real_distribution<double> gap(0.0, 1.5), length(0.3, 3.0);
    std::uniform_int_distribution<int> kind(0, 9);
    const VoiceRule::Tuning tuning;
    for (int run = 0; run < 100; ++run) {
        VoiceRule rule(tuning);
        struct Line {
            VoiceRule::Id id;
            Role role;
            double asked, length;
        };
        std::vector<Line> lines;
        double now = 0;
        // Before any moment of the run, so that it reads as no Voice asked yet.
        double lastVoice = -1;
        // Samples every 2 ms from `now`, which it sees by reference, so it must be called before
        // `now` moves on. The assertion inside leaves only this lambda, and the run goes on.
        auto checkUntil = [&](double until) {
            for (double t = now; t < until; t += 0.002) {
                int sounding = 0;
                for (const Line& line : lines)
                    sounding += rule.gain(line.id, t).gain > 0.0f;
                ASSERT_LE(sounding, 1) << "run " << run << " at " << t;
            }
        };
        for (int ask = 0; ask < 40; ++ask) {
            // About one ask in five shares the moment of the one before, the case where lines
            // asked together compete.
            const double next = now + (kind(random) < 2 ? 0.0 : gap(random));
            checkUntil(next);
            now = next;
            const int k = kind(random);
            // On average four asks in ten are a Voice, three a waiting line and three an effect.
            const Role role = k < 4 ? Role::Voice : k < 7 ? Role::WaitingVoice : Role::Effect;
            const double seconds = length(random);
            const auto id = rule.add(role, now, seconds);
            // The effect stays in the rule, so it can still disturb the lines, but it is not
            // counted among the sounds that must not overlap.
            if (role == Role::Effect)
                continue;
            lines.push_back({id, role, now, seconds});
            const double start = rule.startOf(id);
            if (role == Role::Voice) {
                EXPECT_GE(start, now);
                EXPECT_LE(start, now + tuning.handOver + 1e-9) << "run " << run;
                lastVoice = now;
            }
            for (const Line& line : lines) {
                const double from = rule.startOf(line.id);
                // A dropped line has no start to check, and one that has not begun can still be
                // moved by a later ask. Only starts already in the past are settled.
                if (from == kForever || from >= now)
                    continue;
                EXPECT_GE(from, line.asked);
                // Only a waiting line still speaking, with no Voice asked since it began, is
                // promised its full length; a Voice asked later may cut it.
                if (line.role == Role::WaitingVoice && lastVoice < from && !rule.done(line.id, now)) {
                    EXPECT_FALSE(rule.done(line.id, from + line.length - 1e-6)) << "heard whole";
                }
            }
        }
        // The stretch after the last ask has no next ask to trigger its check, so ten more seconds
        // are sampled here.
        checkUntil(now + 10);
    }
}

// --- effects under a line ---------------------------------------------------------------------

struct DuckPoint {
    double t;
    // Kept apart from the duck's depth, so the points still hold if the default decibels change.
    float gain; // as a fraction of the way from the duck (0) to full (1)
};
struct DuckCase {
    const char* name;
    double effectAt;
    std::vector<Ask> lines;
    std::vector<DuckPoint> points;
};

// Default tuning: down over 0.05 s, held 0.3 s after a line, back over 0.3 s.
const DuckCase kDucks[] = {
    {"NoLineNoDuck", 0, {}, {{0, 1}, {100, 1}}},
    {"APlayingEffectGoesDownAndComesBack",
     0,
     {{1, Role::Voice, 1}},
     {{0.99, 1},
      {1.0, 1},
      {1.025, 0.5},
      {1.05, 0},
      {1.99, 0},
      {2.0, 0},
      {2.3, 0},
      {2.45, 0.5},
      {2.6, 1},
      {5, 1}}},
    {"AnEffectStartedWithALineStartsDown",
     1,
     {{1, Role::Voice, 1}},
     {{1.0, 0}, {1.02, 0}, {2.3, 0}, {2.45, 0.5}, {2.6, 1}}},
    {"AnEffectStartedUnderALineStartsDown", 1.5, {{1, Role::Voice, 1}}, {{1.5, 0}, {1.99, 0}, {2.6, 1}}},
    {"AnEffectStartedInTheHoldStartsDown", 2.1, {{1, Role::Voice, 1}}, {{2.1, 0}, {2.3, 0}, {2.6, 1}}},
    {"ALineSoonAfterKeepsTheDuck",
     0,
     {{1, Role::Voice, 0.5}, {1.7, Role::Voice, 0.5}},
     {{1.5, 0}, {1.6, 0}, {1.7, 0}, {2.5, 0}, {2.65, 0.5}, {2.8, 1}}},
    {"ALineInTheReleaseGoesDownFromWhereItWas",
     0,
     {{1, Role::Voice, 0.5}, {2.0, Role::Voice, 0.5}},
     {{1.5, 0}, {1.8, 0}, {1.95, 0.5}, {2.0, 2.0f / 3}, {2.0 + 1.0 / 60, 1.0f / 3}, {2.05, 0}, {3.3, 1}}},
    {"AWaitingLineDucksWhenItSpeaks", 0, {{1, Role::WaitingVoice, 1}}, {{1.05, 0}, {2.6, 1}}},
    {"AShortLineDucksThroughItsHold",
     0,
     {{1, Role::Voice, 0.02}},
     {{1.02, 0.6f}, {1.05, 0}, {1.32, 0}, {1.47, 0.5}, {1.62, 1}}},
};

void PrintTo(const DuckCase& c, std::ostream* os)
{
    *os << c.name;
}

class VoiceRuleDuck : public ::testing::TestWithParam<DuckCase> {};

// Lines are asked as time reaches them, and each moment is asked for once the lines before it
// are in, as a backend mixing would.
TEST_P(VoiceRuleDuck, EffectGainFollowsTheLines)
{
    const DuckCase& c = GetParam();
    VoiceRule rule;
    const float duck = rule.duckGain();
    // Lasts forever, so that its own end cannot be mistaken for a change made by the lines.
    const auto effect = rule.add(Role::Effect, c.effectAt, kForever);
    std::size_t asked = 0;
    for (const DuckPoint& p : c.points) {
        // A line asked exactly at a point is added before that point is read, so the points must
        // be in time order. For a line ending at 1.5, the hold lasts to 1.8 and at 2.0 the effect
        // is two thirds back. A new line then takes it down from there at the full rate of 20 a
        // second, leaving one third after 1/60 s.
        while (asked < c.lines.size() && c.lines[asked].at <= p.t) {
            rule.add(c.lines[asked].role, c.lines[asked].at, c.lines[asked].length);
            ++asked;
        }
        // Turns the fraction into a gain: 0 gives the duck itself, 1 gives full volume, 0.5 the
        // middle of the two in plain gain, not in decibels.
        const float want = duck + (1 - duck) * p.gain;
        EXPECT_NEAR(rule.gain(effect, p.t).gain, want, 2e-4) << "at " << p.t;
    }
    // Each piece, followed to its end, meets the next one there.
    const double from = c.lines.empty() ? c.effectAt : c.lines.back().at;
    // Starts at the last line's ask, after which nothing more is added, so each piece must hold to
    // its stated end.
    for (double t = from; t < from + 4; t += 0.013) {
        const VoiceRule::Piece piece = rule.gain(effect, t);
        // The last piece has no end to follow it to, and with less than a microsecond left the
        // point just before the end could fall behind t.
        if (piece.until == kForever || piece.until - t < 1e-6)
            continue;
        // Stops just short of the end, because from `until` on the next piece answers. A jump
        // between the two would show as a gap between the ramp's value and the rule's.
        const double end = piece.until - 1e-7;
        EXPECT_NEAR(piece.gain + piece.perSecond * (end - t), rule.gain(effect, end).gain, 1e-3)
            << "at " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, VoiceRuleDuck, ::testing::ValuesIn(kDucks),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(VoiceRule, TheDuckIsTheTuningsDecibels)
{
    for (float db : {8.0f, 6.0f, 12.0f}) {
        VoiceRule::Tuning tuning;
        tuning.duckDb = db;
        // duckDb is a positive amount of lowering, hence the minus sign: 8 gives a gain of about
        // 0.398 and 12 about 0.251.
        EXPECT_NEAR(20 * std::log10(VoiceRule(tuning).duckGain()), -db, 1e-4);
    }
}

TEST(VoiceRule, EffectsAreNotDuckedAfterAStopAll)
{
    VoiceRule rule;
    rule.add(Role::Voice, 0, 2);
    // Without this the line would speak until 2 and the effect asked at 0.5 would start ducked.
    // Clearing forgets the line and its hold as well, so the gain is exactly 1.
    rule.clear();
    const auto effect = rule.add(Role::Effect, 0.5, 1);
    EXPECT_EQ(rule.gain(effect, 0.6).gain, 1.0f);
    EXPECT_FALSE(rule.done(effect, 1.49));
    EXPECT_TRUE(rule.done(effect, 1.5));
    // The answers asked for at 1.5 did not move the rule's time on: a removal at 0.7 still takes
    // effect at 0.7, well before the effect's natural end.
    rule.remove(effect, 0.7);
    EXPECT_TRUE(rule.done(effect, 0.7));
}

} // namespace
} // namespace engine
