// Touches as every host delivers them, through the runtime: one finger owns the touch, nothing
// reaches the game in the background.

#include "game/support/GameHarness.h"

#include "game/activities/dressing/DressingActivity.h"

namespace {

using Step = DressingActivity::Step;

// Both tests with a second finger and the background tests start from this state: the dress at
// rest at home, with nothing traced yet.
class Touches : public GameHarness {
protected:
    // The dressing with its first item, the dress, offered.
    void SetUp() override
    {
        GameHarness::SetUp();
        show<DressingActivity>();
        wait(1.1);
        // The dress is looked up, and home read, only after the wait: the tests compare positions
        // with home exactly, so it has to be the place where the dress rests.
        dress = node("dress");
        home = dress->getPosition();
        // With the trace emptied here, saw and count report only what the test's own touches
        // cause.
        clearTrace();
    }
    const StepChain<Step>& steps()
    {
        auto* screen = runningScreen<DressingActivity>();
        return screen->steps();
    }
    engine::Node* dress = nullptr;
    engine::Vec2 home{};
};

TEST_F(Touches, ASecondFingerNeitherMovesNorDropsWhatTheFirstHolds)
{
    using headless::Driver;
    // Driver calls without a number are the first finger; the second one passes 1.
    Driver::down(home);
    Driver::move({90, 820});
    Driver::down({600, 100}, 1);
    Driver::move({600, 150}, 1);
    Driver::up({600, 100}, 1);
    EXPECT_EQ(dress->getPosition(), (engine::Vec2{90, 820})) << "the second finger moved the dress";
    // A dropped dress needs time to get home, as the end of this test shows, so the position is
    // checked at once and again after 0.6 s.
    wait(0.6);
    EXPECT_EQ(dress->getPosition(), (engine::Vec2{90, 820})) << "the second finger let go of the dress";
    Driver::move({100, 830});
    EXPECT_EQ(dress->getPosition(), (engine::Vec2{100, 830})) << "the first finger still holds it";
    Driver::up({100, 830});
    wait(0.6);
    EXPECT_EQ(dress->getPosition(), home) << "lifting the first finger sends it home";
    EXPECT_TRUE(steps().isOpen(Step::Dress));
}

TEST_F(Touches, TheSecondFingerDownIsNotATouchOfItsOwn)
{
    using headless::Driver;
    // The first finger lands away from the dress and takes the touch while holding nothing.
    Driver::down({600, 100});
    Driver::down(home, 1);
    Driver::up(home, 1);
    Driver::up({600, 100});
    EXPECT_FALSE(saw("effect *")) << "the dress was taken up by a second finger";
    // Once the first finger has lifted, the next one down owns the touch, whatever its number.
    Driver::down(home, 3);
    EXPECT_EQ(count("effect scene1/common pick.mp3 loop=0"), 1);
    Driver::up(home, 3);
}

TEST_F(Touches, NothingReachesTheGameInTheBackground)
{
    dayloop::Runtime::enterBackground();
    tap(home);
    headless::Driver::drag(home, {330, 390});
    dayloop::Runtime::enterForeground();
    wait(0.5);
    // Checked after the return and a wait, so touches kept back and delivered late would fail here
    // too.
    EXPECT_FALSE(saw("effect scene1/common pick.mp3 loop=0"));
    EXPECT_TRUE(steps().isOpen(Step::Dress));
    tap(home);
    EXPECT_TRUE(saw("effect scene1/common pick.mp3 loop=0")) << "touches come back with the foreground";
}

TEST_F(Touches, GoingToTheBackgroundLetsGoOfAHeldItem)
{
    headless::Driver::down(home);
    headless::Driver::move({90, 820});
    // No up is sent for this touch, so going to the background has to end it.
    dayloop::Runtime::enterBackground();
    dayloop::Runtime::enterForeground();
    wait(0.6);
    EXPECT_EQ(dress->getPosition(), home) << "the dress stayed in a hand that is gone";
    // A move without a new down must not pick the dress up again.
    headless::Driver::move({300, 300});
    EXPECT_EQ(dress->getPosition(), home);
}

} // namespace
