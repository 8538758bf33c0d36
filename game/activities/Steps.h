#pragma once
// An activity's steps as rows, and the beats that run when a step is taken.
//
// A row says what the child does (tap the target; drag the item onto the target; rub the item
// over the target), which node is touched, where a dragged item rests, how the step points at
// itself (its hint), and its beats. The activity frame plays every row the same way: the touch
// handling and the gestures the tests and the monkey are given both come from the rows.
//
// Beats are a list read like the trace: what happens at once, then `wait(s)` and what happens
// s seconds later, and so on. Nodes are named by the part of the screen they lie in (a number the
// activity gives its parts, 0 being the root node file) and a child name or a path of child names;
// timelines and steps by the activity's own numbers.
//
//   {.gesture = Gesture::Tap, .target = {Main, "rect"}, .hint = {.timeline = Main, .loop = "indi0"},
//    .beats = {play(Main, "girlSitOnCumond"), sound(kSelection), wait(1.0), reward(), offer(Flush)}}

#include "engine/base/Geometry.h"
#include "game/activities/Praise.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

enum class Gesture : std::uint8_t { Tap, Drag, Rub };

// A node of the screen: a child of part `part` by name, or a descendant by a path of names
// ("mainBone/faceBone/glasses").
struct NodeName {
    std::uint8_t part = 0;
    const char* name = nullptr;
    explicit operator bool() const { return name != nullptr; }
};
// A name made at run time ("item" + number) kept for the program's life, as rows' names must be.
NodeName lastingName(std::uint8_t part, const std::string& name);

// One thing a beat does.
struct Do {
    enum class Op : std::uint8_t {
        Wait,       // what follows comes `seconds` later
        Anew,       // what follows is a sequence of its own from this moment (waits counted afresh)
        Sound,      // effect `text`, looped if `amount` is not 0
        StopSounds, // every effect
        Reward,     // the completion sound and the step burst
        Burst,      // the step burst alone
        Praise,     // a spoken word of praise of set `ref`, at random
        Play,       // timeline `ref`, animation `text`, once
        Loop,       // timeline `ref`, animation `text`, looped
        Pause,      // timeline `ref` holds still
        Show,       // `node`
        Hide,       // `node`
        Opacity,    // of `node`, to `amount`
        FadeTo,     // `node` to opacity `amount` over `seconds`
        RotateBy,   // `node` by `amount` degrees over `seconds`
        MoveTo,     // `node` to `to` over `seconds`
        Picture,    // the sprite `node` shows picture `text`
        Open,       // step `ref` opens, its hint left as it is
        Offer,      // step `ref` opens with its hint
        Indicate,   // the hint hand plays `text`
        Finish,     // the activity-complete popup
        Special,    // the activity's own beat number `ref`
    };
    Op op = Op::Wait;
    int ref = 0;
    NodeName node{};
    const char* text = nullptr;
    double seconds = 0;
    float amount = 0;
    engine::Vec2 to{};
};
using Beats = std::vector<Do>;
// Beats put after beats, as rows made from parts are.
inline void append(Beats& beats, std::initializer_list<Do> more)
{
    for (const Do& what : more)
        beats.push_back(what);
}
inline void append(Beats& beats, const Beats& more)
{
    for (const Do& what : more)
        beats.push_back(what);
}

// Short constructors, so that beats read like their trace.
namespace beat {
using Op = Do::Op;
inline Do wait(double seconds)
{
    return {.op = Op::Wait, .seconds = seconds};
}
// Waits then count from the frame this comes in, not from where the waits before it ended.
inline Do anew()
{
    return {.op = Op::Anew};
}
inline Do sound(const char* path)
{
    return {.op = Op::Sound, .text = path};
}
inline Do loopSound(const char* path)
{
    return {.op = Op::Sound, .text = path, .amount = 1};
}
inline Do stopSounds()
{
    return {.op = Op::StopSounds};
}
inline Do reward()
{
    return {.op = Op::Reward};
}
inline Do burst()
{
    return {.op = Op::Burst};
}
inline Do praise(PraiseSet set)
{
    return {.op = Op::Praise, .ref = static_cast<int>(set)};
}
inline Do play(int timeline, const char* animation)
{
    return {.op = Op::Play, .ref = timeline, .text = animation};
}
inline Do loop(int timeline, const char* animation)
{
    return {.op = Op::Loop, .ref = timeline, .text = animation};
}
inline Do pause(int timeline)
{
    return {.op = Op::Pause, .ref = timeline};
}
inline Do show(NodeName node)
{
    return {.op = Op::Show, .node = node};
}
inline Do hide(NodeName node)
{
    return {.op = Op::Hide, .node = node};
}
inline Do opacity(NodeName node, int value)
{
    return {.op = Op::Opacity, .node = node, .amount = float(value)};
}
inline Do fadeTo(NodeName node, double seconds, int value)
{
    return {.op = Op::FadeTo, .node = node, .seconds = seconds, .amount = float(value)};
}
inline Do rotateBy(NodeName node, double seconds, float degrees)
{
    return {.op = Op::RotateBy, .node = node, .seconds = seconds, .amount = degrees};
}
inline Do moveTo(NodeName node, double seconds, engine::Vec2 to)
{
    return {.op = Op::MoveTo, .node = node, .seconds = seconds, .to = to};
}
inline Do picture(NodeName node, const char* picture)
{
    return {.op = Op::Picture, .node = node, .text = picture};
}
template <class Step> Do open(Step step)
{
    return {.op = Op::Open, .ref = static_cast<int>(step)};
}
template <class Step> Do offer(Step step)
{
    return {.op = Op::Offer, .ref = static_cast<int>(step)};
}
inline Do indicate(const char* animation)
{
    return {.op = Op::Indicate, .text = animation};
}
inline Do finish()
{
    return {.op = Op::Finish};
}
template <class Special> Do special(Special which)
{
    return {.op = Op::Special, .ref = static_cast<int>(which)};
}
} // namespace beat

// How a step points at itself while it is open: a timeline's animation looped, the hint hand's
// animation, a pointer node shown; any of them. While its item is held the hint hand rests, a
// timeline that `pauses` holds still and the pointer hides; when the item is back home they come
// back (the timeline looped again only if it paused).
struct Hint {
    int timeline = -1;
    const char* loop = nullptr;
    bool pauses = false;
    const char* indicator = nullptr;
    NodeName pointer{};
};

// Where a rub step is rubbed: a zone, the picture whose opacity shows how far the rubbing has got
// there, and the pointer that goes once it is nearly done (none on a face).
struct RubArea {
    NodeName zone{};
    NodeName progress{};
    NodeName pointer{};
};
// A rub step (Rubbing.h): its areas, its rule, the rubbing sound on every `every`-th counted move.
struct Rub {
    std::array<RubArea, 2> areas{};
    NodeName alongside{}; // changes with the progress (foam on the body as on the face)
    int change = +1;      // opacity per counted move: +1 builds up, -1 wipes away
    int limit = 255;      // done past it
    // Two areas: each stops at this, its pointer going, and the step is done on the move after
    // which both have passed `limit`. One area (-1): done on the move after it has passed `limit`.
    int pointerLimit = -1;
    const char* sound = nullptr;
    int every = 0;
};

// One step.
struct StepRow {
    Gesture gesture = Gesture::Tap;
    NodeName target{};   // tapped, dropped on, rubbed over
    NodeName item{};     // drag, rub: what follows the finger
    NodeName grab{};     // what the finger must come down on, where that is not the item (its dish)
    NodeName rest{};     // the item's resting copy, hidden while the item is out (a shelf's soap)
    NodeName marker{};   // shown while the item is held (where it goes)
    engine::Vec2 home{}; // where the item rests in its parent's space, as its node file has it
    const char* pickUpSound = nullptr;
    const char* releaseSound = nullptr; // as a held item is let go off its target
    bool hop = false;                   // a dragged item hops as it lands
    // Let go off its target, the item eases home without stopping what the screen is doing (its
    // sounds and its pending beats), as one of many things at once may.
    bool quietRelease = false;
    const char* backSound = nullptr; // when the item is home and its hint comes back
    // Home again, the item goes back to its resting copy even if the step was finished meanwhile
    // (taken up again on its way and rubbed to the end).
    bool restsWhenDone = false;
    Hint hint{};
    Rub rub{};
    Beats beats{}; // when the step is taken: tapped, dropped, rubbed to the end
};
