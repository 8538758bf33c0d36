#pragma once
// What all seven activity screens share: creation, the first half of initialisation, the entry
// work, the touch gate, the click particle and the home button in the touch handlers, the steps
// played from the activity's rows (Steps.h), and the hand-over to the activity-complete popup.
// Each activity adds its own nodes, timelines and rows in initActivity(), and what only it does
// in special() and the hooks below.

#include "game/common/GameScreen.h"

#include "engine/actions/Action.h"
#include "engine/events/Events.h"
#include "engine/nodefile/Timeline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/activities/DragItem.h"
#include "game/activities/GirlRig.h"
#include "game/activities/Indicator.h"
#include "game/activities/Rubbing.h"
#include "game/activities/StepChain.h"
#include "game/activities/Steps.h"

#include <array>
#include <functional>
#include <span>
#include <utility>
#include <vector>

class CompletionPopup;

class ActivityFrame : public GameScreen {
public:
    // Which celebration the popup plays at the end.
    enum class Ending { LevelEnd, GameEnd };

    bool init() override;
    void onEnter() override;

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void onTouchCancelled(engine::Touch* touch);

    // The last step of every activity: closing sounds, the popup over the screen at z-order 20,
    // and the frame's home button scaled away (the popup's own takes over). Runs once.
    void handOverToPopup();

    const std::string& rootFile() const { return rootFile_; }
    int levelNumber() const { return levelNumber_; }
    engine::Node* rootNode() const { return root_.get(); }
    engine::Timeline* mainTimeline() const { return mainTimeline_; }
    engine::Sprite* homeButton() const { return homeButton_.get(); }
    CompletionPopup* popup() const { return popup_; }
    // Which steps are open now: for tests and the monkey, which check the chain from outside. The
    // first group of rows' flags unless the activity says otherwise.
    virtual const StepFlags& stepFlags() const;

    // What a child would do to take an open step: tap a node, drag one onto another, or rub one
    // over another. How tests and the monkey play a chain without knowing it.
    struct StepGesture {
        enum class Kind { Tap, Drag, Rub } kind = Kind::Tap;
        engine::Node* touch = nullptr; // tapped, or where the finger goes down
        engine::Node* onto = nullptr;  // dropped on, or rubbed over
    };
    // From the rows: the open steps' gestures, in row order.
    std::vector<StepGesture> openStepGestures() const;

    // The rows, for tests that check every activity the same way, and their nodes as resolved.
    std::span<const StepRow> stepRows() const { return rows_; }
    engine::Node* stepTarget(int row) const { return rowNodes_[row].target; }
    engine::Node* stepItem(int row) const { return rowNodes_[row].item.node(); }
    // What the finger comes down on to take the step: the target of a tap, else the item (or its
    // dish).
    engine::Node* stepGrab(int row) const;
    // What shows where the item rests, where that is not the item itself (its copy on a shelf).
    engine::Node* stepRest(int row) const { return rowNodes_[row].rest; }
    bool stepOpen(int row) const;
    // How many steps have been taken and items taken up since the screen was made: a touch that
    // should do nothing leaves both as they were.
    int stepsTaken() const { return stepsTaken_; }
    int pickUps() const { return pickUps_; }
    // A drag or rub step's item let go off its target eases home in this.
    static constexpr double kHomeSeconds = 0.5;

    engine::ParticleSystem* clickParticle() const { return click_.get(); }
    engine::ParticleSystem* trailParticle() const { return trail_.get(); }
    engine::ParticleSystem* explosionNew() const { return explosionNew_.get(); }
    // The step-completion burst at (390, 480).
    engine::ParticleSystem* explosion() const { return explosion_.get(); }
    engine::ParticleSystem* dressExplosion4() const { return dressExplosion4_.get(); }
    engine::ParticleSystem* dressExplosion3() const { return dressExplosion3_.get(); }
    engine::ParticleSystem* dressExplosion2() const { return dressExplosion2_.get(); }
    engine::ParticleSystem* successSparkle() const { return successSparkle_; }

protected:
    ActivityFrame(std::string rootFile, int levelNumber, Ending ending);

    // The activity's own nodes, timelines and rows, after the root node file is loaded and before
    // the root node is added to the screen.
    virtual void initActivity() {}

    // --- the steps ------------------------------------------------------------------------------
    // The parts of the screen that rows name nodes in (0 is usually the root node) and the
    // timelines beats play on, by the activity's own numbers.
    void useParts(std::vector<engine::Node*> parts) { parts_ = std::move(parts); }
    void useTimelines(std::vector<engine::Timeline*> timelines) { timelines_ = std::move(timelines); }
    // The hint hand: `child` of `parent` running `file`.
    void useIndicator(engine::Node* parent, const std::string& child, const std::string& file);
    // The steps, in chain order, with the flags they open and close; a second call adds a group of
    // rows after the first with flags of their own (numbered on from the first group's).
    void addSteps(const std::vector<StepRow>& rows, StepFlags& flags);
    // Runs beats on the screen: what comes before the first wait at once, the rest as it is due.
    void runBeats(std::span<const Do> beats);
    // A step opened with its hint.
    void offerStep(int row);
    // What only this activity does, where its beats say special(n).
    virtual void specialBeat(int /*which*/) {}
    // After the frame's own handling: an item taken up, moved (after it followed the finger) or
    // let go off its target; and every touch that ends.
    virtual void afterPickUp(int /*row*/) {}
    virtual void afterMove(int /*row*/) {}
    virtual void afterLetGo(int /*row*/) {}
    virtual void afterTouch() {}
    Indicator& indicator() { return indicator_; }
    // The row whose item the finger holds, or -1.
    int heldRow() const { return held_; }
    void easeItemHome(int row) { rowNodes_[static_cast<std::size_t>(row)].item.easeHome(kHomeSeconds); }
    engine::Timeline* timeline(int index) const { return timelines_[static_cast<std::size_t>(index)]; }
    // A node a row or a beat names, as it was resolved when the screen was made.
    engine::Node* nodeNamed(NodeName name) const;

    // "wait; [work]; wait; [work]" run on the screen, so that a home tap stops what is still due.
    void runSequence(const std::vector<engine::act::Step>& steps);
    // Any action run on the screen goes through here; how many have, so that an activity can tell
    // whether its own was the last.
    void runOnScreen(const engine::RefPtr<engine::Action>& action);
    unsigned long screenRuns() const { return screenRuns_; }
    // A step done: the completion sound and the step burst.
    void reward();
    // A dragged item let go: the screen's pending work (an earlier release's among it) and its
    // sounds stop, and the item eases home over `seconds`; `arrived` runs once it is there.
    void sendHome(DragItem& item, double seconds, std::function<void()> arrived);

private:
    bool homeButtonHit(engine::Vec2 point, engine::Vec2 worldPoint) const;
    void goHome();

    // What a row's nodes are once resolved, and where its item stands.
    struct RowNodes {
        DragItem item;
        engine::Node* target = nullptr;
        engine::Node* grab = nullptr;
        engine::Node* rest = nullptr;
        engine::Node* marker = nullptr;
        std::array<engine::Node*, 2> pointers{}; // each zone's, shown while held
        std::array<RubZone, 2> zones{};
        std::size_t zoneCount = 0;
        RubCounter strokes;
        engine::Node* hintPointer = nullptr;
    };
    struct Group {
        StepFlags* flags;
        int first; // the group's first row
    };
    // The rows' touch handling, with the touch in screen-layer coordinates. Touch down reaches it
    // only past the frame's gates and home button; the touch is claimed whatever the steps do.
    void stepsTouchBegan(engine::Vec2 point);
    void stepsTouchMoved(engine::Vec2 point);
    void stepsTouchEnded();
    void resolveSteps();
    engine::Node* resolve(NodeName name);
    StepFlags& flagsOf(int row, int& index) const;
    void openRow(int row);
    void closeRow(int row);
    // A touch point of the screen in the parent space of `node`: the one space hits are tested in.
    engine::Vec2 inParentOf(const engine::Node* node, engine::Vec2 point) const;
    bool hits(const engine::Node* node, engine::Vec2 point) const;
    bool lands(int row) const;
    void takeUp(int row);
    void take(int row);
    void rubbed(int row);
    void letItemGo(int row);
    void backHome(int row);
    void runOp(const Do& what);

    std::vector<engine::Node*> parts_;
    std::vector<engine::Timeline*> timelines_;
    Indicator indicator_;
    bool hasIndicator_ = false;
    std::vector<StepRow> rows_;
    std::vector<RowNodes> rowNodes_;
    std::vector<Group> groups_;
    std::vector<std::pair<NodeName, engine::Node*>> named_; // every node the beats name
    int held_ = -1;                                         // the row whose item is held
    unsigned long screenRuns_ = 0;
    int stepsTaken_ = 0;
    int pickUps_ = 0;

    const std::string rootFile_;
    const int levelNumber_;
    const Ending ending_;

    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    // Made at creation and added to the screen as the frame says; held until then.
    engine::RefPtr<engine::Node> root_;
    engine::RefPtr<engine::Sprite> homeButton_;
    engine::Timeline* mainTimeline_ = nullptr; // run by the root node
    engine::RefPtr<engine::ParticleSystem> click_;
    engine::RefPtr<engine::ParticleSystem> trail_;
    engine::RefPtr<engine::ParticleSystem> explosionNew_;
    engine::RefPtr<engine::ParticleSystem> explosion_;
    engine::RefPtr<engine::ParticleSystem> dressExplosion4_;
    engine::RefPtr<engine::ParticleSystem> dressExplosion3_;
    engine::RefPtr<engine::ParticleSystem> dressExplosion2_;
    engine::ParticleSystem* successSparkle_ = nullptr; // made anew on every entry; a child
    CompletionPopup* popup_ = nullptr;                 // a child once handed over
};
