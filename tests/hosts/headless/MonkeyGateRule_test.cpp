// The monkey's rule for links out of the game: a link only from the parents' panel, and the
// panel only after a right answer at the parent gate (or with the gate switched off).

#include "game/support/GameHarness.h"

#include "engine/storage/SettingsStore.h"
#include "hosts/headless/Monkey.h"

#include <string>
#include <vector>

namespace {

// One trace of events, fed in order, and whether it must break the rule.
struct RuleCase {
    const char* name;
    std::vector<std::string> events;
    bool broken;
    bool gateOff = false;
};
void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.name;
}

class MonkeyGateRule : public GameHarness, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(MonkeyGateRule, HoldsLinksToThePanelBehindARightAnswer)
{
    // Set before the events are fed, so that the whole trace is judged with the gate off.
    if (GetParam().gateOff)
        engine::SettingsStore::instance().setBool("parentGate", false);
    headless::Monkey monkey(1);
    // The monkey gets a frame after each event, so the events reach it one at a time and not as
    // one batch.
    for (const std::string& event : GetParam().events) {
        monkey.noteEvent(event);
        monkey.onFrame();
    }
    const std::string broken = monkey.check(dataDir() / "none.json");
    // An empty answer from check means the rule held. Comparing both ways catches a lawful trace
    // reported as broken as well as a breach that goes unnoticed.
    EXPECT_EQ(!broken.empty(), GetParam().broken) << broken;
}

const std::string kStore = "store-link market://search?q=pub%3APomo%20Varn";
const std::string kPrivacy = "privacy-link privacy/policy.html";

// In OneAnswerOnePanel the first opening uses up the right answer, so the second, with no new
// answer, breaks the rule. GateSwitchedOff opens the panel with no answer at all and still holds,
// unlike PanelWithNoAnswer.
INSTANTIATE_TEST_SUITE_P(
    Traces, MonkeyGateRule,
    ::testing::Values(
        RuleCase{"PanelAfterARightAnswer",
                 {"gate ask three times fifty", "gate answer 150 right", "parents open", kStore, kPrivacy,
                  kStore, "parents closed done"},
                 false},
        RuleCase{"LinkWithNoPanel", {"gate ask three times fifty", "gate answer 150 right", kStore}, true},
        RuleCase{"PanelAfterAWrongAnswer", {"gate answer 151 wrong", "parents open"}, true},
        RuleCase{"PanelWithNoAnswer", {"parents open"}, true},
        RuleCase{"LinkAfterThePanelClosed",
                 {"gate answer 150 right", "parents open", "parents closed back", kPrivacy},
                 true},
        RuleCase{"OneAnswerOnePanel",
                 {"gate answer 150 right", "parents open", "parents closed cross", "parents open"},
                 true},
        RuleCase{"GateSwitchedOff", {"parents open", kStore, "parents closed timeout"}, false, true}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
