// A frame in which nothing happens (no touch, no sound, no animation started, no setting written)
// allocates nothing on any screen once its opening is over: actions, timelines, particles, the
// settings check and the built-in host layer's pump included. And a touch moving over an activity
// where no step reacts allocates nothing either.

#include "game/support/GameHarness.h"

#include "engine/director/Director.h"
#include "game/factory/ScreenFactory.h"
#include "game/screens/ActivitySelection.h"
#include "game/screens/MainMenu.h"

#include "AllocationCounter.h"

#include <functional>

namespace {

class SteadyFrame : public GameHarness {
protected:
    struct Quiet {
        int frames = 0;      // frames that left no line in the trace
        std::uint64_t allocations = 0; // made in them
    };
    // Plays `frames` frames one by one; the ones that traced nothing must not allocate.
    Quiet play(int frames)
    {
        Quiet quiet;
        for (int i = 0; i < frames; ++i) {
            const std::size_t lines = this->lines().size();
            const alloc_counter::Scope scope;
            wait(1.0 / 30);
            const std::uint64_t made = scope.allocations();
            if (this->lines().size() == lines) {
                ++quiet.frames;
                quiet.allocations += made;
            }
        }
        return quiet;
    }
};

TEST_F(SteadyFrame, NoScreenAllocatesInAFrameWhereNothingHappens)
{
    struct Screen {
        std::string name;
        std::function<engine::RefPtr<engine::Scene>()> make;
    };
    std::vector<Screen> screens{{"main menu", &MainMenu::createScene},
                                {"selection", &ActivitySelection::createScene}};
    for (int level = kFirstActivity; level <= kLastActivity; ++level)
        screens.push_back({"activity " + std::to_string(level), [level] { return activityScene(level); }});

    for (const Screen& screen : screens) {
        show(screen.make());
        wait(10); // past the opening
        const Quiet quiet = play(90);
        EXPECT_GT(quiet.frames, 45) << screen.name << ": hardly a quiet frame to look at";
        EXPECT_EQ(quiet.allocations, 0u) << screen.name << ", over " << quiet.frames << " quiet frames";
    }
}

TEST_F(SteadyFrame, ATouchMovingWhereNoStepReactsAllocatesNothing)
{
    for (int level = kFirstActivity; level <= kLastActivity; ++level) {
        show(activityScene(level));
        wait(10);
        // Bottom left: clear of the home and sound buttons and of every step's target.
        headless::Driver::down({30, 30});
        const std::size_t lines = this->lines().size();
        const alloc_counter::Scope scope;
        for (int i = 0; i < 20; ++i)
            headless::Driver::move({30.0f + float(i), 30});
        const std::uint64_t made = scope.allocations();
        headless::Driver::up({50, 30});
        EXPECT_EQ(this->lines().size(), lines) << "activity " << level << ": the touch did something";
        EXPECT_EQ(made, 0u) << "activity " << level;
    }
}

// A tap there (down and up) allocates nothing either, once a first tap has set up what touches
// keep (the dispatcher's lists, the outfit's wait for its rug's wave), whether the taps come
// frames apart or several in one.
TEST_F(SteadyFrame, ATapWhereNoStepReactsAllocatesNothing)
{
    for (int level = kFirstActivity; level <= kLastActivity; ++level) {
        show(activityScene(level));
        wait(10);
        headless::Driver::tap({30, 30});
        wait(1);
        const std::size_t lines = this->lines().size();
        const alloc_counter::Scope scope;
        for (int i = 0; i < 4; ++i) {
            headless::Driver::down({30, 30});
            headless::Driver::up({30, 30});
        }
        const std::uint64_t made = scope.allocations();
        EXPECT_EQ(this->lines().size(), lines) << "activity " << level << ": the tap did something";
        EXPECT_EQ(made, 0u) << "activity " << level;
    }
}

} // namespace
