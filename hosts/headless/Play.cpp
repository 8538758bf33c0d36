/*
 * Turns one parsed command into calls on the driver, the host bridge or the runtime. A target is
 * first resolved to a point or a box, and the driver acts only when that gave an empty error text,
 * so a path that matches nothing sends no touch. Paths are looked up when the command plays, not
 * when the script is parsed, so a script can name nodes that appear later.
 */
#include "hosts/headless/Play.h"

#include "game/app/Runtime.h"
#include "game/bridge/HostBridge.h"
#include "hosts/headless/Driver.h"

namespace headless {
namespace {

// The node a target's path names; the error text when none does.
std::string nodeOf(const Target& target, engine::Node*& out)
{
    out = Driver::find(target.path);
    return out ? std::string() : "no node matches \"" + target.path + "\"";
}

// The design point a target names: its node's centre, or the point it gives.
std::string pointOf(const Target& target, engine::Vec2& out)
{
    if (target.path.empty()) {
        out = {target.x, target.y};
        return {};
    }
    engine::Node* node = nullptr;
    if (std::string error = nodeOf(target, node); !error.empty())
        return error;
    out = Driver::centreOf(node);
    return {};
}

// The design box a rub goes over: its node's box on the screen, or 40 points around the point.
std::string boxOf(const Target& target, engine::Rect& out)
{
    if (target.path.empty()) {
        // The point is the middle of the box: 100 200 gives a box that starts at 80 180.
        out = {target.x - 20, target.y - 20, 40, 40};
        return {};
    }
    engine::Node* node = nullptr;
    if (std::string error = nodeOf(target, node); !error.empty())
        return error;
    out = Driver::worldBox(node);
    return {};
}

} // namespace

std::string playCommand(const Command& c, const ShotTaker& shot)
{
    engine::Vec2 a, b;
    std::string error;
    switch (c.verb) {
    case Command::Verb::Wait:
        Driver::wait(c.seconds);
        break;
    case Command::Verb::Tap:
        if ((error = pointOf(c.first, a)).empty())
            Driver::tap(a);
        break;
    case Command::Verb::Down:
        if ((error = pointOf(c.first, a)).empty())
            Driver::down(a, c.finger);
        break;
    case Command::Verb::Move:
        if ((error = pointOf(c.first, a)).empty())
            Driver::move(a, c.finger);
        break;
    case Command::Verb::Up:
        if ((error = pointOf(c.first, a)).empty())
            Driver::up(a, c.finger);
        break;
    case Command::Verb::Cancel:
        Driver::cancel();
        break;
    case Command::Verb::Drag:
        // The second target is looked up only when the first resolved, so the text returned is
        // about the first one that failed.
        if ((error = pointOf(c.first, a)).empty() && (error = pointOf(c.second, b)).empty())
            Driver::drag(a, b, c.count);
        break;
    case Command::Verb::Rub: {
        engine::Rect box;
        if ((error = pointOf(c.first, a)).empty() && (error = boxOf(c.second, box)).empty())
            Driver::rub(a, box, c.count);
        break;
    }
    case Command::Verb::Key:
        // The parser lets only "back" and "backspace" through, so the other case needs no check
        // here.
        Driver::key(c.text == "back" ? dayloop::HostKey::Back : dayloop::HostKey::Backspace);
        break;
    case Command::Verb::Host:
        bridge::receiveFromHost(c.text);
        break;
    case Command::Verb::Shot:
        // The shot taker must be callable when a script holds a shot: an empty std::function
        // throws here.
        error = shot(c.text);
        break;
    case Command::Verb::Background:
        dayloop::Runtime::enterBackground();
        break;
    case Command::Verb::Foreground:
        dayloop::Runtime::enterForeground();
        break;
    }
    return error;
}

} // namespace headless
