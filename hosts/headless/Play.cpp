#include "hosts/headless/Play.h"

#include "game/app/Runtime.h"
#include "game/bridge/HostBridge.h"
#include "hosts/headless/Driver.h"

namespace headless {
namespace {

// The design point a target names: its node's centre, or the point it gives.
std::string pointOf(const Target& target, engine::Vec2& out)
{
    if (target.path.empty()) {
        out = {target.x, target.y};
        return {};
    }
    engine::Node* node = Driver::find(target.path);
    if (!node)
        return "no node matches \"" + target.path + "\"";
    out = Driver::centreOf(node);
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
        if ((error = pointOf(c.first, a)).empty() && (error = pointOf(c.second, b)).empty())
            Driver::drag(a, b, c.count);
        break;
    case Command::Verb::Rub: {
        if (!(error = pointOf(c.first, a)).empty())
            break;
        engine::Rect box{c.second.x - 20, c.second.y - 20, 40, 40};
        if (!c.second.path.empty()) {
            engine::Node* node = Driver::find(c.second.path);
            if (!node)
                return "no node matches \"" + c.second.path + "\"";
            box = Driver::worldBox(node);
        }
        Driver::rub(a, box, c.count);
        break;
    }
    case Command::Verb::Key:
        Driver::key(c.text == "back" ? dayloop::HostKey::Back : dayloop::HostKey::Backspace);
        break;
    case Command::Verb::Host:
        bridge::receiveFromHost(c.text);
        break;
    case Command::Verb::Shot:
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
