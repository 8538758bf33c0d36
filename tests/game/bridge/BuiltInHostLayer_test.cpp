// The built-in host layer answers banner requests on its next pump, like a real host would.

#include "BridgeFixture.h"

#include "game/bridge/HostBridge.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using bridge::BuiltInHostLayer;
using bridge::testing::bannerAnswer;
using bridge::testing::BridgeTest;
using bridge::testing::kHideAd;

// In the request bundleid carries a fixed word; in the answer the same key carries the banner
// height as text.
const engine::Value kBannerParams = engine::ValueMap{{"bundleid", "loadADMob"}};

// hostTraffic keeps both directions in one list, host-out and host-in, so a test can check their
// order as well as their number.
class BuiltInHostTest : public BridgeTest {
protected:
    void requestBanner() { SendMessageWithParams("loadAdMobBanner", kBannerParams); }
    std::vector<std::string> hostTraffic() const { return log.eventsStartingWith("host-"); }
};

TEST_F(BuiltInHostTest, AnswersOnTheNextPumpNotInsideTheSend)
{
    BuiltInHostLayer layer(50);
    // From here the layer takes the place of the recording channel that SetUp had set.
    layer.install();

    requestBanner();
    EXPECT_TRUE(settingsUntouched());
    // The one line is the request going out; an answer given inside the send would add a host-in
    // line and store the settings.
    EXPECT_EQ(hostTraffic().size(), 1u);

    layer.pump();
    // The whole exchange happens inside pump: the answer comes in, the height 50 and scaleY are
    // stored, and the game sends hideAd back, which makes three lines with the request.
    EXPECT_EQ(engine::SettingsStore::instance().getInt("adData"), 50);
    EXPECT_TRUE(engine::SettingsStore::instance().getBool("scaleY"));
    EXPECT_EQ(
        hostTraffic(),
        (std::vector<std::string>{
            R"(host-out {"calling_method_name":"loadAdMobBanner","calling_method_params":{"bundleid":"loadADMob"}})",
            "host-in " + bannerAnswer("50"), std::string("host-out ") + kHideAd}));

    layer.pump(); // one answer per request
    EXPECT_EQ(hostTraffic().size(), 3u);
}

TEST_F(BuiltInHostTest, EachRequestGetsOneAnswerAndEachAnswerOneHideAd)
{
    BuiltInHostLayer layer(120);
    layer.install();
    requestBanner();
    requestBanner();
    // Two equal requests are not merged; each keeps its own place in the queue.
    EXPECT_EQ(layer.pendingAnswers(), 2u);
    layer.pump();
    EXPECT_EQ(log.eventsStartingWith("host-in ").size(), 2u);
    EXPECT_EQ(log.eventsStartingWith("host-out " + std::string(kHideAd)).size(), 2u);
    EXPECT_EQ(layer.pendingAnswers(), 0u);
}

TEST_F(BuiltInHostTest, RequestMadeWhileAnsweringWaitsForTheNextPump)
{
    BuiltInHostLayer layer(10);
    layer.install();
    requestBanner();
    // A host that asks again when it hears "hideAd" (as a screen entering would).
    struct Reasker final : engine::HostChannel {
        // Reasker stands in front of the layer and passes every message on, so the layer still
        // gets the hideAd it would have had directly.
        BuiltInHostLayer& inner;
        explicit Reasker(BuiltInHostLayer& l) : inner(l) {}
        bool send(std::string_view text) override
        {
            inner.send(text);
            // This runs inside pump: the answer makes the game send hideAd, which asks for another
            // banner. A pump that went on until nothing was pending would never end, as each
            // answer brings a new request.
            if (text == kHideAd)
                inner.send(R"({"calling_method_name":"loadAdMobBanner"})");
            return true;
        }
    } reasker(layer);
    // This has to follow install, which had made the layer itself the channel.
    engine::setHostChannel(&reasker);

    layer.pump();
    EXPECT_EQ(log.eventsStartingWith("host-in ").size(), 1u);
    EXPECT_EQ(layer.pendingAnswers(), 1u);
}

TEST_F(BuiltInHostTest, WithoutABannerHeightNothingIsAnswered)
{
    // Without a height the layer still takes messages, but a request leaves nothing to answer at
    // the pump.
    BuiltInHostLayer layer(std::nullopt);
    layer.install();
    requestBanner();
    SendMessageWithParams("hideAd");
    layer.pump();
    EXPECT_TRUE(settingsUntouched());
    EXPECT_TRUE(log.eventsStartingWith("host-in").empty());
}

TEST_F(BuiltInHostTest, OtherMessagesAreTakenWithoutAnswer)
{
    // The layer is not installed; send is called directly so that its return value can be checked,
    // even for text that is not JSON or is empty.
    BuiltInHostLayer layer(50);
    for (const char* text : {kHideAd, R"({"calling_method_name":"somethingElse"})", "not json", ""})
        EXPECT_TRUE(layer.send(text)) << text;
    EXPECT_EQ(layer.pendingAnswers(), 0u);
}

TEST_F(BuiltInHostTest, LeavesTheChannelEmptyWhenDestroyed)
{
    {
        BuiltInHostLayer layer(50);
        layer.install();
        EXPECT_EQ(engine::hostChannel(), &layer);
    }
    EXPECT_EQ(engine::hostChannel(), nullptr);
    requestBanner(); // must not reach the destroyed layer: only traced, never answered
    EXPECT_EQ(hostTraffic(), (std::vector<std::string>{
                                 R"(host-out {"calling_method_name":"loadAdMobBanner","calling_method_params":{"bundleid":"loadADMob"}})"}));
    EXPECT_TRUE(host.sent.empty()) << "nor the channel the layer had replaced";
    EXPECT_TRUE(settingsUntouched());
}

TEST_F(BuiltInHostTest, DestroyingAnotherLayerKeepsTheCurrentChannel)
{
    {
        // This layer is never installed, so its destructor must leave alone a channel that is not
        // itself.
        BuiltInHostLayer unused(50);
    }
    EXPECT_EQ(engine::hostChannel(), &host);
}

} // namespace
