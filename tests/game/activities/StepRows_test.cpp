// What every activity must do, checked the same way on all seven from their rows: each played from
// its first step to its popup by the gestures its open steps give, and at every step on the way
//   - everything the child must touch to take an open step is big enough for a finger, on the
//     screen and shown;
//   - a touch on what belongs to a step that is not open does nothing;
//   - a dragged thing let go away from its target eases back to where it rested, and its step is
//     still the one open.

#include "game/support/GameHarness.h"

#include "engine/director/Director.h"
#include "game/activities/ActivityFrame.h"
#include "game/factory/ScreenFactory.h"
#include "hosts/headless/Driver.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using headless::Driver;
using Kind = ActivityFrame::StepGesture::Kind;

constexpr float kFinger = 70; // the least a target may measure either way, in design points
const engine::Rect kScreen{{0, 0}, {640, 960}};

class ActivitySteps : public GameHarness, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        GameHarness::SetUp();
        show(activityScene(GetParam()));
        frame = runningScreen<ActivityFrame>();
        ASSERT_NE(frame, nullptr);
    }

    std::vector<int> openRows() const
    {
        std::vector<int> open;
        for (int row = 0; row < static_cast<int>(frame->stepRows().size()); ++row)
            if (frame->stepOpen(row))
                open.push_back(row);
        return open;
    }
    // Frame by frame until a step is open or the popup has come (at most `limit` seconds).
    bool waitForAStep(double limit = 30)
    {
        for (double waited = 0; waited < limit; waited += kFrame) {
            if (!openRows().empty())
                return true;
            if (frame->popup())
                return false;
            wait(kFrame);
        }
        ADD_FAILURE() << "no step opened and no popup came within " << limit << " s";
        return false;
    }
    std::string nameOf(int row) const
    {
        const engine::Node* grab = frame->stepGrab(row);
        return "row " + std::to_string(row) + " (" + (grab ? grab->getName() : std::string("none")) + ")";
    }
    bool onTheHomeOrSoundButton(engine::Vec2 point) const
    {
        const engine::Rect home = Driver::worldBox(frame->homeButton());
        return home.containsPoint(point) || Driver::worldBox(frame->soundItem()).containsPoint(point);
    }
    bool onAnOpenStep(engine::Vec2 point) const
    {
        for (int row : openRows())
            if (Driver::worldBox(frame->stepGrab(row)).containsPoint(point))
                return true;
        return false;
    }

    // A box the child must reach: big enough for a finger (or a held thing) and on the screen.
    static void expectReachable(const engine::Rect& box, const std::string& what)
    {
        EXPECT_GE(box.size.width, kFinger) << what;
        EXPECT_GE(box.size.height, kFinger) << what;
        EXPECT_GE(box.minX(), kScreen.minX()) << what;
        EXPECT_LE(box.maxX(), kScreen.maxX()) << what;
        EXPECT_GE(box.minY(), kScreen.minY()) << what;
        EXPECT_LE(box.maxY(), kScreen.maxY()) << what;
    }

    void expectTouchable(int row) const
    {
        const engine::Node* grab = frame->stepGrab(row);
        ASSERT_NE(grab, nullptr) << nameOf(row);
        expectReachable(Driver::worldBox(grab), nameOf(row));
        // Where a held thing goes: its target, or the zones it is rubbed over.
        for (const auto& gesture : frame->openStepGestures())
            if (gesture.touch == grab && gesture.onto)
                expectReachable(Driver::worldBox(gesture.onto),
                                nameOf(row) + " onto " + gesture.onto->getName());
        // What the child sees there: the thing itself, or its copy resting on a shelf.
        const auto shown = [](const engine::Node* node) {
            for (const engine::Node* n = node; n; n = n->getParent())
                if (!n->isVisible())
                    return false;
            return node != nullptr;
        };
        EXPECT_TRUE(shown(grab) || shown(frame->stepRest(row))) << nameOf(row) << " is hidden";
        const engine::Node* seen = shown(grab) ? grab : frame->stepRest(row);
        if (seen) {
            EXPECT_GT(seen->getDisplayedOpacity(), 200) << nameOf(row) << " is see-through";
        }
    }

    // A tap on what the steps that are not open take: nothing is heard or played, no step changes.
    void expectClosedStepsIgnoreTouches()
    {
        const std::vector<int> open = openRows();
        for (int row = 0; row < static_cast<int>(frame->stepRows().size()); ++row) {
            if (frame->stepOpen(row) || !frame->stepGrab(row))
                continue;
            const engine::Vec2 at = Driver::centreOf(frame->stepGrab(row));
            if (!kScreen.containsPoint(at) || onAnOpenStep(at) || onTheHomeOrSoundButton(at))
                continue;
            // Down and up with no frame between: only what the touch itself does can show.
            const std::size_t before = lines().size();
            const int taken = frame->stepsTaken(), pickUps = frame->pickUps();
            Driver::down(at);
            Driver::up(at);
            std::vector<std::string> came;
            for (std::size_t k = before; k < lines().size(); ++k)
                if (seenOrHeard(lines()[k].event))
                    came.push_back(lines()[k].event);
            EXPECT_EQ(came, std::vector<std::string>{}) << "a tap on " << nameOf(row);
            EXPECT_EQ(frame->stepsTaken(), taken) << "a tap on " << nameOf(row) << " took a step";
            EXPECT_EQ(frame->pickUps(), pickUps) << "a tap on " << nameOf(row) << " took something up";
            EXPECT_EQ(openRows(), open) << "a tap on " << nameOf(row);
        }
    }

    // Where a thing held over `row`'s target is well away from it: a spot on the screen, off the
    // buttons, with the thing's box clear of the target and of every zone of the step.
    std::optional<engine::Vec2> awayFrom(int row) const
    {
        const engine::Node* item = frame->stepItem(row);
        const engine::Rect box = Driver::worldBox(item);
        std::vector<engine::Rect> avoid;
        for (const auto& gesture : frame->openStepGestures())
            if (gesture.onto && (gesture.touch == frame->stepGrab(row)))
                avoid.push_back(Driver::worldBox(gesture.onto));
        for (float y = 120; y <= 840; y += 120)
            for (float x = 80; x <= 560; x += 80) {
                const engine::Rect there{{x - box.size.width / 2, y - box.size.height / 2}, box.size};
                bool clear = kScreen.containsPoint({x, y}) && !onTheHomeOrSoundButton({x, y});
                for (const engine::Rect& target : avoid)
                    clear = clear && !there.intersectsRect(target);
                if (clear)
                    return engine::Vec2{x, y};
            }
        return std::nullopt;
    }

    void expectLetGoAwayEasesBack(int row)
    {
        engine::Node* item = frame->stepItem(row);
        ASSERT_NE(item, nullptr) << nameOf(row);
        const engine::Vec2 rests = item->getPosition();
        const auto away = awayFrom(row);
        ASSERT_TRUE(away) << nameOf(row) << ": nowhere on the screen is away from its target";
        Driver::down(Driver::centreOf(frame->stepGrab(row)));
        Driver::move(*away);
        ASSERT_NE(item->getPosition(), rests) << nameOf(row) << " did not follow the finger";
        const engine::Vec2 letGo = item->getPosition();
        const double released = now();
        Driver::up(*away);
        EXPECT_TRUE(frame->stepOpen(row)) << nameOf(row) << " is still the step";
        // Home in half a second, easing all the way: half way there after a quarter second.
        wait(ActivityFrame::kHomeSeconds / 2);
        const engine::Vec2 halfway = item->getPosition();
        EXPECT_NEAR(halfway.x, (letGo.x + rests.x) / 2, std::abs(letGo.x - rests.x) / 4 + 1) << nameOf(row);
        EXPECT_NEAR(halfway.y, (letGo.y + rests.y) / 2, std::abs(letGo.y - rests.y) / 4 + 1) << nameOf(row);
        wait(ActivityFrame::kHomeSeconds / 2 + 2 * kFrame);
        EXPECT_NEAR(item->getPosition().x, rests.x, 0.01) << nameOf(row) << " eases back to where it rested";
        EXPECT_NEAR(item->getPosition().y, rests.y, 0.01) << nameOf(row) << " eases back to where it rested";
        EXPECT_TRUE(frame->stepOpen(row)) << nameOf(row) << " is still the step";
        // Its hint, where it rested while the item was held, is back as it arrives.
        const Hint& hint = frame->stepRows()[row].hint;
        const char* back = hint.indicator ? hint.indicator : hint.pauses ? hint.loop : nullptr;
        if (back && !frame->stepRows()[row].quietRelease) {
            const auto came = eventsBetween(released + ActivityFrame::kHomeSeconds - 1e-6,
                                            released + ActivityFrame::kHomeSeconds + kWithinFrame, "anim");
            EXPECT_TRUE(std::any_of(came.begin(), came.end(),
                                    [back](const std::string& e) {
                                        return e.find(std::string(" ") + back + " loop=1") !=
                                               std::string::npos;
                                    }))
                << nameOf(row) << ": hint " << back << " not back when it is home";
        }
    }

    // The step taken as a child would: the first open one, by its gesture.
    void take()
    {
        const auto gestures = frame->openStepGestures();
        ASSERT_FALSE(gestures.empty());
        const auto& gesture = gestures.front();
        switch (gesture.kind) {
        case Kind::Tap:
            tap(Driver::centreOf(gesture.touch));
            break;
        case Kind::Drag:
            Driver::drag(Driver::centreOf(gesture.touch), Driver::centreOf(gesture.onto), 12);
            break;
        case Kind::Rub:
            // Strokes until the step is taken; a step of several zones gives the next zone then.
            for (int strokes = 0; strokes < 2000 && !frame->openStepGestures().empty() &&
                                  frame->openStepGestures().front().onto == gesture.onto;
                 strokes += 50)
                Driver::rub(Driver::centreOf(gesture.touch), Driver::worldBox(gesture.onto), 50);
            break;
        }
    }

    ActivityFrame* frame = nullptr;
};

TEST_P(ActivitySteps, EveryStepCanBeTouchedIgnoresTouchesWhileClosedAndTakesBackWhatIsLetGo)
{
    int steps = 0;
    std::vector<int> checked(frame->stepRows().size(), 0);
    while (waitForAStep()) {
        ASSERT_LT(++steps, 400) << "the chain does not end";
        // Each step once, when it first opens, once what comes in with it has come to rest.
        const std::vector<int> open = openRows();
        if (std::any_of(open.begin(), open.end(), [&](int row) { return checked[row] == 0; }))
            wait(1.0);
        for (int row : open) {
            if (checked[row]++)
                continue;
            SCOPED_TRACE(nameOf(row));
            expectTouchable(row);
            if (frame->stepRows()[row].gesture != Gesture::Tap)
                expectLetGoAwayEasesBack(row);
        }
        expectClosedStepsIgnoreTouches();
        take();
        wait(kFrame);
    }
    EXPECT_NE(frame->popup(), nullptr) << "the chain ends with the popup";
    for (int row = 0; row < static_cast<int>(checked.size()); ++row)
        EXPECT_GT(checked[row], 0) << nameOf(row) << " never opened";
}

INSTANTIATE_TEST_SUITE_P(Activities, ActivitySteps, ::testing::Range(kFirstActivity, kLastActivity + 1),
                         [](const auto& p) { return "activity" + std::to_string(p.param); });

} // namespace
