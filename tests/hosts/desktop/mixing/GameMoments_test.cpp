// The moments where the game asks for lines over lines and the chime with a praise, as a child
// playing each activity through meets them: the runner plays the activity's script, and every
// sound of its trace is played again, at its moment, through the desktop's mixer. Each line is
// rendered heard with all the others silent (still in the mix's timing), which shows where it
// sounds; the chime is rendered with and without the lines around it.

#include "MixerRender.h"

#include "engine/audio/Audio.h"
#include "engine/files/Files.h"
#include "game/common/Voices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace {

using engine::SoundRole;
using test::Output;
using test::Play;

// What the runner's trace says was played: "T effect PATH loop=0|1" and "T effects-stop".
std::vector<Play> playsOf(const std::string& script)
{
    const std::string command = std::string("'") + RUNNER + "' --assets '" + ASSET_DIR + "' --script '" +
                                SCRIPT_DIR + "/" + script + "' --trace - 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::vector<Play> plays;
    if (!pipe)
        return plays;
    static const std::regex effect(R"(^([0-9.]+) effect (.+) loop=([01])$)"),
        stop(R"(^([0-9.]+) effects-stop$)");
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe.get())) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        std::smatch m;
        if (std::regex_match(line, m, effect))
            plays.push_back({std::stod(m[1]), m[2], m[3] == "1"});
        else if (std::regex_match(line, m, stop))
            plays.push_back({std::stod(m[1]), ""});
    }
    return plays;
}

bool isLine(const Play& play)
{
    return !play.path.empty() && soundRole(play.path) != SoundRole::Effect;
}
bool isChime(const Play& play)
{
    return play.path == "sounds/completion.mp3" || play.path == "completion.mp3";
}

// No line is longer than this, waiting included: a window this far either side of a moment
// holds everything that decides what is heard in it.
constexpr double kReach = 6.0;

// The plays around `at`, from kReach before it, timed from there, each heard when `heard` says.
template <class Heard> std::vector<Play> around(const std::vector<Play>& plays, double at, Heard&& heard)
{
    std::vector<Play> window;
    for (std::size_t i = 0; i < plays.size(); ++i)
        if (plays[i].at >= at - kReach && plays[i].at < at + kReach) {
            Play play = plays[i];
            play.at -= at - kReach;
            play.gain = heard(i) ? 1.0f : 0.0f;
            window.push_back(play);
        }
    return window;
}

// Seconds from the first to the last sample heard of a sound played alone.
double heardAlone(const std::string& path)
{
    const Output out = test::render({{0.0, path}}, kReach);
    const auto [first, last] = out.heard();
    return out.seconds(last - first);
}

struct Span {
    std::size_t play;
    double from, to; // seconds of the activity's run
};

struct Activity {
    const char* script;
    bool linesAskedTogether; // the trace has lines asked at one moment: those must be among the checked
    // Instructions that, asked with another line, wait for it and are then heard whole.
    std::vector<std::string> instructions = {};
};

void PrintTo(const Activity& a, std::ostream* os)
{
    *os << a.script;
}

class GameMoments : public ::testing::TestWithParam<Activity> {
protected:
    void SetUp() override
    {
        engine::Files::instance().setRoot(ASSET_DIR);
        engine::Files::instance().addSearchPath("sounds"); // as the game has it
        engine::Audio::setRoles(&soundRole);
        // Each activity is played once for both tests.
        static std::map<std::string, std::vector<Play>> played;
        auto [it, isNew] = played.try_emplace(GetParam().script);
        if (isNew)
            it->second = playsOf(GetParam().script);
        plays_ = it->second;
        ASSERT_FALSE(plays_.empty()) << "the runner played nothing";
    }
    void TearDown() override
    {
        engine::Audio::setRoles(nullptr);
        engine::Files::instance().setRoot(".");
    }

    // Where each line asked for is heard (lines dropped unheard are left out).
    std::vector<Span> lineSpans() const
    {
        static std::map<std::string, std::vector<Span>> found;
        auto [it, isNew] = found.try_emplace(GetParam().script);
        if (isNew)
            it->second = findLineSpans();
        return it->second;
    }
    std::vector<Span> findLineSpans() const
    {
        std::vector<Span> spans;
        for (std::size_t i = 0; i < plays_.size(); ++i) {
            if (!isLine(plays_[i]))
                continue;
            const double at = plays_[i].at;
            const Output out =
                test::render(around(plays_, at, [i](std::size_t j) { return j == i; }), 2 * kReach);
            const auto [first, last] = out.heard();
            if (first >= 0)
                spans.push_back({i, at - kReach + out.seconds(first), at - kReach + out.seconds(last)});
        }
        return spans;
    }

    std::vector<Play> plays_;
};

TEST_P(GameMoments, NoTwoLinesSoundTogether)
{
    std::vector<Span> spans = lineSpans();
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    for (std::size_t k = 1; k < spans.size(); ++k)
        EXPECT_LT(spans[k - 1].to, spans[k].from)
            << plays_[spans[k - 1].play].path << " (asked at " << plays_[spans[k - 1].play].at
            << ") heard until " << spans[k - 1].to << ", " << plays_[spans[k].play].path << " (asked at "
            << plays_[spans[k].play].at << ") from " << spans[k].from;
    // A waiting line is heard whole unless a newer line came while it spoke.
    for (const Span& span : spans) {
        const Play& line = plays_[span.play];
        if (soundRole(line.path) != SoundRole::WaitingVoice)
            continue;
        const bool cut = std::any_of(plays_.begin(), plays_.end(), [&](const Play& other) {
            return isLine(other) && soundRole(other.path) == SoundRole::Voice && other.at >= span.from &&
                   other.at <= span.to;
        });
        if (cut)
            continue;
        EXPECT_NEAR(span.to - span.from, heardAlone(line.path), 1e-4) << line.path << " asked at " << line.at;
    }
    int waited = 0, together = 0;
    for (std::size_t i = 0; i + 1 < plays_.size(); ++i)
        for (std::size_t j = i + 1; j < plays_.size() && plays_[j].at == plays_[i].at; ++j)
            together += isLine(plays_[i]) && isLine(plays_[j]);
    // The instructions asked with a praise come after it, every word.
    for (std::size_t i = 0; i < plays_.size(); ++i) {
        const Play& line = plays_[i];
        const auto& instructions = GetParam().instructions;
        if (std::find(instructions.begin(), instructions.end(), line.path) == instructions.end())
            continue;
        const bool withAnother = std::any_of(plays_.begin(), plays_.end(), [&](const Play& other) {
            return &other != &line && isLine(other) && other.at == line.at;
        });
        if (!withAnother)
            continue;
        const auto span =
            std::find_if(spans.begin(), spans.end(), [i](const Span& heard) { return heard.play == i; });
        ASSERT_NE(span, spans.end()) << line.path << " asked at " << line.at << " was never heard";
        EXPECT_NEAR(span->to - span->from, heardAlone(line.path), 1e-4)
            << line.path << " asked at " << line.at;
        ++waited;
    }
    if (GetParam().linesAskedTogether) {
        EXPECT_GT(together, 0) << "the moments this test is for are not in the trace";
    }
    std::printf("%s: %zu lines heard, %d times two asked together, %d instructions asked with another heard "
                "whole after it\n",
                GetParam().script, spans.size(), together, waited);
}

TEST_P(GameMoments, TheChimeStepsBackUnderALine)
{
    const std::vector<Span> spans = lineSpans();
    std::vector<Play> noLines;
    for (const Play& play : plays_)
        if (!isLine(play))
            noLines.push_back(play);
    int moments = 0;
    double least = 1e9;
    for (std::size_t i = 0; i < plays_.size(); ++i) {
        if (!isChime(plays_[i]))
            continue;
        const double at = plays_[i].at;
        const Output under =
            test::render(around(plays_, at, [i](std::size_t j) { return j == i; }), 2 * kReach);
        const auto [first, last] = under.heard();
        if (first < 0)
            continue; // stopped before it sounded
        const double chimeFrom = at - kReach + under.seconds(first),
                     chimeTo = at - kReach + under.seconds(last);
        // The same chime with no line asked at all.
        std::size_t index = 0;
        for (std::size_t j = 0; j < noLines.size(); ++j)
            if (noLines[j].at == at && noLines[j].path == plays_[i].path) {
                index = j;
                break;
            }
        const Output alone =
            test::render(around(noLines, at, [index](std::size_t j) { return j == index; }), 2 * kReach);
        for (const Span& span : spans) {
            const double from = std::max(span.from, chimeFrom), to = std::min(span.to, chimeTo);
            if (to - from < 0.1)
                continue;
            const double shift = at - kReach;
            const double down =
                test::decibels(alone.power(from - shift, to - shift), under.power(from - shift, to - shift));
            EXPECT_GE(down, 6.0) << "the chime at " << at << " under " << plays_[span.play].path << " from "
                                 << from;
            least = std::min(least, down);
            ++moments;
        }
    }
    std::printf("%s: the chime under a line %d times, at least %.2f dB down\n", GetParam().script, moments,
                least);
}

INSTANTIATE_TEST_SUITE_P(
    Activities, GameMoments,
    ::testing::Values(Activity{"bathroom.script", false}, Activity{"dressing.script", false},
                      Activity{"breakfast.script", false}, Activity{"outfit.script", true},
                      Activity{"laundry.script",
                               true,
                               {"sounds/scene50/Tap on the clothes to fold it.mp3",
                                "sounds/scene50/Tap on the clothes and hang it on drying rack.mp3"}},
                      Activity{"lunch.script", false}, Activity{"bedtime.script", false}),
    [](const auto& tested) {
        std::string name = tested.param.script;
        return name.substr(0, name.find('.'));
    });

} // namespace
