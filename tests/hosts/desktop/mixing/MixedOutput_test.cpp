// The voice rule as the desktop's mixer applies it, measured on what it puts out: each sound is
// rendered once heard and once kept silent (gain 0, still in the mix's timing), so that the
// output shows what each one adds.

#include "MixerRender.h"

#include "engine/audio/Audio.h"
#include "engine/files/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::SoundRole;
using test::Output;
using test::Play;

// Checks on rendered samples that two lines never overlap and that the chime is 6 to 8.5 dB
// quieter while a line speaks. The fixture gives engine::Audio the roles() function, which sorts
// the sounds into waiting voices, voices and effects. The tests then render a set of plays with
// one heard and the rest at gain 0, and compare the Output with the same sound rendered on its
// own. heard() gives the first and last frame that sound, with -1 as the first when none does;
// seconds() and frameAt() convert between frames and times.
const std::string kGreat = "sounds/speaking/0.mp3";                               // 0.5 s
const std::string kYouDidIt = "sounds/dressing/2.mp3";                            // 0.7 s
const std::string kFoldThem = "sounds/scene50/Tap on the clothes to fold it.mp3"; // 2.7 s
const std::string kChime = "sounds/completion.mp3";                               // 1.5 s

// Paths are compared whole, exactly as the cases play them. A path not listed here counts as an
// effect, so a new line added to the cases needs its role here too.
SoundRole roles(std::string_view path)
{
    if (path == kFoldThem)
        return SoundRole::WaitingVoice;
    if (path == kGreat || path == kYouDidIt)
        return SoundRole::Voice;
    return SoundRole::Effect;
}

class MixedOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Files::instance().setRoot(ASSET_DIR);
        engine::Audio::setRoles(&roles);
    }
    void TearDown() override
    {
        engine::Audio::setRoles(nullptr);
        engine::Files::instance().setRoot(".");
    }
};

// `plays` with only the one at `index` heard.
std::vector<Play> onlyHeard(std::vector<Play> plays, std::size_t index)
{
    for (std::size_t i = 0; i < plays.size(); ++i)
        plays[i].gain = i == index ? 1.0f : 0.0f;
    return plays;
}

// Starts and length are in frames, turned into sample indexes by the channel count: in stereo,
// frame 10 begins at sample 20. Both outputs need the same channel count and enough frames, as
// nothing is bounds-checked; a length of zero or less gives true.
bool sameSamples(const Output& a, int fromA, const Output& b, int fromB, int frames)
{
    for (int i = 0; i < frames * a.channels; ++i)
        if (a.samples[std::size_t(fromA * a.channels + i)] != b.samples[std::size_t(fromB * b.channels + i)])
            return false;
    return true;
}

// --- lines -------------------------------------------------------------------------------------

enum class Heard { Whole, Cut, Never };
struct LinePlay {
    double at;
    std::string path;
    Heard heard;
};
struct LineCase {
    const char* name;
    std::vector<LinePlay> plays;
};

// In the case with three plays, the praise at 0.1 cuts the first one and itself lasts 0.7 s, so
// the waiting instruction begins only at about 0.8 and ends near 3.5, inside the 5 seconds
// rendered.
const LineCase kLineCases[] = {
    {"ALaterLineCutsIn", {{0.0, kGreat, Heard::Cut}, {0.3, kYouDidIt, Heard::Whole}}},
    {"LinesTogetherTheLastIsHeard", {{0.5, kGreat, Heard::Never}, {0.5, kYouDidIt, Heard::Whole}}},
    {"TheInstructionWaitsForThePraise", {{0.0, kGreat, Heard::Whole}, {0.0, kFoldThem, Heard::Whole}}},
    {"APraiseOverAWaitingInstructionMovesItOn",
     {{0.0, kGreat, Heard::Cut}, {0.0, kFoldThem, Heard::Whole}, {0.1, kYouDidIt, Heard::Whole}}},
    {"APraiseCutsAnInstructionSpeaking", {{0.0, kFoldThem, Heard::Cut}, {0.4, kYouDidIt, Heard::Whole}}},
    {"LinesAfterEachOtherAreBothWhole", {{0.0, kGreat, Heard::Whole}, {1.0, kYouDidIt, Heard::Whole}}},
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class TwoLines : public MixedOutput, public ::testing::WithParamInterface<LineCase> {};

TEST_P(TwoLines, NeverSoundTogether)
{
    const LineCase& c = GetParam();
    constexpr double kSeconds = 5.0;
    std::vector<Play> plays;
    for (const LinePlay& p : c.plays)
        plays.push_back({p.at, p.path});
    const Output all = test::render(plays, kSeconds);
    std::vector<Output> each;
    std::vector<std::pair<int, int>> spans;
    // Held as int, so that adding several 16-bit renders cannot overflow before the comparison at
    // the end.
    std::vector<int> summed(all.samples.size(), 0);
    for (std::size_t i = 0; i < plays.size(); ++i) {
        SCOPED_TRACE(c.plays[i].path);
        each.push_back(test::render(onlyHeard(plays, i), kSeconds));
        // Rendered at its own time, not at 0, so its frame numbers can be compared directly with
        // those of the mix.
        const Output alone = test::render({plays[i]}, kSeconds);
        const auto [first, last] = each[i].heard();
        const auto [aloneFirst, aloneLast] = alone.heard();
        spans.push_back({first, last});
        for (std::size_t s = 0; s < summed.size(); ++s)
            summed[s] += each[i].samples[s];
        switch (c.plays[i].heard) {
        case Heard::Never:
            EXPECT_EQ(first, -1) << "not a sample of it";
            break;
        case Heard::Whole:
            // A waiting line may start later than it does alone, so the two are lined up at their
            // first heard frames. The last frame is included in the span, hence the + 1 in the
            // length.
            ASSERT_GE(first, aloneFirst) << "never before it was asked";
            EXPECT_EQ(last - first, aloneLast - aloneFirst);
            EXPECT_TRUE(sameSamples(each[i], first, alone, aloneFirst, aloneLast - aloneFirst + 1))
                << "every sample as it sounds alone";
            break;
        case Heard::Cut: {
            // The earliest voice asked strictly later wins; a waiting voice is passed over because
            // it does not cut in. For the line at 0.0 with another at 0.3 this gives 0.3: the
            // samples must match up to there, and the sound must be gone before 0.4.
            double givesWay = kSeconds; // when the next line is asked
            for (const LinePlay& later : c.plays)
                if (later.at > c.plays[i].at && roles(later.path) == SoundRole::Voice)
                    givesWay = std::min(givesWay, later.at);
            EXPECT_EQ(first, aloneFirst) << "it had begun";
            EXPECT_LT(last, aloneLast) << "it gave way before its end";
            EXPECT_LT(each[i].seconds(last), givesWay + 0.1) << "within the hand-over";
            EXPECT_TRUE(sameSamples(each[i], first, alone, aloneFirst, all.frameAt(givesWay) - first))
                << "as it sounds alone until it gives way";
            break;
        }
        }
    }
    for (std::size_t i = 0; i < spans.size(); ++i)
        for (std::size_t j = i + 1; j < spans.size(); ++j) {
            if (spans[i].first < 0 || spans[j].first < 0)
                continue;
            EXPECT_TRUE(spans[i].second < spans[j].first || spans[j].second < spans[i].first)
                << c.plays[i].path << " heard over frames " << spans[i].first << ".." << spans[i].second
                << ", " << c.plays[j].path << " over " << spans[j].first << ".." << spans[j].second;
        }
    // Hearing each alone was a fair measure: together they add up to the same output.
    for (std::size_t s = 0; s < summed.size(); ++s)
        ASSERT_EQ(summed[s], all.samples[s]) << "sample " << s;
}

INSTANTIATE_TEST_SUITE_P(Desktop, TwoLines, ::testing::ValuesIn(kLineCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// --- the chime under a line --------------------------------------------------------------------

struct ChimeCase {
    const char* name;
    double chimeAt;
    std::string line;
    double lineAt;
};

const ChimeCase kChimeCases[] = {
    {"StartedWithThePraise", 0.0, kGreat, 0.0},
    {"StartedUnderThePraise", 0.0, kYouDidIt, -0.267}, // the laundry's praise comes first
    {"PlayingWhenThePraiseStarts", 0.0, kYouDidIt, 0.2},
    {"StartedWithAnInstruction", 0.0, kFoldThem, 0.0},
};

void PrintTo(const ChimeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChimeUnderALine : public MixedOutput, public ::testing::WithParamInterface<ChimeCase> {};

TEST_P(ChimeUnderALine, IsAtLeastSixDecibelsDown)
{
    const ChimeCase& c = GetParam();
    constexpr double kSeconds = 4.0;
    // A line at -0.267 moves to 0 and the chime to 0.267, which keeps the gap between them while
    // no play starts before the render does.
    const double shift = c.lineAt < 0 ? -c.lineAt : 0.0; // times from 0
    Play chime{c.chimeAt + shift, kChime}, line{c.lineAt + shift, c.line};
    std::vector<Play> together =
        chime.at <= line.at ? std::vector<Play>{chime, line} : std::vector<Play>{line, chime};
    const std::size_t chimeIndex = chime.at <= line.at ? 0 : 1;
    const Output under = test::render(onlyHeard(together, chimeIndex), kSeconds);
    const Output lineHeard = test::render(onlyHeard(together, 1 - chimeIndex), kSeconds);
    const Output alone = test::render({chime}, kSeconds);
    const auto [first, last] = lineHeard.heard();
    ASSERT_GE(first, 0);
    // Power is taken only where chime and line overlap, over the same stretch of both renders, so
    // the ratio shows the ducking and not the chime's own fading.
    const double from = std::max(lineHeard.seconds(first), chime.at), to = lineHeard.seconds(last);
    const double down = test::decibels(alone.power(from, to), under.power(from, to));
    std::printf("chime %s: %.2f dB down while the line speaks (%.3f to %.3f s)\n", c.name, down, from, to);
    EXPECT_GE(down, 6.0);
    EXPECT_LE(down, 8.5) << "about 8 dB, not silenced";
    // Untouched before the line starts and once the duck has come back.
    const int before = under.frameAt(line.at) - under.frameAt(chime.at);
    // Positive only when the chime starts first, as with the line at 0.2; otherwise there is no
    // stretch before the line to compare.
    if (before > 0) {
        EXPECT_TRUE(sameSamples(under, under.frameAt(chime.at), alone, alone.frameAt(chime.at), before));
    }
    // The chime must match its undisturbed render exactly from 0.61 s after the line's last heard
    // frame, if the render reaches that far.
    const int back = under.frameAt(to + 0.61);
    if (back < under.frames()) {
        EXPECT_TRUE(sameSamples(under, back, alone, back, under.frames() - back));
    }
}

INSTANTIATE_TEST_SUITE_P(Desktop, ChimeUnderALine, ::testing::ValuesIn(kChimeCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(MixedOutput, EffectsWithoutALineAreNotDucked)
{
    // The second effect is silent, so any difference from the chime alone could only come from its
    // effect on the chime's level or timing.
    const Output chimes = test::render({{0.0, kChime}, {0.3, "sounds/pop_up_open.mp3", false, 0.0f}}, 2.0);
    const Output alone = test::render({{0.0, kChime}}, 2.0);
    EXPECT_EQ(chimes.samples, alone.samples);
}

} // namespace
