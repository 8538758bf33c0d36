// Checks that the app's player (the JVM host's, which prints every call it gets) was told what the
// voice rule lets through of the runner's trace of the same script: the trace is what the game
// asked for, and the rule (VoiceRule.h, run here on the trace's moments) decides what is heard.
//
//   - music, its volume and stops, and every stop of all effects, in the trace's order;
//   - every effect started when the game asked for it;
//   - every line started within one frame after the moment the rule starts it, never before, and
//     never one the rule drops; one the rule cuts short stopped within a frame of its fade's end;
//   - at every moment the player was told anything, each sound that still sounds has the gain the
//     rule gives it then, times its own (its gain when it started, over the rule's then).
// Times are the game's: the host's clock runs on in the background, the game's does not.
//
// usage: played-as-ruled --trace FILE --java FILE --assets DIR [--delayed NAME]...
// (--delayed: at least one start of NAME must come later than asked, by more than a pause).
// Exit status 0 when all holds, 1 with one line for each fault, 2 on a bad command line.

#include "ErrorsOnlyLog.h"
#include "engine/audio/SoundLength.h"
#include "engine/audio/VoiceRule.h"
#include "engine/files/Files.h"
#include "engine/platform/Log.h"
#include "game/app/Runtime.h"
#include "game/common/Voices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::SoundRole;
using engine::VoiceRule;

constexpr double kSame = 1e-6;          // times this close are one moment
constexpr double kGainTolerance = 2e-3; // the player is told only changes of a thousandth or more

struct Options {
    std::string trace, java, assets;
    double frame = 0;
    std::vector<std::string> delayed;
};

// One call or ask, at a moment of the game's clock.
struct Asked { // from the trace
    double at;
    bool effect; // else `text` is a music, volume or stop line
    std::string name, text;
    bool loop = false;
};
struct Told { // to the player
    double at;
    enum Kind { Start, Gain, Stop, Other, Unheard } kind;
    int handle = 0;
    std::string name, text;
    bool loop = false;
    double gain = 0;
};

// A sound the game asked for, as the rule and the player have it.
struct Sound {
    std::string name;
    bool loop;
    SoundRole role;
    double asked, length;
    VoiceRule::Id id;
    std::optional<int> handle; // once the player started it
    double startedAt = 0, own = 1, gain = 0;
    bool over = false; // stopped, or ended by the rule
};

class Check {
public:
    explicit Check(const Options& options) : options_(options) {}

    int run();

private:
    double snap(double t) const;
    bool readTrace();
    bool readJava();
    void fail(const std::string& line) { faults_.push_back(line); }
    static std::string at(double t);

    void ask(const Asked& a);
    void tell(const Told& t);
    void lookAt(double now);
    Sound* byHandle(int handle);

    const Options& options_;
    std::vector<Asked> asked_;
    std::vector<Told> told_;
    std::vector<std::string> faults_;

    VoiceRule rule_;
    std::vector<Sound> sounds_;
    std::map<std::string, std::optional<double>> lengths_;
    int heard_ = 0, lines_ = 0, delayed_ = 0, dropped_ = 0, cut_ = 0, steps_ = 0, moments_ = 0;
    double latest_ = 0;
    std::set<std::string> delayedNames_;
};

double Check::snap(double t) const
{
    // The game's moments are whole frames; the trace and the host write them to a millisecond.
    const double frames = t / options_.frame;
    const double whole = std::round(frames);
    return std::abs(frames - whole) < 0.05 ? whole * options_.frame : t;
}

std::string Check::at(double t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", t);
    return text;
}

bool Check::readTrace()
{
    std::ifstream in(options_.trace);
    static const std::regex effect(R"(^([0-9.]+) effect (.+) loop=([01])$)"),
        other(R"(^([0-9.]+) (effects-stop|music .+|music-stop|music-volume .+)$)");
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_match(line, m, effect))
            asked_.push_back({snap(std::stod(m[1])), true, m[2], "", m[3] == "1"});
        else if (std::regex_match(line, m, other))
            asked_.push_back({snap(std::stod(m[1])), false, "", m[2]});
    }
    return bool(in.eof());
}

bool Check::readJava()
{
    std::ifstream in(options_.java);
    static const std::regex start(
        R"(^java: ([0-9.]+) sound effect (.+) loop=([01]) gain=([0-9.eE-]+) #(-?[0-9]+)$)"),
        gain(R"(^java: ([0-9.]+) sound gain #(-?[0-9]+) ([0-9.eE-]+)$)"),
        stop(R"(^java: ([0-9.]+) sound stop #(-?[0-9]+)$)"),
        lifecycle(R"(^java: ([0-9.]+) sound (paused|resumed)$)"), other(R"(^java: ([0-9.]+) sound (.+)$)");
    std::string line;
    std::smatch m;
    // The game's clock stands still from a pause to the resume; calls between come at the pause.
    double away = 0;
    std::optional<double> pausedAt;
    auto game = [&](const std::string& text) {
        const double t = std::stod(text);
        return snap((pausedAt ? *pausedAt : t) - away);
    };
    while (std::getline(in, line)) {
        if (std::regex_match(line, m, lifecycle)) {
            const double t = std::stod(m[1]);
            if (m[2] == "paused" && !pausedAt)
                pausedAt = t;
            else if (m[2] == "resumed" && pausedAt) {
                away += t - *pausedAt;
                pausedAt.reset();
            }
        } else if (std::regex_match(line, m, start)) {
            told_.push_back(
                {game(m[1]), Told::Start, std::stoi(m[5]), m[2], "", m[3] == "1", std::stod(m[4])});
        } else if (std::regex_match(line, m, gain)) {
            told_.push_back({game(m[1]), Told::Gain, std::stoi(m[2]), "", "", false, std::stod(m[3])});
        } else if (std::regex_match(line, m, stop)) {
            told_.push_back({game(m[1]), Told::Stop, std::stoi(m[2]), "", ""});
        } else if (std::regex_match(line, m, other)) {
            told_.push_back({game(m[1]), Told::Other, 0, "", m[2]});
        } else if (line.starts_with("java: sound file missing")) {
            fail(line);
        }
    }
    // A line started and stopped at one moment was never heard: a touch between two frames asked
    // for one that took its place just after the frame had started it.
    for (std::size_t i = 0; i < told_.size(); ++i) {
        if (told_[i].kind != Told::Start)
            continue;
        for (std::size_t j = i + 1; j < told_.size() && told_[j].at < told_[i].at + kSame; ++j)
            if (told_[j].kind == Told::Stop && told_[j].handle == told_[i].handle) {
                told_[i].kind = told_[j].kind = Told::Unheard;
                break;
            }
    }
    return bool(in.eof());
}

Sound* Check::byHandle(int handle)
{
    for (Sound& sound : sounds_)
        if (sound.handle == handle && !sound.over)
            return &sound;
    return nullptr;
}

void Check::ask(const Asked& a)
{
    if (!a.effect) {
        if (a.text == "effects-stop") {
            for (Sound& sound : sounds_) {
                // A line due before the stop should have started, unless no frame came between.
                const double start = rule_.startOf(sound.id);
                if (!sound.handle && !sound.over && start < a.at - options_.frame - kSame)
                    fail(sound.name + " (asked at " + at(sound.asked) + ") was to start at " + at(start) +
                         ", before the effects were stopped at " + at(a.at) + ", but never started");
                sound.over = true;
            }
            rule_.clear();
        }
        return;
    }
    auto known = lengths_.find(a.name);
    if (known == lengths_.end()) {
        const auto file = engine::Files::instance().fullPath(a.name);
        known = lengths_.emplace(a.name, file ? engine::soundFileSeconds(*file) : std::nullopt).first;
    }
    const std::optional<double> length = known->second;
    SoundRole role = soundRole(a.name);
    if (a.loop || !length)
        role = SoundRole::Effect; // as a player that cannot mix plays them
    const double seconds = a.loop ? VoiceRule::kForever : length.value_or(0);
    Sound sound{a.name, a.loop, role, a.at, seconds, rule_.add(role, a.at, seconds), std::nullopt};
    if (role == SoundRole::Effect) {
        // Started at once: the next start told at this moment with its name.
        auto found = std::find_if(told_.begin(), told_.end(), [&](const Told& t) {
            return t.kind == Told::Start && std::abs(t.at - a.at) < kSame && t.name == a.name &&
                   t.loop == a.loop;
        });
        if (found == told_.end()) {
            fail("the effect " + a.name + " asked at " + at(a.at) + " was not started then");
        } else {
            const double rule = rule_.gain(sound.id, a.at).gain;
            sound.handle = found->handle;
            sound.startedAt = a.at;
            sound.gain = found->gain;
            sound.own = rule > 0 ? found->gain / rule : 1;
            ++heard_;
            found->kind = Told::Other; // taken
        }
    }
    sounds_.push_back(sound);
}

void Check::tell(const Told& t)
{
    if (t.kind == Told::Start) {
        // A line: the first asked of that name that the rule starts by now.
        Sound* line = nullptr;
        for (Sound& sound : sounds_)
            if (!sound.handle && !sound.over && sound.name == t.name &&
                rule_.startOf(sound.id) <= t.at + kSame) {
                line = &sound;
                break;
            }
        if (!line) {
            fail(t.name + " started at " + at(t.at) + ", which the rule does not start then (or never)");
            return;
        }
        const double start = rule_.startOf(line->id);
        if (t.at > start + options_.frame + kSame)
            fail(t.name + " started at " + at(t.at) + ", more than a frame after the rule starts it (" +
                 at(start) + ")");
        const double rule = rule_.gain(line->id, t.at + kSame).gain;
        line->handle = t.handle;
        line->startedAt = t.at;
        line->gain = t.gain;
        line->own = rule > 0 ? t.gain / rule : 1;
        ++heard_;
        ++lines_;
        if (start > line->asked + rule_.tuning().pause - kSame) {
            ++delayed_;
            latest_ = std::max(latest_, t.at - line->asked);
            delayedNames_.insert(line->name);
        }
        return;
    }
    Sound* sound = byHandle(t.handle);
    if (!sound) {
        fail("the player was told about #" + std::to_string(t.handle) + " at " + at(t.at) +
             ", which is not sounding");
        return;
    }
    if (t.kind == Told::Gain) {
        sound->gain = t.gain;
        ++steps_;
    } else if (t.kind == Told::Stop) {
        if (!rule_.done(sound->id, t.at + kSame))
            fail(sound->name + " was stopped at " + at(t.at) + ", while the rule still has it sound");
        sound->over = true;
        ++cut_;
    }
}

// Everything the player was told by `now` against what the rule says at `now`.
void Check::lookAt(double now)
{
    ++moments_;
    const double t = now + kSame; // the host's frame moments are sums of the frame, a little off
    for (Sound& sound : sounds_) {
        if (sound.over)
            continue;
        const double start = rule_.startOf(sound.id);
        if (!sound.handle) {
            if (start == VoiceRule::kForever) {
                ++dropped_; // given way before it was heard
                sound.over = true;
            } else if (now > start + options_.frame + kSame) {
                fail(sound.name + " (asked at " + at(sound.asked) + ") was to start at " + at(start) +
                     " but had not by " + at(now));
                sound.over = true;
            }
            continue;
        }
        if (rule_.done(sound.id, t)) {
            // Cut short by the rule: the player must be told to stop it within a frame.
            const bool cut = start != VoiceRule::kForever && now + kSame < start + sound.length;
            if (!cut) {
                sound.over = true;
            } else if (rule_.done(sound.id, now - options_.frame - kSame)) {
                fail(sound.name + " (from " + at(sound.startedAt) + ") is silent by the rule before " +
                     at(now - options_.frame) + " but was not stopped by " + at(now));
                sound.over = true;
            }
            continue;
        }
        const double rule = std::clamp(double(rule_.gain(sound.id, t).gain), 0.0, 1.0);
        const double wanted = std::min(1.0, sound.own) * rule;
        if (std::abs(sound.gain - wanted) > kGainTolerance)
            fail(sound.name + " (from " + at(sound.startedAt) + ") has gain " + std::to_string(sound.gain) +
                 " at " + at(now) + ", the rule gives " + std::to_string(wanted));
    }
}

int Check::run()
{
    if (!readTrace() || !readJava()) {
        std::cerr << "cannot read " << options_.trace << " or " << options_.java << '\n';
        return 2;
    }
    // Music, volumes and stops: the same calls in the same order.
    std::vector<std::string> wanted, got;
    for (const Asked& a : asked_)
        if (!a.effect)
            wanted.push_back(a.text);
    for (const Told& t : told_)
        if (t.kind == Told::Other)
            got.push_back(t.text);
    if (wanted != got) {
        std::size_t i = 0;
        while (i < wanted.size() && i < got.size() && wanted[i] == got[i])
            ++i;
        fail("music and stops: call " + std::to_string(i) + " is \"" + (i < got.size() ? got[i] : "(none)") +
             "\", the trace has \"" + (i < wanted.size() ? wanted[i] : "(none)") + "\"");
    }
    if (asked_.size() < 10)
        fail("the trace has only " + std::to_string(asked_.size()) + " sound events");

    // Moment by moment: what the game asked for, then what the player was told, then a look.
    std::vector<double> moments;
    for (const Asked& a : asked_)
        moments.push_back(a.at);
    for (const Told& t : told_)
        moments.push_back(t.at);
    std::sort(moments.begin(), moments.end());
    std::size_t nextAsk = 0, nextTell = 0;
    for (std::size_t i = 0; i < moments.size(); ++i) {
        const double now = moments[i];
        if (i > 0 && now - moments[i - 1] < kSame)
            continue;
        for (; nextAsk < asked_.size() && asked_[nextAsk].at < now + kSame; ++nextAsk)
            ask(asked_[nextAsk]);
        for (; nextTell < told_.size() && told_[nextTell].at < now + kSame; ++nextTell)
            if (told_[nextTell].kind != Told::Other && told_[nextTell].kind != Told::Unheard)
                tell(told_[nextTell]);
        lookAt(now);
    }

    for (const std::string& name : options_.delayed)
        if (!delayedNames_.count(name))
            fail(name + " never started later than asked: no moment where it waited for another line");
    if (lines_ == 0)
        fail("no line was heard");

    for (const std::string& fault : faults_)
        std::cout << "  " << fault << '\n';
    std::printf(
        "%zu sounds asked: %d heard as the rule starts them (%d lines, %d of them waiting for another, "
        "up to %.2f s), %d given way unheard, %d cut short and stopped; %d gain steps; %d moments looked "
        "at\n",
        std::size_t(std::count_if(asked_.begin(), asked_.end(), [](const Asked& a) { return a.effect; })),
        heard_, lines_, delayed_, latest_, dropped_, cut_, steps_, moments_);
    return faults_.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--trace")
            options.trace = value;
        else if (option == "--java")
            options.java = value;
        else if (option == "--assets")
            options.assets = value;
        else if (option == "--delayed")
            options.delayed.push_back(value);
        else
            argc = 0;
    }
    if (argc % 2 == 0 || options.trace.empty() || options.java.empty() || options.assets.empty()) {
        std::cerr << "usage: played-as-ruled --trace FILE --java FILE --assets DIR [--delayed NAME]...\n";
        return 2;
    }
    // The game started as the hosts start it, for where it finds its sounds and its frame.
    ErrorsOnlyLog quiet;
    engine::log::setSink(&quiet);
    dayloop::RuntimeConfig config;
    config.assets = options.assets;
    dayloop::Runtime::start(std::move(config));
    options.frame = dayloop::Runtime::animationInterval();
    const int status = Check(options).run();
    dayloop::Runtime::shutdown();
    engine::log::setSink(nullptr);
    return status;
}
