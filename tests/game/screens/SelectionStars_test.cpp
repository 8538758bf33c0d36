// The selection's progress: each activity that reached its popup in this run wears a star on its
// place, which pops in on the first visit after; the stars change nowhere a touch lands; a new
// run starts without them.

#include "game/support/GameHarness.h"

#include "engine/director/Director.h"
#include "game/activities/ActivityFrame.h"
#include "game/factory/ScreenFactory.h"
#include "game/screens/ActivitySelection.h"

#include <string>
#include <vector>

namespace {

constexpr double kPopupButtonsActive = 2.0; // the popup's buttons take touches by then

class Stars : public GameHarness {
protected:
    // Plays activity `number` to its popup and goes home from there, to the selection.
    void finish(int number)
    {
        show(activityScene(number));
        auto* frame = runningScreen<ActivityFrame>();
        ASSERT_NE(frame, nullptr);
        frame->handOverToPopup();
        wait(kPopupButtonsActive);
        tap("black/bg/home");
        waitForEntered("GamePlaySceneSelection", 2);
    }
    engine::Node* star(int place)
    {
        for (const auto& child : node("home" + std::to_string(place))->getChildren())
            if (child->getName() == "star")
                return child.get();
        return nullptr;
    }
    std::vector<int> starred()
    {
        std::vector<int> places;
        for (int i = 0; i < ActivitySelection::kActivities; ++i)
            if (star(i))
                places.push_back(i);
        return places;
    }
    // Where each place takes touches, apart from its idle loop's breathing scale: its box at scale 1.
    std::vector<engine::Rect> placeBoxes()
    {
        std::vector<engine::Rect> boxes;
        for (int i = 0; i < ActivitySelection::kActivities; ++i) {
            engine::Node* place = node("home" + std::to_string(i));
            const float scale = place->getScaleX();
            place->setScale(1);
            boxes.push_back(place->getBoundingBox());
            place->setScale(scale);
        }
        return boxes;
    }
};

TEST_F(Stars, EachActivityFinishedInThisRunWearsOne)
{
    show<ActivitySelection>();
    EXPECT_EQ(starred(), std::vector<int>{}) << "nothing done yet";
    EXPECT_FALSE(saw("selection stars *"));

    finish(3);
    EXPECT_EQ(starred(), std::vector<int>{2});
    finish(6);
    finish(3); // again: still one star
    EXPECT_EQ(starred(), (std::vector<int>{2, 5}));
    EXPECT_EQ(eventsSince(now() - 3, "selection stars"), std::vector<std::string>{"selection stars 3 6"});
    for (int place : starred())
        EXPECT_EQ(star(place)->getParent(), node("home" + std::to_string(place))) << "on its own place";
}

TEST_F(Stars, PopInOnTheFirstVisitAfterAndStandOnTheNext)
{
    show(activityScene(1));
    auto* frame = runningScreen<ActivityFrame>();
    ASSERT_NE(frame, nullptr);
    frame->handOverToPopup();
    wait(kPopupButtonsActive);
    tap("black/bg/home");
    wait(0.1);
    ASSERT_NE(star(0), nullptr);
    EXPECT_FLOAT_EQ(star(0)->getScale(), 0) << "hidden through the fade";
    waitForEntered("GamePlaySceneSelection", 2);
    wait(0.25);
    EXPECT_GT(star(0)->getScale(), 0);
    EXPECT_LT(star(0)->getScale(), 1) << "growing";
    wait(0.5);
    EXPECT_FLOAT_EQ(star(0)->getScale(), 1);

    show<ActivitySelection>(); // the next visit
    EXPECT_FLOAT_EQ(star(0)->getScale(), 1) << "already there";
}

TEST_F(Stars, ChangeNowhereATouchLands)
{
    show<ActivitySelection>();
    const std::vector<engine::Rect> without = placeBoxes();
    finish(1);
    finish(7);
    wait(1);
    EXPECT_EQ(starred(), (std::vector<int>{0, 6}));
    const std::vector<engine::Rect> with = placeBoxes();
    for (std::size_t i = 0; i < with.size(); ++i) {
        EXPECT_EQ(with[i].origin, without[i].origin) << "home" << i;
        EXPECT_EQ(with[i].size, without[i].size) << "home" << i;
    }

    // The star reaches past its place's corner: a touch there, off the place, starts nothing...
    const engine::Rect place = headless::Driver::worldBox(node("home0"));
    const engine::Rect starBox = headless::Driver::worldBox(star(0));
    ASSERT_GT(starBox.maxY(), place.maxY());
    clearTrace();
    tap(engine::Vec2{starBox.midX(), (place.maxY() + starBox.maxY()) / 2});
    wait(1);
    EXPECT_EQ(runningClass(), "GamePlaySceneSelection");
    EXPECT_FALSE(saw("scene *"));
    // ...and one on the star where it covers the place starts the place's activity.
    tap(engine::Vec2{starBox.midX(), (starBox.minY() + place.maxY()) / 2});
    waitForEntered("GamePlayScene1st", 1.0);
}

TEST_F(Stars, ANewRunStartsWithoutThem)
{
    finish(2);
    ASSERT_EQ(starred(), std::vector<int>{1});
    boot(std::nullopt, /*freshData=*/false);
    show<ActivitySelection>();
    EXPECT_EQ(starred(), std::vector<int>{});
}

} // namespace
