// The rubbing piece the activities share, on a bare zone and picture: which moves count, when the
// sound comes, which way the progress goes and when it is done.

#include "game/support/GameHarness.h"

#include "game/activities/Rubbing.h"
#include "game/common/Music.h"

#include <ostream>
#include <string>

namespace {

// The harness records a one-shot effect as its path followed by loop=0, so this string counts the
// towel sound as played once per period, not as a loop.
const std::string kSound = "effect sounds/scene7/towel.mp3 loop=0";

class RubbingPiece : public GameHarness {
protected:
    void SetUp() override
    {
        GameHarness::SetUp();
        zone = engine::Node::create();
        zone->setContentSize({100, 100});
        zone->setPosition(200, 200);
        item = engine::Node::create();
        item->setContentSize({40, 40});
        progress = engine::Node::create();
        alongside = engine::Node::create();
        clearTrace();
    }
    // Item and zone share one coordinate space. At (220, 220) the 40 by 40 item lies over the 100
    // by 100 zone placed at (200, 200); at (500, 500) it is far clear of it.
    void over() { item->setPosition(220, 220); }
    void away() { item->setPosition(500, 500); }

    Music sounds;
    // No test gives these nodes a parent, so these references keep them alive while a RubZone
    // works through the raw pointers from get().
    engine::RefPtr<engine::Node> zone, item, progress, alongside;
};

// The expected sounds are moves divided by every, rounded down: 61 moves at 30 give 2, 246 at 10
// give 24.
struct Cadence {
    int every;
    int moves;
    int sounds;
};
void PrintTo(const Cadence& c, std::ostream* os)
{
    *os << c.moves << " moves, every " << c.every;
}
class Cadences : public RubbingPiece, public ::testing::WithParamInterface<Cadence> {};

TEST_P(Cadences, TheSoundComesOnEveryNthCountedMove)
{
    const Cadence c = GetParam();
    RubCounter counter("sounds/scene7/towel.mp3", c.every);
    for (int i = 0; i < c.moves; ++i)
        counter.count(sounds);
    EXPECT_EQ(count(kSound), c.sounds);
    EXPECT_EQ(counter.value(), c.moves);
    // Without the reset the case of 61 moves at every 30 would go on to 90 during the next 29 and
    // sound a third time. With every at 1 the loop below runs zero times.
    counter.reset();
    for (int i = 0; i < c.every - 1; ++i)
        counter.count(sounds);
    EXPECT_EQ(count(kSound), c.sounds) << "after a reset the period starts again";
}

INSTANTIATE_TEST_SUITE_P(RubbingPiece, Cadences,
                         ::testing::Values(Cadence{30, 29, 0}, Cadence{30, 30, 1}, Cadence{30, 61, 2},
                                           Cadence{10, 246, 24}, Cadence{1, 3, 3}));

struct Limit {
    int change;
    int limit;
    int opacity;
    bool passed;
};
void PrintTo(const Limit& c, std::ostream* os)
{
    *os << (c.change > 0 ? "up" : "down") << " to " << c.limit << " at " << c.opacity;
}
class Limits : public RubbingPiece, public ::testing::WithParamInterface<Limit> {};

// The two directions treat the limit differently: building up to 249 is still open at 249 and done
// at 250, while wiping down to 10 is open at 11 and done at 10.
TEST_P(Limits, BuildingUpIsDoneAboveTheLimitWipingAwayAtOrBelowIt)
{
    const Limit c = GetParam();
    progress->setOpacity(c.opacity);
    RubZone face(zone.get(), progress.get(), {.change = c.change, .limit = c.limit});
    RubCounter counter;
    EXPECT_EQ(face.done(), c.passed);
    over();
    // The limit is tested before the change is applied, so the move that reports Done leaves the
    // opacity alone; a Rubbed move shifts it by exactly one change.
    EXPECT_EQ(rubOnce(face, counter, item.get(), sounds), c.passed ? RubMove::Done : RubMove::Rubbed);
    EXPECT_EQ(progress->getOpacity(), c.passed ? c.opacity : c.opacity + c.change);
}

INSTANTIATE_TEST_SUITE_P(RubbingPiece, Limits,
                         ::testing::Values(Limit{+1, 249, 249, false}, Limit{+1, 249, 250, true},
                                           Limit{+1, 249, 255, true}, Limit{-1, 10, 11, false},
                                           Limit{-1, 10, 10, true}, Limit{-1, 10, 0, true}));

TEST_F(RubbingPiece, OnlyMovesOverTheZoneCountAndDoneStartsTheCountAgain)
{
    // The picture starts at 255, so a limit of 250 allows five strokes (254 down to 250) and the
    // sixth finds the limit reached.
    RubZone face(zone.get(), progress.get(), {.change = -1, .limit = 250}, {alongside.get()});
    RubCounter counter("sounds/scene7/towel.mp3", 10);
    away();
    EXPECT_EQ(rubOnce(face, counter, item.get(), sounds), RubMove::Off);
    EXPECT_EQ(counter.value(), 0);
    EXPECT_EQ(progress->getOpacity(), 255);

    over();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rubOnce(face, counter, item.get(), sounds), RubMove::Rubbed);
    EXPECT_EQ(progress->getOpacity(), 250);
    EXPECT_EQ(alongside->getOpacity(), 250) << "what changes alongside goes with it";
    EXPECT_EQ(rubOnce(face, counter, item.get(), sounds), RubMove::Done);
    // The count stood at 5 after the strokes above; Done puts it back to 0, so a later rub starts
    // a whole sound period.
    EXPECT_EQ(counter.value(), 0);
    EXPECT_EQ(progress->getOpacity(), 250);
}

TEST_F(RubbingPiece, AMissingPictureLetsTheStepEndRatherThanStick)
{
    // With no picture there is no progress to read, and the zone counts as done. The zone is still
    // checked first, so a move away from it gives Off and cannot end the step.
    RubZone face(zone.get(), nullptr, {.change = +1, .limit = 249});
    RubCounter counter;
    over();
    EXPECT_EQ(rubOnce(face, counter, item.get(), sounds), RubMove::Done);
    away();
    EXPECT_EQ(rubOnce(face, counter, item.get(), sounds), RubMove::Off) << "off the zone, still nothing";
}

} // namespace
