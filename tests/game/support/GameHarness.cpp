/*
 * Starts and stops the game around a test, and answers from the recorded trace what it did and
 * when. boot() puts the trace and the host layer in place before the runtime starts; shutdown()
 * takes down the runtime, the frame hook, the host layer and the trace, in that order. In between,
 * the frame hook pumps the host layer, and the lookups scan the trace's lines from the oldest on.
 * The timing checks rest on timeOf() and eventsBetween(), whose small margins absorb rounding in
 * the times.
 */
#include "game/support/GameHarness.h"

#include "engine/audio/Audio.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <atomic>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
bool matches(const std::string& line, const std::string& pattern)
{
    // Only the text before the '*' is compared: "popup *" takes a line that starts with "popup ",
    // and a lone "*" takes any line. A line shorter than the prefix does not match.
    if (!pattern.empty() && pattern.back() == '*')
        return line.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return line == pattern;
}
} // namespace

void GameHarness::boot(std::optional<int> bannerHeight, bool freshData)
{
    if (dayloop::Runtime::running())
        dayloop::Runtime::shutdown();
    // An empty data_ means a first boot or one after shutdown(), so a folder is chosen then even
    // without `freshData`.
    if (data_.empty() || freshData) {
        static std::atomic<int> serial{0};
        if (!data_.empty())
            fs::remove_all(data_);
        // The process id keeps test programs running side by side apart, and the serial keeps
        // apart the boots within one process.
        data_ = fs::temp_directory_path() /
                ("dayloop-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        // Process ids are reused, so a folder left by an earlier run could bear this very name.
        fs::remove_all(data_);
    }
    // Frees the old trace first; the assignment alone would build the new one while the old still
    // existed.
    trace_.reset();
    trace_ = std::make_unique<headless::Trace>([] { return headless::Driver::now(); }, nullptr);
    trace_->setStrict(true);
    trace_->setEchoErrors(false);
    host_ = std::make_unique<bridge::BuiltInHostLayer>(bannerHeight);
    host_->install();
    // The hook reads host_ anew on each call and holds a bare `this`, so it must be cleared before
    // the layer or the harness goes.
    headless::Driver::setFrameHook([this] { host_->pump(); });

    dayloop::RuntimeConfig config;
    config.assets = assetRoot;
    config.data = data_;
    config.audio = std::make_unique<engine::TraceAudio>();
    dayloop::Runtime::start(std::move(config));
}

void GameHarness::shutdown()
{
    // Must run before the trace is reset below. There is no trace if boot() never got that far.
    if (trace_ && !allowMissing) {
        EXPECT_EQ(trace_->firstMissing(), "") << "an asset or node name the game uses is missing";
    }
    dayloop::Runtime::shutdown();
    // Cleared before host_ is reset, or a later frame would pump through a null pointer.
    headless::Driver::setFrameHook(nullptr);
    host_.reset();
    trace_.reset();
    if (!data_.empty())
        fs::remove_all(data_);
    data_.clear();
}

void GameHarness::show(engine::RefPtr<engine::Scene> scene)
{
    engine::Director& director = engine::Director::instance();
    director.replaceScene(std::move(scene));
    director.applyPendingChanges();
    wait(kFrame);
}

void GameHarness::waitForEntered(const std::string& cls, double limit)
{
    const double start = now();
    // Counted in frames, not by the clock: a clock that stands still must fail the test, not hang it.
    for (int frames = 0; frames < limit / kFrame && timeOf("entered " + cls, start - 1e-9) < 0; ++frames)
        wait(kFrame);
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_GE(timeOf("entered " + cls, start - 1e-9), 0) << cls << " never finished entering";
}

engine::Node* GameHarness::node(const std::string& path)
{
    engine::Node* found = headless::Driver::find(path);
    EXPECT_NE(found, nullptr) << "no node at " << path;
    if (!found) {
        // EXPECT lets the test go on, so callers such as shown() and opacity() need a real node to
        // ask. One placeholder serves all failed lookups.
        static engine::RefPtr<engine::Node> placeholder = engine::Node::create();
        return placeholder.get();
    }
    return found;
}

std::string GameHarness::picture(const std::string& path)
{
    auto* sprite = dynamic_cast<engine::Sprite*>(node(path));
    return sprite ? sprite->picture() : "";
}

engine::Node* GameHarness::runningLayer() const
{
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    return scene && !scene->getChildren().empty() ? scene->getChildren().front().get() : nullptr;
}

std::string GameHarness::runningClass() const
{
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    return scene ? scene->className() : "";
}

int GameHarness::count(const std::string& event) const
{
    int n = 0;
    for (const auto& line : trace_->lines())
        n += matches(line.event, event);
    return n;
}

double GameHarness::timeOf(const std::string& event, double after) const
{
    // Strictly later than `after`, so passing the time of one match finds the next at a later
    // time. Callers that want `from` itself included pass a little less, as cameAt() does.
    for (const auto& line : trace_->lines())
        if (line.time > after + 1e-9 && matches(line.event, event))
            return line.time;
    return -1;
}

std::vector<std::string> GameHarness::eventsSince(double time, const std::string& prefix) const
{
    std::vector<std::string> out;
    // An empty prefix compares no characters and so lets all events through.
    for (const auto& line : trace_->lines())
        if (line.time >= time - 1e-9 && line.event.compare(0, prefix.size(), prefix) == 0)
            out.push_back(line.event);
    return out;
}

std::vector<std::string> GameHarness::eventsBetween(double from, double to, const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const auto& line : trace_->lines())
        if (line.time >= from - 1e-9 && line.time <= to + 1e-9 &&
            line.event.compare(0, prefix.size(), prefix) == 0)
            out.push_back(line.event);
    return out;
}

::testing::AssertionResult GameHarness::cameAt(const std::string& event, double from, double delay) const
{
    const double seen = timeOf(event, from - 1e-6);
    if (seen < 0)
        return ::testing::AssertionFailure() << event << " never came after " << from << " s";
    const double after = seen - from;
    // Only the first match since `from` is judged: for a delay of 1.0, one at 0.5 fails even if
    // another follows at 1.0.
    if (after < delay - 1e-6 || after > delay + kWithinFrame)
        return ::testing::AssertionFailure()
               << event << " came " << after << " s after " << from << " s, not " << delay << " s";
    return ::testing::AssertionSuccess();
}

bool GameHarness::seenOrHeard(const std::string& e)
{
    return e.rfind("effect", 0) == 0 || e.rfind("anim ", 0) == 0 || e.rfind("popup ", 0) == 0;
}

std::vector<std::string> GameHarness::seenOrHeardBetween(double from, double to) const
{
    std::vector<std::string> out;
    for (const std::string& e : eventsBetween(from, to))
        if (seenOrHeard(e))
            out.push_back(e);
    return out;
}

void GameHarness::expectMoments(double touched, const std::vector<Moment>& moments) const
{
    for (const Moment& m : moments) {
        std::vector<std::string> seen =
            seenOrHeardBetween(touched + m.at - 1e-6, touched + m.at + kWithinFrame);
        // A moment that ends with the popup: what the popup itself then does is its own.
        if (!m.events.empty() && m.events.back().rfind("popup ", 0) == 0)
            if (auto popup = std::find(seen.begin(), seen.end(), m.events.back()); popup != seen.end())
                seen.erase(popup + 1, seen.end());
        // The sizes are compared first because std::equal takes its length from `seen` alone and
        // would read past the end of a shorter m.events.
        const bool alike = seen.size() == m.events.size() &&
                           std::equal(seen.begin(), seen.end(), m.events.begin(), matches);
        if (!alike) {
            // Cannot pass here, since equal lists would have been alike; it serves to print both
            // lists.
            EXPECT_EQ(seen, m.events) << m.at << " s after the touch at " << touched << " s";
        }
    }
}
