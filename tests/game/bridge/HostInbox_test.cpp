// Host messages posted from other threads, or from inside a message the game sends, wait for the
// game's next frame and come in then, in order, on the game's thread. Built a second time under
// the thread sanitizer (scripts/test.sh).

#include "BridgeFixture.h"

#include "game/bridge/HostInbox.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using bridge::deliverHostMessages;
using bridge::pendingHostMessages;
using bridge::postFromHost;
using bridge::testing::bannerAnswer;
using bridge::testing::BridgeTest;

class HostInbox : public BridgeTest {
protected:
    void TearDown() override
    {
        deliverHostMessages(); // nothing left for the next test
        BridgeTest::TearDown();
    }
};

TEST_F(HostInbox, MessagesFromManyThreadsAllComeInOrderAtTheGamesFrames)
{
    constexpr int kThreads = 4, kEach = 300;
    std::atomic<int> running{kThreads};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([t, &running] {
            for (int i = 0; i < kEach; ++i)
                postFromHost(bannerAnswer(std::to_string(t * 1000 + i)));
            --running;
        });
    // The game's frames go on meanwhile.
    while (running > 0)
        deliverHostMessages();
    for (auto& poster : posters)
        poster.join();
    deliverHostMessages();

    const auto received = log.eventsStartingWith("host-in ");
    ASSERT_EQ(received.size(), std::size_t(kThreads * kEach));
    std::vector<int> next(kThreads, 0);
    for (const std::string& line : received) {
        const auto at = line.find("\"bundleid\":\"") + 12;
        const int number = std::stoi(line.substr(at));
        EXPECT_EQ(number % 1000, next[number / 1000]++) << "out of order: " << line;
    }
    EXPECT_EQ(host.sent.size(), std::size_t(kThreads * kEach)) << "each answer was handled: one hideAd each";
}

// A host that answers inside the game's send (as the app's Java side may) does not re-enter the
// game: the answer waits for the next frame.
class AnsweringHost final : public engine::HostChannel {
public:
    bool send(std::string_view text) override
    {
        sent.emplace_back(text);
        postFromHost(bannerAnswer("42"));
        return true;
    }
    std::vector<std::string> sent;
};

TEST_F(HostInbox, AnAnswerPostedInsideASendWaitsForTheNextFrame)
{
    AnsweringHost answering;
    engine::setHostChannel(&answering);
    postFromHost(bannerAnswer("7"));
    EXPECT_TRUE(log.eventsStartingWith("host-in ").empty()) << "nothing is taken in before the frame";
    deliverHostMessages();
    EXPECT_EQ(log.eventsStartingWith("host-in ").size(), 1u) << "the answer to its hideAd came inside";
    EXPECT_EQ(pendingHostMessages(), 1u);
    deliverHostMessages();
    EXPECT_EQ(log.eventsStartingWith("host-in ").size(), 2u);
    EXPECT_EQ(engine::SettingsStore::instance().getInt("adData", 0), 42);
    engine::setHostChannel(&host);
}

TEST_F(HostInbox, AnOversizedMessageIsDroppedWithOneLineAtTheFrame)
{
    bridge::postOversizedFromHost("{\"calling_method_name\":", 2'000'000, "UTF-16 units");
    EXPECT_TRUE(log.errors.empty());
    deliverHostMessages();
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("2000000 UTF-16 units"), std::string::npos) << log.errors[0];
    EXPECT_TRUE(engine::SettingsStore::instance().getInt("adData", 0) == 0);
}

// A touch from a phone's UI thread is work for the game's thread: it waits for the next frame,
// runs there, and keeps its place among the messages posted around it.
TEST_F(HostInbox, WorkFromAnotherThreadRunsAtTheNextFrameOnTheGamesThreadInItsPlace)
{
    std::vector<std::string> done; // the game thread's only
    std::vector<std::thread::id> ranOn;
    std::thread ui([&] {
        postFromHost(bannerAnswer("1"));
        bridge::postToGame([&] {
            ranOn.push_back(std::this_thread::get_id());
            done.push_back("touch after " + std::to_string(engine::SettingsStore::instance().getInt("adData", 0)));
        });
        postFromHost(bannerAnswer("2"));
        bridge::postToGame(nullptr); // nothing to do: not posted
    });
    ui.join();
    EXPECT_TRUE(done.empty()) << "nothing runs before the frame";
    EXPECT_EQ(pendingHostMessages(), 3u);
    deliverHostMessages();
    EXPECT_EQ(done, std::vector<std::string>{"touch after 1"});
    ASSERT_EQ(ranOn.size(), 1u);
    EXPECT_EQ(ranOn[0], std::this_thread::get_id());
    EXPECT_EQ(engine::SettingsStore::instance().getInt("adData", 0), 2);
    deliverHostMessages();
    EXPECT_EQ(done.size(), 1u) << "done once";
}

} // namespace
