/*
 * Shows a celebration and then offers home and replay. init() builds the popup with its buttons
 * off; showLevelEnd() or showGameEnd() passes the matching animation to celebrate(), which turns
 * the buttons on once the delay is over. From then on onTouchBegan() tests both buttons and calls
 * prepareToLeave() before it moves to another scene.
 */
#include "game/screens/CompletionPopup.h"

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Log.h"
#include "game/common/Sounds.h"
#include "game/factory/ScreenFactory.h"
#include "game/screens/ActivitySelection.h"
#include "game/screens/RunProgress.h"

#include <string>

using namespace engine;

RefPtr<CompletionPopup> CompletionPopup::create(Node* menu, Layer* layer, int levelNumber)
{
    return createWithInit<CompletionPopup>(menu, layer, levelNumber);
}

bool CompletionPopup::init(Node*, Layer* layer, int levelNumber)
{
    if (!Layer::init())
        return false;
    parentLayer_ = layer;
    levelNumber_ = levelNumber;

    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(touchListener_, this);
    buttonsActive_ = false;

    RefPtr<Node> root = NodeReader::createNode("levelUp.csb");
    if (!root)
        root = Node::create(); // a damaged file was reported; the lookups below report the names
    auto timeline = NodeReader::createTimeline("levelUp.csb");
    timeline_ = timeline.get();
    root->runAction(timeline);
    root->setPosition(0, 0);
    addChild(root.get());
    root_ = root.get();

    // If "black" or "bg" is missing, home_ and replay_ stay null, and onTouchBegan() gives up
    // before it uses them.
    Node* bg = nullptr;
    if (Node* black = root_->getChildByName("black"))
        bg = black->getChildByName("bg");
    if (bg) {
        home_ = bg->getChildByName("home");
        replay_ = bg->getChildByName("replay");
    }
    return true;
}

void CompletionPopup::showLevelEnd()
{
    playEffect(sounds::completion);
    celebrate("level", kLevelEndSeconds, [this] {
        // If the child is missing or is not a particle system, the cast gives null: the burst is
        // skipped and the animation still plays.
        if (auto* done = dynamic_cast<ParticleSystem*>(root_->getChildByName("ParticleDone")))
            done->resetSystem();
        timeline_->play("ani1", false);
    });
}

void CompletionPopup::showGameEnd()
{
    celebrate("game", kGameEndSeconds, [this] { timeline_->play("ani2", false); });
}

void CompletionPopup::celebrate(const char* kind, double seconds, std::function<void()> start)
{
    log::event("popup " + std::to_string(levelNumber_) + " " + kind);
    // Recorded before the sequence starts, so the star does not depend on the celebration running
    // to its end.
    progress::finished(levelNumber_); // a star on the selection
    runAction(act::sequence(
        {act::call(std::move(start)), act::delay(seconds), act::call([this] { buttonsActive_ = true; })}));
}

void CompletionPopup::runSceneNumber(int n)
{
    // For a number without a scene the current one simply keeps running.
    if (auto scene = activityScene(n))
        runScene(std::move(scene));
}

bool CompletionPopup::onTouchBegan(Touch* touch)
{
    if (!buttonsActive_)
        return false;
    const Vec2 world = touch->getLocation();
    stopAllEffect();
    playEffect(sounds::selection);
    if (!home_ || !replay_)
        return false;

    // Both buttons are children of "bg": test in its space.
    const Vec2 point = home_->getParent()->convertToNodeSpace(world);
    if (home_->getBoundingBox().containsPoint(point)) {
        // Must come before createScene(): the selection registers its touch listener while it is
        // being built, and prepareToLeave() would remove that one too.
        prepareToLeave();
        runScene(ActivitySelection::createScene());
        return false; // a scene is on its way: never start a second one with the same touch
    }
    if (replay_->getBoundingBox().containsPoint(point)) {
        prepareToLeave();
        runSceneNumber(levelNumber_);
    }
    return false;
}

void CompletionPopup::prepareToLeave()
{
    stopAllActions();
    stopAllEffect();
    Director::instance().eventDispatcher().removeAllEventListeners();
}
