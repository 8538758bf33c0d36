// The activity frame's steps: every row played the same way, from the touch that takes it to its
// beats, the item let go and eased home, and the hint that comes back; and what beats run on the
// screen, up to the hand-over to the popup.

#include "game/activities/ActivityFrame.h"

#include "game/activities/ActivityNodes.h"
#include "game/common/Sounds.h"
#include "game/screens/CompletionPopup.h"

#include <cassert>
#include <cstring>
#include <memory>

using namespace engine;

namespace {
constexpr int kPopupZ = 20; // the popup over the screen

// The address test is only a shortcut; strcmp catches the same text stored at two places. Both
// names have to be set, which resolve and nodeNamed check before they compare.
bool sameName(NodeName a, NodeName b)
{
    return a.part == b.part && (a.name == b.name || std::strcmp(a.name, b.name) == 0);
}
} // namespace

// Gives a name built at run time a text that lives as long as the program, since a NodeName holds
// only a pointer to its characters. Asking again for the same name returns the first copy, so the
// list grows only by new names.
NodeName lastingName(std::uint8_t part, const std::string& name)
{
    // Each string sits behind its own pointer: when the vector grows it moves the pointers, not
    // the strings, so every c_str() handed out earlier stays valid.
    static std::vector<std::unique_ptr<std::string>> names;
    for (const auto& known : names)
        if (*known == name)
            return {part, known->c_str()};
    names.push_back(std::make_unique<std::string>(name));
    return {part, names.back()->c_str()};
}

// --- the rows -------------------------------------------------------------------------------------

void ActivityFrame::useIndicator(Node* parent, const std::string& child, const std::string& file)
{
    indicator_.setUp(parent, child, file);
    hasIndicator_ = true;
}

// Appends a group of rows that share one StepFlags. Row numbers run on across groups: with four
// rows already in, the new group's first row is row 4 for the rest of the frame, while its own
// flags still call it 0. The flags are kept by address, so they must outlive the frame's use of
// them, and groups have to be added before resolveSteps sizes rowNodes_.
void ActivityFrame::addSteps(const std::vector<StepRow>& rows, StepFlags& flags)
{
    assert(flags.count() == static_cast<int>(rows.size()));
    groups_.push_back({&flags, static_cast<int>(rows_.size())});
    rows_.insert(rows_.end(), rows.begin(), rows.end());
}

// Finds a node once and remembers the result under its name, so rows and beats that use the same
// name share one node. An empty name gives nullptr, and a part number outside parts_ throws from
// at().
Node* ActivityFrame::resolve(NodeName name)
{
    if (!name)
        return nullptr;
    for (const auto& [known, node] : named_)
        if (sameName(known, name))
            return node;
    Node* part = parts_.at(name.part);
    // A path of names is a bone path under a rig (none missing in a sound file); a name alone is a
    // child, with a stand-in where a damaged file lacks it.
    Node* node = std::strchr(name.name, '/') ? descendant(part, name.name) : childOrStandIn(part, name.name);
    named_.emplace_back(name, node);
    return node;
}

// Looks only among the names already resolved and never searches the tree, so a beat finds its
// node only if resolveSteps has met that name before.
Node* ActivityFrame::nodeNamed(NodeName name) const
{
    if (!name)
        return nullptr;
    for (const auto& [known, node] : named_)
        if (sameName(known, name))
            return node;
    return nullptr;
}

// Turns the names in the rows into nodes, after all groups are added and before any touch. Run it
// once: resize keeps existing entries and zoneCount counts on, so a second run would append the
// same zones again.
void ActivityFrame::resolveSteps()
{
    rowNodes_.resize(rows_.size());
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const StepRow& row = rows_[r];
        RowNodes& nodes = rowNodes_[r];
        nodes.target = resolve(row.target);
        if (row.item)
            nodes.item = DragItem(resolve(row.item), row.home, row.pickUpSound);
        nodes.grab = resolve(row.grab);
        nodes.rest = resolve(row.rest);
        nodes.marker = resolve(row.marker);
        nodes.hintPointer = resolve(row.hint.pointer);
        if (row.gesture == Gesture::Rub) {
            const Rub& rub = row.rub;
            // Areas without a zone are skipped and the rest packed to the front, so pointers[i]
            // belongs to zones[i] for each i below zoneCount.
            for (const RubArea& area : rub.areas) {
                if (!area.zone)
                    continue;
                std::vector<Node*> alongside;
                if (rub.alongside)
                    alongside.push_back(resolve(rub.alongside));
                nodes.pointers[nodes.zoneCount] = resolve(area.pointer);
                nodes.zones[nodes.zoneCount++] =
                    RubZone(resolve(area.zone), resolve(area.progress),
                            {.change = rub.change, .limit = rub.limit}, std::move(alongside));
            }
            nodes.strokes = RubCounter(rub.sound, rub.every);
        }
        // The result is dropped on purpose: the call puts the node into named_, where runOp will
        // look for it.
        for (const Do& what : row.beats)
            resolve(what.node);
    }
}

// Searches from the last group back, so the first one starting at or before the row owns it. With
// groups starting at 0 and 4, row 5 gives the second group and index 1, and row 3 gives the first
// group and index 3.
StepFlags& ActivityFrame::flagsOf(int row, int& index) const
{
    for (auto group = groups_.rbegin(); group != groups_.rend(); ++group)
        if (row >= group->first) {
            index = row - group->first;
            return *group->flags;
        }
    // Reached only by a negative row while the first group starts at 0; with asserts off, the
    // first group's flags answer.
    assert(false && "a step before the first group");
    index = row;
    return *groups_.front().flags;
}

bool ActivityFrame::stepOpen(int row) const
{
    int index = 0;
    return flagsOf(row, index).isOpen(index);
}

void ActivityFrame::openRow(int row)
{
    int index = 0;
    flagsOf(row, index).open(index);
}

void ActivityFrame::closeRow(int row)
{
    int index = 0;
    flagsOf(row, index).close(index);
}

const StepFlags& ActivityFrame::stepFlags() const
{
    return *groups_.front().flags;
}

// The node a finger has to hit to begin the step. A tap is made on the target; a drag or rub on
// the grab area if the row names one, else on the item. Touch handling and openStepGestures both
// ask here, so they agree.
Node* ActivityFrame::stepGrab(int row) const
{
    const RowNodes& nodes = rowNodes_[row];
    if (rows_[row].gesture == Gesture::Tap)
        return nodes.target;
    return nodes.grab ? nodes.grab : nodes.item.node();
}

// Lists the gestures that would move the open steps on, without changing anything. A tap has no
// second node; a drag names its target, and a rub gives one entry for each zone not yet done.
std::vector<ActivityFrame::StepGesture> ActivityFrame::openStepGestures() const
{
    using Kind = StepGesture::Kind;
    std::vector<StepGesture> gestures;
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        if (!stepOpen(r))
            continue;
        const RowNodes& nodes = rowNodes_[r];
        switch (rows_[r].gesture) {
        case Gesture::Tap:
            gestures.push_back({Kind::Tap, nodes.target, nullptr});
            break;
        case Gesture::Drag:
            gestures.push_back({Kind::Drag, stepGrab(r), nodes.target});
            break;
        case Gesture::Rub: {
            // The zones still to rub; one whose progress is already past its limit still takes
            // the stroke that ends the step.
            const std::size_t before = gestures.size();
            for (std::size_t z = 0; z < nodes.zoneCount; ++z)
                if (!nodes.zones[z].done())
                    gestures.push_back({Kind::Rub, stepGrab(r), nodes.zones[z].zone()});
            if (gestures.size() == before && nodes.zoneCount > 0)
                gestures.push_back({Kind::Rub, stepGrab(r), nodes.zones[0].zone()});
            break;
        }
        }
    }
    return gestures;
}

// --- touches --------------------------------------------------------------------------------------

Vec2 ActivityFrame::inParentOf(const Node* node, Vec2 point) const
{
    const Node* parent = node ? node->getParent() : nullptr;
    // A child of the screen already uses the screen's own space; for a deeper node the point goes
    // out to world space and down into the parent's.
    if (!parent || parent == this)
        return point;
    return parent->convertToNodeSpace(convertToWorldSpace(point));
}

bool ActivityFrame::hits(const Node* node, Vec2 point) const
{
    return touches(node, inParentOf(node, point));
}

void ActivityFrame::stepsTouchBegan(Vec2 point)
{
    // One step a touch: the first open row whose target (or item) is under the finger.
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        // Row order settles the matter where two open steps overlap on the screen: the lower row
        // wins.
        if (!stepOpen(r) || !hits(stepGrab(r), point))
            continue;
        if (rows_[r].gesture == Gesture::Tap) {
            take(r);
        } else {
            // An item already in the hand is passed over, and the search goes on to later rows
            // instead of ending the touch.
            if (rowNodes_[r].item.held())
                continue;
            takeUp(r);
        }
        return;
    }
}

// Moves the held item, then lets afterMove see it in its new place before the rub or landing test.
// A rub can end only through its zones, a drag only by its box meeting the target.
void ActivityFrame::stepsTouchMoved(Vec2 point)
{
    if (held_ < 0)
        return;
    const int row = held_;
    DragItem& item = rowNodes_[row].item;
    item.follow(item.followPoint(this, point));
    afterMove(row);
    if (rows_[row].gesture == Gesture::Rub) {
        rubbed(row);
        return;
    }
    if (!lands(row))
        return;
    // Landed: the step is taken with the item where it is.
    held_ = -1;
    // held_ is already -1, so lifting the finger later finds nothing to send home. The row is
    // closed before its beats run, so a beat that opens this same row again is not undone.
    closeRow(row);
    item.drop();
    setShown(rowNodes_[row].marker, false);
    if (rows_[row].hop)
        item.hop();
    ++stepsTaken_;
    runBeats(rows_[row].beats);
}

// Clears held_ before the item is let go, so afterLetGo already finds nothing held. afterTouch
// runs at the end of every touch, with or without an item.
void ActivityFrame::stepsTouchEnded()
{
    if (held_ >= 0) {
        const int row = held_;
        held_ = -1;
        letItemGo(row);
    }
    afterTouch();
}

bool ActivityFrame::lands(int row) const
{
    // The item's box against the target's, in the target's parent space: an item inside a dish
    // (or a machine) has its box carried out of it.
    const RowNodes& nodes = rowNodes_[row];
    const Node* item = nodes.item.node();
    const Node* target = nodes.target;
    if (!item || !target)
        return false;
    if (item->getParent() == target->getParent())
        return overlaps(item, target);
    return overlaps(getChildRect(item->getParent(), const_cast<Node*>(item)), target);
}

// The row closes first, so another tap while its beats are waiting finds it shut, unless a beat
// opens it again.
void ActivityFrame::take(int row)
{
    closeRow(row);
    if (hasIndicator_)
        indicator_.freeze();
    ++stepsTaken_;
    runBeats(rows_[row].beats);
}

// Puts the item in the hand and silences everything that pointed at it. The row stays open: only
// landing or a finished rub closes it, so an item let go too early can be taken up again.
void ActivityFrame::takeUp(int row)
{
    const StepRow& step = rows_[row];
    RowNodes& nodes = rowNodes_[row];
    held_ = row;
    ++pickUps_;
    setShown(nodes.marker, true);
    for (Node* pointer : nodes.pointers)
        setShown(pointer, true);
    // Where the row has a rest node, that node stands in for the item at home; the two change
    // places here and change back in backHome.
    setShown(nodes.rest, false);
    if (nodes.rest)
        setShown(nodes.item.node(), true);
    nodes.item.takeUp(*this);
    if (hasIndicator_)
        indicator_.freeze(); // nothing points while the child holds it
    if (step.hint.pauses)
        timeline(step.hint.timeline)->pause();
    if (nodes.hintPointer)
        nodes.hintPointer->setOpacity(0);
    afterPickUp(row);
}

void ActivityFrame::rubbed(int row)
{
    RowNodes& nodes = rowNodes_[row];
    const Rub& rub = rows_[row].rub;
    const std::span<const RubZone> zones(nodes.zones.data(), nodes.zoneCount);
    // A limit of 0 or more rubs all zones, each with its pointer; a negative one, such as -1, uses
    // only zones[0], so a rub row needs at least one zone.
    const RubMove move = rub.pointerLimit >= 0 ? rubEach(zones, nodes.pointers, rub.pointerLimit,
                                                         nodes.strokes, nodes.item.node(), *this)
                                               : rubOnce(zones[0], nodes.strokes, nodes.item.node(), *this);
    if (move != RubMove::Done)
        return;
    // Rubbed to the end: the item goes home by itself and the step is taken.
    held_ = -1;
    nodes.strokes.reset();
    closeRow(row);
    setShown(nodes.marker, false);
    for (Node* pointer : nodes.pointers)
        setShown(pointer, false);
    // Eased directly and not through sendHome, so the screen's actions and sounds go on and
    // backHome is not called; showing the rest node again is left to the beats.
    nodes.item.easeHome(kHomeSeconds);
    ++stepsTaken_;
    runBeats(rows_[row].beats);
}

// A quiet release only eases the item home. Any other goes through sendHome, which also stops the
// screen's actions and sounds and calls backHome on arrival, bringing back the rest node and the
// hint.
void ActivityFrame::letItemGo(int row)
{
    const StepRow& step = rows_[row];
    RowNodes& nodes = rowNodes_[row];
    nodes.strokes.reset();
    if (step.quietRelease)
        nodes.item.easeHome(kHomeSeconds);
    else
        sendHome(nodes.item, kHomeSeconds, [this, row] { backHome(row); });
    // Has to follow sendHome, whose stopAllEffect would cut this sound off.
    if (step.releaseSound)
        playEffect(step.releaseSound);
    setShown(nodes.marker, false);
    for (Node* pointer : nodes.pointers)
        setShown(pointer, false);
    afterLetGo(row);
}

void ActivityFrame::backHome(int row)
{
    // The step is still the current one: it points at itself again, unless the child has taken
    // the item up again (or finished with it) meanwhile.
    const StepRow& step = rows_[row];
    RowNodes& nodes = rowNodes_[row];
    const bool open = stepOpen(row);
    // restsWhenDone lets a step that has closed meanwhile still swap its item for the rest node;
    // the sound and hints below are for open steps only.
    if (nodes.item.held() || (!open && !step.restsWhenDone))
        return;
    if (nodes.rest) {
        setShown(nodes.item.node(), false);
        setShown(nodes.rest, true);
    }
    if (!open)
        return;
    if (step.backSound)
        playEffect(step.backSound);
    if (nodes.hintPointer)
        nodes.hintPointer->setOpacity(255);
    if (step.hint.pauses)
        timeline(step.hint.timeline)->play(step.hint.loop, true);
    if (step.hint.indicator)
        indicator_.hint(step.hint.indicator);
}

// Shows the row's hints and opens it. Unlike Op::Open, which only makes the row playable, this
// also tells the child where to go.
void ActivityFrame::offerStep(int row)
{
    const Hint& hint = rows_[row].hint;
    if (Node* pointer = rowNodes_[row].hintPointer)
        pointer->setOpacity(255);
    if (hint.loop)
        timeline(hint.timeline)->play(hint.loop, true);
    if (hint.indicator)
        indicator_.hint(hint.indicator);
    openRow(row);
}

// --- beats ----------------------------------------------------------------------------------------

void ActivityFrame::runBeats(std::span<const Do> beats)
{
    // Beats before the first Wait run at once; each Wait then starts a timed segment, and all
    // segments form one sequence. For Show, Wait 1, Sound, Wait 2, Hide, Anew, Play: Show runs
    // now, Sound after 1 second, Hide 2 seconds later, and then Play through a fresh runBeats.
    const auto boundary = [](const Do& what) { return what.op == Do::Op::Wait || what.op == Do::Op::Anew; };
    std::size_t at = 0;
    while (at < beats.size() && !boundary(beats[at]))
        runOp(beats[at++]);
    // Anew ahead of any Wait: nothing is pending, so the rest is run straight away.
    if (at < beats.size() && beats[at].op == Do::Op::Anew) {
        runBeats(beats.subspan(at + 1));
        return;
    }
    std::vector<act::Step> later;
    while (at < beats.size()) {
        // beats[at] is a Wait here: both scans stop only at a boundary, and an Anew has already
        // left the loop.
        const double wait = beats[at++].seconds;
        const std::size_t from = at;
        while (at < beats.size() && !boundary(beats[at]))
            ++at;
        const bool anew = at < beats.size() && beats[at].op == Do::Op::Anew;
        // Stays empty when one Wait directly follows another, or ends the list; the step then
        // carries only its seconds. The spans caught below own nothing, so the beats must stay in
        // place until the sequence has run.
        std::function<void()> work;
        if (anew)
            work = [this, segment = beats.subspan(from, at - from), rest = beats.subspan(at + 1)] {
                for (const Do& what : segment)
                    runOp(what);
                runBeats(rest);
            };
        else if (at > from)
            work = [this, segment = beats.subspan(from, at - from)] {
                for (const Do& what : segment)
                    runOp(what);
            };
        later.push_back({wait, std::move(work)});
        // What follows Anew belongs to the nested runBeats, so this sequence ends here.
        if (anew)
            break;
    }
    if (!later.empty())
        runSequence(later);
}

void ActivityFrame::runOp(const Do& what)
{
    using Op = Do::Op;
    // Null for beats that name no node, hence the checks in the cases that call into it directly.
    Node* node = nodeNamed(what.node);
    switch (what.op) {
    case Op::Wait:
    case Op::Anew:
        break;
    case Op::Sound:
        playEffect(what.text, what.amount != 0);
        break;
    case Op::StopSounds:
        stopAllEffect();
        break;
    case Op::Reward:
        reward();
        break;
    case Op::Burst:
        explosion_->resetSystem();
        break;
    case Op::Praise:
        playEffect(praiseVoice(static_cast<PraiseSet>(what.ref)));
        break;
    case Op::Play:
        timeline(what.ref)->play(what.text, false);
        break;
    case Op::Loop:
        timeline(what.ref)->play(what.text, true);
        break;
    case Op::Pause:
        timeline(what.ref)->pause();
        break;
    case Op::Show:
        setShown(node, true);
        break;
    case Op::Hide:
        setShown(node, false);
        break;
    case Op::Opacity:
        if (node)
            node->setOpacity(static_cast<int>(what.amount));
        break;
    case Op::FadeTo:
        if (node)
            node->runAction(act::fadeTo(what.seconds, static_cast<int>(what.amount)));
        break;
    case Op::RotateBy:
        if (node)
            node->runAction(act::rotateBy(what.seconds, what.amount));
        break;
    case Op::MoveTo:
        if (node)
            node->runAction(act::moveTo(what.seconds, what.to));
        break;
    case Op::Picture:
        // The cast also yields null for a missing node, so anything but a sprite is left as it is.
        if (auto* sprite = dynamic_cast<Sprite*>(node))
            sprite->setPicture(what.text);
        break;
    case Op::Open:
        openRow(what.ref);
        break;
    case Op::Offer:
        offerStep(what.ref);
        break;
    case Op::Indicate:
        indicator_.hint(what.text);
        break;
    case Op::Finish:
        handOverToPopup();
        break;
    case Op::Special:
        specialBeat(what.ref);
        break;
    }
}

// --- what beats run on the screen ---------------------------------------------------------------

void ActivityFrame::handOverToPopup()
{
    if (popup_)
        return; // one popup per visit; a second would stack its buttons on the first
    playEffect(sounds::whenFinalized);
    playEffect(sounds::congratulation);
    playEffect(sounds::finale);
    auto popup = CompletionPopup::create(nullptr, this, levelNumber_);
    // popup_ is still null in this case, so a later call can try again; the sounds have played by
    // then.
    if (!popup)
        return;
    popup_ = popup.get();
    addChild(popup_, kPopupZ);
    if (ending_ == Ending::GameEnd)
        popup_->showGameEnd();
    else
        popup_->showLevelEnd();
    homeButton_->setScale(0);
}

void ActivityFrame::runSequence(const std::vector<act::Step>& steps)
{
    runOnScreen(act::chain(steps));
}

// Runs the action on the screen node itself, where the stopAllActions in sendHome ends it. Waiting
// beats are therefore dropped when an item is sent home.
void ActivityFrame::runOnScreen(const RefPtr<Action>& action)
{
    ++screenRuns_;
    runAction(action);
}

void ActivityFrame::reward()
{
    playEffect(sounds::completion);
    explosion_->resetSystem();
}

// The stops have to come first, or they would end the arrival sequence started below. The easing
// runs on the item and the wait on the screen, for the same seconds; taking the item up again ends
// only the easing, so `arrived` still fires and has to check for itself.
void ActivityFrame::sendHome(DragItem& item, double seconds, std::function<void()> arrived)
{
    stopAllActions();
    stopAllEffect();
    item.easeHome(seconds);
    runSequence({{seconds, std::move(arrived)}});
}
