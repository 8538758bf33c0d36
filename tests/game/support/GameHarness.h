#pragma once
// Boots the whole game headless for a test: a fresh data folder, the trace audio backend, the
// built-in host layer and strict asset checking (a missing asset or node name fails the test).
// Offers the runner's verbs and lookups on the trace; the frame length and the event texts come
// from support/Harness.h.

#include "support/Harness.h"

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "game/app/Runtime.h"
#include "game/bridge/HostBridge.h"
#include "hosts/headless/Driver.h"
#include "hosts/headless/Trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One moment of a step: what is seen and heard `at` seconds after the touch, in trace order (an
// event ending in '*' stands for any that starts so: a praise word drawn at random).
struct Moment {
    double at;
    std::vector<std::string> events;
};

// Positions alike to a hundredth of a point.
inline void expectNear(engine::Vec2 a, engine::Vec2 b)
{
    EXPECT_NEAR(a.x, b.x, 0.01);
    EXPECT_NEAR(a.y, b.y, 0.01);
}

class GameHarness : public ::testing::Test {
protected:
    void SetUp() override { boot(); }
    void TearDown() override { shutdown(); }

    // (Re)starts the app; the data folder survives unless `freshData`.
    void boot(std::optional<int> bannerHeight = std::nullopt, bool freshData = true);
    void shutdown();

    // Replaces the running scene at once (no fade) and lets one frame pass.
    void show(engine::RefPtr<engine::Scene> scene);
    template <class Screen> void show() { show(Screen::createScene()); }
    // Waits until `cls` has finished entering (at most `limit` seconds).
    void waitForEntered(const std::string& cls, double limit = 10);

    // --- verbs ----------------------------------------------------------------------------------
    void wait(double seconds) { headless::Driver::wait(seconds); }
    void tap(const std::string& path) { headless::Driver::tap(centre(path)); }
    void tap(engine::Vec2 p) { headless::Driver::tap(p); }
    void drag(const std::string& from, const std::string& to, int moves = 12)
    {
        headless::Driver::drag(centre(from), centre(to), moves);
    }
    void rub(const std::string& from, const std::string& zone, int moves)
    {
        headless::Driver::rub(centre(from), headless::Driver::worldBox(node(zone)), moves);
    }
    void key(dayloop::HostKey k) { headless::Driver::key(k); }
    void host(const std::string& json) { bridge::receiveFromHost(json); }

    // Holding a touch: `n` moves to `p`, one event each.
    void moves(engine::Vec2 p, int n)
    {
        for (int i = 0; i < n; ++i)
            headless::Driver::move(p);
    }

    // The node at a runner path; fails the test when there is none.
    engine::Node* node(const std::string& path);
    engine::Vec2 centre(const std::string& path) { return headless::Driver::centreOf(node(path)); }
    bool shown(const std::string& path) { return node(path)->isVisible(); }
    int opacity(const std::string& path) { return node(path)->getOpacity(); }
    // The picture of the sprite at `path`; "" for a node that is not a sprite.
    std::string picture(const std::string& path);
    double now() const { return headless::Driver::now(); }
    std::string runningClass() const;
    // The running scene's screen layer (its first child), or null; the same as a `Screen`.
    engine::Node* runningLayer() const;
    template <class Screen> Screen* runningScreen() const { return dynamic_cast<Screen*>(runningLayer()); }

    // --- trace ----------------------------------------------------------------------------------
    const std::vector<headless::Trace::Line>& lines() const { return trace_->lines(); }
    // Events equal to `event`, or starting with it when it ends in '*'.
    int count(const std::string& event) const;
    bool saw(const std::string& event) const { return count(event) > 0; }
    // Time of the first matching event after `after` seconds, or -1.
    double timeOf(const std::string& event, double after = -1) const;
    // Seconds from `from` to the first matching event at or after it, or -1.
    double after(const std::string& event, double from) const
    {
        const double t = timeOf(event, from - 1e-6);
        return t < 0 ? -1 : t - from;
    }
    std::vector<std::string> eventsSince(double time, const std::string& prefix = "") const;
    // Events equal to `event` (exactly) since `time`.
    int countSince(double time, const std::string& event) const
    {
        int n = 0;
        for (const auto& e : eventsSince(time))
            n += e == event;
        return n;
    }
    // Events starting with `prefix` whose time lies in [from, to].
    std::vector<std::string> eventsBetween(double from, double to, const std::string& prefix = "") const;
    // What the child sees and hears: effects, timeline animations and the popup (not settings,
    // host traffic or scene changes), from `from` to `to` seconds.
    static bool seenOrHeard(const std::string& event);
    std::vector<std::string> seenOrHeardBetween(double from, double to) const;
    // Each moment's events came in the frame it is due, in that order, and nothing else then.
    void expectMoments(double touched, const std::vector<Moment>& moments) const;
    // `event` came `delay` seconds after `from` (its first time since `from`), within the one
    // frame in which a due callback runs: EXPECT_TRUE(cameAt(effect(...), tapped, 1.0)).
    ::testing::AssertionResult cameAt(const std::string& event, double from, double delay) const;
    void expectAt(const std::string& event, double from, double delay) const
    {
        EXPECT_TRUE(cameAt(event, from, delay));
    }
    void clearTrace() { trace_->clear(); }
    headless::Trace& trace() { return *trace_; }
    bridge::BuiltInHostLayer& builtInHost() { return *host_; }

    std::filesystem::path dataDir() const { return data_; }

    // Expected missing assets (e.g. a test of bad input) can be excused.
    bool allowMissing = false;
    // What boot() loads from; a test of damaged files points it at a changed copy.
    std::filesystem::path assetRoot = ASSET_DIR;

private:
    std::filesystem::path data_;
    std::unique_ptr<headless::Trace> trace_;
    std::unique_ptr<bridge::BuiltInHostLayer> host_;
};
