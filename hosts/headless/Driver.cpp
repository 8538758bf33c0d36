/*
 * Finds nodes in the running scene and feeds the game frames and touches. Points arrive in design
 * coordinates; each touch verb converts its point to window pixels, shows it to the touch hook and
 * then gives the game the same values. tap, drag and rub are built from down, move and up, and
 * wait from frame. The hooks and last_ are static, so all callers share them.
 */
#include "hosts/headless/Driver.h"

#include "engine/director/Director.h"
#include "engine/view/View.h"

#include <cmath>
#include <deque>
#include <sstream>

using namespace engine;

namespace headless {

// Finger 0's latest point, in design coordinates. cancel() and rub() read it; other fingers leave
// it alone.
Vec2 Driver::last_;

namespace {
std::function<void()>& frameHook()
{
    // Built on first use, so a hook can be set even during static initialisation.
    static std::function<void()> hook;
    return hook;
}
} // namespace

void Driver::setFrameHook(std::function<void()> hook) { frameHook() = std::move(hook); }

namespace {
Driver::TouchHook& touchHook()
{
    static Driver::TouchHook hook;
    return hook;
}

void seen(Driver::Touch phase, int finger, Vec2 window)
{
    if (touchHook())
        touchHook()(phase, finger, window);
}
} // namespace

void Driver::setTouchHook(TouchHook hook)
{
    touchHook() = std::move(hook);
}

namespace {
// Tests names as children of the node taken from the queue, so the root's own name is never
// matched.
Node* breadthFirst(Node* root, const std::string& name)
{
    std::deque<Node*> queue{root};
    while (!queue.empty()) {
        Node* node = queue.front();
        queue.pop_front();
        for (const auto& child : node->getChildren()) {
            if (child->getName() == name)
                return child.get();
        }
        for (const auto& child : node->getChildren())
            queue.push_back(child.get());
    }
    return nullptr;
}

Vec2 toWindow(Vec2 design) { return View::instance().toWindow(design); }
} // namespace

Node* Driver::find(const std::string& path)
{
    Node* scene = Director::instance().getRunningScene();
    if (!scene || path.empty())
        return nullptr;
    std::stringstream parts(path);
    std::string name;
    std::getline(parts, name, '/');
    Node* node = breadthFirst(scene, name);
    // For "panel/ok" the search above finds "panel" and this loop asks it for "ok". A missing step
    // ends the loop with null.
    while (node && std::getline(parts, name, '/'))
        node = node->findChild(name);
    return node;
}

Rect Driver::worldBox(const Node* node)
{
    const Size size = node->getContentSize();
    return node->getNodeToWorldTransform().applyToRect({0, 0, size.width, size.height});
}

Vec2 Driver::centreOf(const Node* node)
{
    const Rect box = worldBox(node);
    return {box.midX(), box.midY()};
}

// Rounds to the nearest frame: at an interval of 1/60 s, 0.02 s is 1.2 frames and plays 1, while
// 0.005 s plays none.
long Driver::framesIn(double seconds) { return std::lround(seconds / dayloop::Runtime::animationInterval()); }

bool Driver::frame()
{
    // Tested before the step, so the frame in which the game ends still runs the hook and returns
    // true; the next one returns false.
    if (dayloop::Runtime::exitStatus())
        return false;
    dayloop::Runtime::step(dayloop::Runtime::animationInterval());
    if (frameHook())
        frameHook()();
    return true;
}

void Driver::wait(double seconds)
{
    for (long i = framesIn(seconds); i > 0 && frame(); --i) {
    }
}

void Driver::down(Vec2 p, int finger)
{
    if (finger == 0)
        last_ = p;
    const Vec2 w = toWindow(p);
    seen(Touch::Down, finger, w);
    dayloop::Runtime::touchBegin(finger, w.x, w.y);
}

void Driver::move(Vec2 p, int finger)
{
    if (finger == 0)
        last_ = p;
    const Vec2 w = toWindow(p);
    seen(Touch::Move, finger, w);
    dayloop::Runtime::touchMove(finger, w.x, w.y);
}

void Driver::up(Vec2 p, int finger)
{
    if (finger == 0)
        last_ = p;
    const Vec2 w = toWindow(p);
    seen(Touch::Up, finger, w);
    dayloop::Runtime::touchEnd(finger, w.x, w.y);
}

void Driver::cancel()
{
    const Vec2 w = toWindow(last_);
    seen(Touch::Cancel, 0, w);
    dayloop::Runtime::touchCancel(w.x, w.y);
}

void Driver::tap(Vec2 p)
{
    down(p);
    up(p);
}

void Driver::drag(Vec2 from, Vec2 to, int moves)
{
    down(from);
    for (int i = 1; i <= moves; ++i) {
        // Runs from 1/moves to 1, so the last move is already at the end point before the finger
        // lifts. With moves at 0 only down and up are sent.
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        move(from + (to - from) * t);
    }
    up(to);
}

void Driver::rub(Vec2 from, const Rect& box, int moves)
{
    down(from);
    move({box.midX(), box.midY()});
    // Back and forth across the middle half of the box, like a hand scrubbing.
    for (int i = 0; i < moves; ++i) {
        const float x = box.minX() + box.size.width * ((i % 2) ? 0.75f : 0.25f);
        // x changes side on every move and y on every second one: the heights go 0.35, 0.35, 0.65,
        // 0.65 and repeat.
        const float y = box.minY() + box.size.height * (0.35f + 0.3f * static_cast<float>((i / 2) % 2));
        move({x, y});
    }
    // Lifts where the last move left the finger, or at the box's centre when moves is 0.
    up(last_);
}

void Driver::key(dayloop::HostKey k) { dayloop::Runtime::key(k); }

double Driver::now() { return Director::instance().time(); }

} // namespace headless
