// The two gates every touchable screen checks before a touch: the global touch gate
// "touchState" and "touchStateParentScene". While either is closed a touch reaches nothing, not
// even the click particle, on the selection screen and in every activity alike.

#include "game/support/GameHarness.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/storage/SettingsStore.h"
#include "game/factory/ScreenFactory.h"
#include "game/screens/ActivitySelection.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

struct Gate {
    const char* key;
    bool closed; // the value that closes it
};
const Gate kGates[] = {{"touchState", false}, {"touchStateParentScene", true}};

struct Screen {
    const char* cls;
    int level;                        // 0: the selection screen
    std::vector<const char*> targets; // what a child would touch there, the first step's too
};
const Screen kScreens[] = {
    {"GamePlaySceneSelection", 0, {"home0", "home"}},
    {"GamePlayScene1st", 1, {"rect", "home"}},
    {"GamePlayScene2nd", 2, {"dress", "home"}},
    {"GamePlayScene3rd", 3, {"breadRect", "home"}},
};

struct ClosedCase {
    Screen screen;
    Gate gate;
};
void PrintTo(const ClosedCase& c, std::ostream* os)
{
    *os << c.screen.cls << " with " << c.gate.key << " = " << c.gate.closed;
}

std::vector<ClosedCase> closedCases()
{
    std::vector<ClosedCase> cases;
    for (const Screen& screen : kScreens)
        for (const Gate& gate : kGates)
            cases.push_back({screen, gate});
    return cases;
}

class ClosedGate : public GameHarness, public ::testing::WithParamInterface<ClosedCase> {};

TEST_P(ClosedGate, ATouchReachesNothing)
{
    const ClosedCase& c = GetParam();
    show(c.screen.level == 0 ? ActivitySelection::createScene() : activityScene(c.screen.level));
    wait(1 + kFrame); // an activity's first step is open by now
    engine::SettingsStore::instance().setBool(c.gate.key, c.gate.closed);
    const double closed = now();
    for (const char* target : c.screen.targets) {
        tap(target);
        drag(target, target, 3);
    }
    wait(1);
    EXPECT_EQ(runningClass(), c.screen.cls);
    EXPECT_EQ(eventsSince(closed, "effect"), std::vector<std::string>{});
    EXPECT_EQ(eventsSince(closed, "anim"), std::vector<std::string>{});
    EXPECT_EQ(eventsSince(closed, "scene"), std::vector<std::string>{});
    EXPECT_FALSE(saw("set HandPointerPosition 2"));
    auto* click = dynamic_cast<engine::ParticleSystem*>(node("clickParticle"));
    ASSERT_NE(click, nullptr);
    EXPECT_FALSE(click->isActive()) << "not even the click particle restarts";

    // Opened again, the same touches work.
    engine::SettingsStore::instance().setBool(c.gate.key, !c.gate.closed);
    tap(c.screen.targets.front());
    EXPECT_FALSE(eventsSince(now(), "effect").empty() && eventsSince(now(), "anim").empty() &&
                 eventsSince(now(), "scene").empty())
        << c.screen.targets.front() << " answers once the gate is open";
}

INSTANTIATE_TEST_SUITE_P(Screens, ClosedGate, ::testing::ValuesIn(closedCases()), [](const auto& p) {
    return std::string(p.param.screen.cls) + "_" + p.param.gate.key;
});

} // namespace
