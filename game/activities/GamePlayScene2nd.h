#pragma once
// Activity 2: dressing and packing the school bag. Root node file "scene2.csb".
// Fourteen items are dragged from the side panel one after another: seven onto the girl, the comb
// rubbed over her hair, six into the bag; then two taps on the bag close it and put it on her back.
// Each step opens only from the last callback of the step before, so the chain cannot be skipped.

#include "game/activities/ActivityFrame.h"
#include "game/activities/WindowScenery.h"

#include <array>
#include <string>

class GamePlayScene2nd : public ActivityFrame {
public:
    static engine::RefPtr<engine::Scene> createScene();
    GamePlayScene2nd();
    const char* className() const override { return "GamePlayScene2nd"; }

    void onEnterTransitionDidFinish() override;

    static constexpr int kItemCount = 14;
    static constexpr int kComb = 7;

protected:
    void initActivity() override;
    void stepsTouchBegan(engine::Touch* touch, engine::Vec2 point) override;
    void stepsTouchMoved(engine::Touch* touch, engine::Vec2 point) override;
    void stepsTouchEnded(engine::Touch* touch, engine::Vec2 point) override;

private:
    // The follow-up sequence of an item that has landed, one case per row of the step table.
    void runFollowUp(int item);
    void comb();
    void hairCombed();
    void closeBag();
    void wearBag();
    void finish();

    // R(a): the girl's reaction with the step sound and the burst.
    void react(const char* animation);
    // N(k): the girl breathes again and item k is offered.
    void offer(int item);
    void playHint(int item);

    // A node under the girl by a path of child names ("mainBone/faceBone/glasses").
    engine::Node* girlPart(const std::string& path) const;
    engine::Node* bagPart(const std::string& name) const;
    void showGirlPart(const std::string& path, bool shown) const;
    void setGirlPicture(const std::string& path, const std::string& picture) const;
    void hideItem(int index) const;
    void showInBag(const std::string& slot) const;

    std::array<bool, kItemCount> itemEnabled_{};
    std::array<bool, kItemCount> itemDragging_{};
    bool bagCloseOpen_ = false;
    bool bagWearOpen_ = false;

    engine::Node* girl_ = nullptr;
    engine::Timeline* girlTimeline_ = nullptr;
    WindowScenery window_;
    engine::Node* indicator_ = nullptr;
    engine::Timeline* indicatorTimeline_ = nullptr;
    int combCount_ = 0;

    // Handles taken once, by name, from the root node file.
    std::array<engine::Node*, kItemCount> items_{};
    std::array<engine::Node*, kItemCount> targets_{};
    engine::Node* bag_ = nullptr;
    engine::Node* hand_ = nullptr; // "handP", the bag's pointer
};
