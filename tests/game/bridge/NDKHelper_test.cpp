// Outgoing messages (envelope, value conversion, encoding) and the selector registry.

#include "BridgeFixture.h"

#include <string>
#include <vector>

namespace {

using bridge::testing::BridgeTest;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// The first half sends messages and compares both what the host received and what the log traced,
// so a message has to look the same in the two places. The second half fills the shared selector
// registry from short "group:name" strings, removes records and reads the rest back in order.
// Removal does not keep the order, since the last record fills the gap, and the expected lists
// spell out the resulting positions. They also rely on the registry being empty when a test
// starts.
struct SendCase {
    const char* what;
    std::string name;
    Value params;
    const char* expected; // nullptr: nothing is sent
    friend void PrintTo(const SendCase& c, std::ostream* os) { *os << c.what; }
};

class SendTest : public BridgeTest, public ::testing::WithParamInterface<SendCase> {};

TEST_P(SendTest, SendsTheEnvelopeAsCompactAsciiJson)
{
    const SendCase& c = GetParam();
    SendMessageWithParams(c.name, c.params);
    // A name that cannot be sent stops the message before the trace, so the log must stay as empty
    // as the host. This differs from a missing channel, where the trace is still written.
    if (!c.expected) {
        EXPECT_TRUE(host.sent.empty());
        EXPECT_TRUE(log.eventsStartingWith("host-out").empty());
        return;
    }
    // Comparing the whole list also proves that the message went out exactly once.
    EXPECT_EQ(host.sent, std::vector<std::string>{c.expected});
    EXPECT_EQ(log.eventsStartingWith("host-out"),
              std::vector<std::string>{std::string("host-out ") + c.expected});
}

INSTANTIATE_TEST_SUITE_P(
    Messages, SendTest,
    ::testing::Values(
        SendCase{
            "banner request", "loadAdMobBanner", ValueMap{{"bundleid", "loadADMob"}},
            R"({"calling_method_name":"loadAdMobBanner","calling_method_params":{"bundleid":"loadADMob"}})"},
        SendCase{"no parameters", "hideAd", Value(), R"({"calling_method_name":"hideAd"})"},
        SendCase{"number in a dictionary left out", "m",
                 ValueMap{{"a", "b"}, {"n", 5}, {"f", 1.5}, {"t", true}},
                 R"({"calling_method_name":"m","calling_method_params":{"a":"b"}})"},
        SendCase{"top-level number: no parameters", "m", Value(5), R"({"calling_method_name":"m"})"},
        SendCase{"top-level string", "m", Value("text"),
                 R"({"calling_method_name":"m","calling_method_params":"text"})"},
        SendCase{"array keeps order, drops other values", "m",
                 ValueVector{"a", 1, true, 2.5, Value(), ValueVector{"b"}, ValueMap{{"k", "v"}}},
                 R"({"calling_method_name":"m","calling_method_params":["a",["b"],{"k":"v"}]})"},
        SendCase{"nested dictionaries", "m", ValueMap{{"outer", ValueMap{{"inner", "x"}, {"gone", Value()}}}},
                 R"({"calling_method_name":"m","calling_method_params":{"outer":{"inner":"x"}}})"},
        SendCase{"empty dictionary", "m", ValueMap{},
                 R"({"calling_method_name":"m","calling_method_params":{}})"},
        SendCase{"non-ASCII escaped", "m", ValueMap{{"t", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"}},
                 R"({"calling_method_name":"m","calling_method_params":{"t":"\u00E9\u20AC\uD83D\uDE00"}})"},
        SendCase{"quotes, backslashes and control characters escaped", "m", ValueMap{{"q", "a\"b\\c\n\x01"}},
                 R"({"calling_method_name":"m","calling_method_params":{"q":"a\"b\\c\n\u0001"}})"},
        SendCase{"string that is not UTF-8 left out", "m", ValueMap{{"bad", "\xFF"}, {"ok", "y"}},
                 R"({"calling_method_name":"m","calling_method_params":{"ok":"y"}})"},
        SendCase{"key that is not UTF-8 left out", "m", ValueMap{{"\xC3", "x"}},
                 R"({"calling_method_name":"m","calling_method_params":{}})"},
        SendCase{"empty name", "", ValueMap{{"bundleid", "loadADMob"}}, nullptr},
        SendCase{"name that is not UTF-8", "\xFF", Value(), nullptr}),
    bridge::testing::caseName<SendCase>);

TEST_F(BridgeTest, MessageWithoutAChannelIsDroppedButTraced)
{
    // With no channel to receive the text, the log is the one place where the message can be
    // observed.
    engine::setHostChannel(nullptr);
    SendMessageWithParams("hideAd");
    EXPECT_EQ(log.eventsStartingWith("host-out"),
              std::vector<std::string>{"host-out {\"calling_method_name\":\"hideAd\"}"});
}

// --- registry --------------------------------------------------------------------------------

struct Target : engine::Node {
    // The bodies are empty because these tests only store and compare the selectors. There are two
    // so that a record holding the wrong one can be told apart.
    void first(engine::Node*, void*) {}
    void second(engine::Node*, void*) {}
};

// Records named "group:name".
void fill(const std::vector<std::string>& records)
{
    // The split is at the first colon, so a group cannot contain one but a name can. Without a
    // colon, npos + 1 wraps to 0 and the whole string would serve as both group and name.
    for (const auto& record : records) {
        const auto colon = record.find(':');
        NDKHelper::AddSelector(record.substr(0, colon), record.substr(colon + 1), ndkSelector(&Target::first),
                               nullptr);
    }
}

// Flattens the registry into the same "group:name" form that fill() takes, in registry order, so a
// plain vector comparison checks content and position together.
std::vector<std::string> registryNow()
{
    std::vector<std::string> out;
    for (const auto& record : NDKHelper::GetSelectors())
        out.push_back(record.getGroup() + ":" + record.getName());
    return out;
}

TEST_F(BridgeTest, AddSelectorAppendsGroupNameSelectorAndTarget)
{
    auto target = engine::Node::create();
    // This earlier record differs from the next in every field, so the checks on back() fail if
    // the new record is not appended at the end.
    NDKHelper::AddSelector("other", "x", ndkSelector(&Target::first), nullptr);
    NDKHelper::AddSelector("bannerSel", "returnFromBanner", ndkSelector(&Target::second), target.get());

    // This has to be an ASSERT: back() on an empty container is undefined, so the test must stop
    // here if nothing was added.
    ASSERT_EQ(NDKHelper::GetSelectors().size(), 2u);
    const NDKCallbackNode& added = NDKHelper::GetSelectors().back();
    EXPECT_EQ(added.getGroup(), "bannerSel");
    EXPECT_EQ(added.getName(), "returnFromBanner");
    EXPECT_TRUE(added.getSelector() == ndkSelector(&Target::second));
    EXPECT_EQ(added.getTarget(), target.get());
}

struct RemoveGroupCase {
    const char* what;
    std::vector<std::string> before;
    std::string group;
    std::vector<std::string> after;
    friend void PrintTo(const RemoveGroupCase& c, std::ostream* os) { *os << c.what; }
};

class RemoveGroupTest : public BridgeTest, public ::testing::WithParamInterface<RemoveGroupCase> {};

TEST_P(RemoveGroupTest, RemovesEveryRecordOfTheGroupOnly)
{
    fill(GetParam().before);
    NDKHelper::RemoveSelectorsInGroup(GetParam().group);
    EXPECT_EQ(registryNow(), GetParam().after);
}

// In "runs of the group at the end", a scan from the front removes g:1 and g:4 lands at index 0;
// that index must be looked at again, which brings in g:3, and once more before x:2 is left. In
// the last case banner:3 moves to the front, and bannerSelX stays although it begins with the
// group's name.
INSTANTIATE_TEST_SUITE_P(
    Registry, RemoveGroupTest,
    ::testing::Values(
        RemoveGroupCase{"empty group changes nothing", {"x:1", "y:2"}, "bannerSel", {"x:1", "y:2"}},
        RemoveGroupCase{"empty registry", {}, "bannerSel", {}},
        RemoveGroupCase{"every record", {"g:1", "g:2", "g:3"}, "g", {}},
        // A record moved into a gap belongs to the group too: it must not be skipped.
        RemoveGroupCase{"runs of the group at the end", {"g:1", "x:2", "g:3", "g:4"}, "g", {"x:2"}},
        RemoveGroupCase{
            "last record moves into the gap", {"x:1", "g:2", "x:3", "x:4"}, "g", {"x:1", "x:4", "x:3"}},
        RemoveGroupCase{"group names compared whole",
                        {"bannerSel:1", "bannerSelX:2", "banner:3"},
                        "bannerSel",
                        {"banner:3", "bannerSelX:2"}}),
    bridge::testing::caseName<RemoveGroupCase>);

TEST_F(BridgeTest, RemoveSelectorsOfTargetKeepsOtherTargetsAndOtherGroups)
{
    auto leaving = engine::Node::create();
    auto staying = engine::Node::create();
    NDKHelper::AddSelector("bannerSel", "leaving", ndkSelector(&Target::first), leaving.get());
    NDKHelper::AddSelector("other", "leaving", ndkSelector(&Target::first), leaving.get());
    NDKHelper::AddSelector("bannerSel", "staying", ndkSelector(&Target::first), staying.get());
    NDKHelper::AddSelector("bannerSel", "leaving again", ndkSelector(&Target::first), leaving.get());

    // A record goes only if group and target both match. Removing index 0 brings "leaving again"
    // there, which matches too; removing it brings "staying" to the front, ahead of the "other"
    // record that never moved.
    NDKHelper::RemoveSelectorsOfTarget("bannerSel", leaving.get());
    EXPECT_EQ(registryNow(), (std::vector<std::string>{"bannerSel:staying", "other:leaving"}));
}

// There is no label field here; the printed text is built from the data, such as "remove 1 of 4".
struct RemoveIndexCase {
    std::vector<std::string> before;
    std::size_t index;
    std::vector<std::string> after;
    friend void PrintTo(const RemoveIndexCase& c, std::ostream* os)
    {
        *os << "remove " << c.index << " of " << c.before.size();
    }
};

class RemoveIndexTest : public BridgeTest, public ::testing::WithParamInterface<RemoveIndexCase> {};

TEST_P(RemoveIndexTest, MovesTheLastRecordIntoTheGap)
{
    fill(GetParam().before);
    NDKHelper::RemoveAtIndex(GetParam().index);
    EXPECT_EQ(registryNow(), GetParam().after);
}

// Each index is below the record count. Removing index 1 of a, b, c, d puts d there and gives a,
// d, c. When the index is the last one there is nothing to move and the list just gets shorter,
// down to empty for a single record.
INSTANTIATE_TEST_SUITE_P(
    Registry, RemoveIndexTest,
    ::testing::Values(RemoveIndexCase{{"a:1", "b:2", "c:3", "d:4"}, 1, {"a:1", "d:4", "c:3"}},
                      RemoveIndexCase{{"a:1", "b:2", "c:3", "d:4"}, 0, {"d:4", "b:2", "c:3"}},
                      RemoveIndexCase{{"a:1", "b:2", "c:3"}, 2, {"a:1", "b:2"}},
                      RemoveIndexCase{{"a:1"}, 0, {}}));

} // namespace
