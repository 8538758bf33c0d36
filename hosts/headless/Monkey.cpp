#include "hosts/headless/Monkey.h"

#include "engine/actions/ActionManager.h"
#include "engine/director/Director.h"
#include "engine/events/Events.h"
#include "engine/files/TextureCache.h"
#include "engine/storage/SettingsStore.h"
#include "game/activities/ActivityFrame.h"
#include "game/screens/ParentGate.h"
#include "game/settings/SettingsKeys.h"
#include "hosts/headless/Driver.h"

#include <jansson.h>

#include <algorithm>
#include <sstream>

using namespace engine;

namespace headless {
namespace {

// How often the settings file is read back, in events.
constexpr long kSettingsEvery = 500;
// A screen may hold this many more of each count on a later visit (timers and particles that
// happen to be mid-way); a leak grows past it within a few visits.
constexpr double kGrowthFactor = 1.1;
constexpr std::size_t kGrowthSlack = 16;
// How often a visit of an activity is played through to its popup, the open step's gesture
// nearly every time, rather than played at random (where a stray tap on the home button or the
// back key ends most visits long before the popup).
constexpr double kPlayThroughChance = 0.5;
constexpr double kMischiefChance = 0.05;
// The activities, by the level their popup shows.
constexpr int kActivities = 7;
// How often the one at the parent gate is a grown-up who reads the question and types its
// answer, so that the parents' panel and the links behind it are played too (a child's random
// presses pass it about once in 30,000 openings).
constexpr double kGrownUpChance = 0.3;

// The events the checks look at.
constexpr std::string_view kWatchedEvents[] = {"entered ",        "popup ",      "gate ask ",    "gate answer ",
                                                "parents open",    "parents closed ", "store-link ", "privacy-link "};

Command command(Command::Verb verb)
{
    Command c;
    c.verb = verb;
    return c;
}

Command at(Command::Verb verb, Vec2 p, int finger = 0)
{
    Command c = command(verb);
    c.first.x = p.x;
    c.first.y = p.y;
    c.finger = finger;
    return c;
}

Command fromTo(Command::Verb verb, Vec2 from, Vec2 to, int count)
{
    Command c = at(verb, from);
    c.second.x = to.x;
    c.second.y = to.y;
    c.count = count;
    return c;
}

Command waitFor(double seconds)
{
    Command c = command(Command::Verb::Wait);
    c.seconds = seconds;
    return c;
}

// Looks at the first child of the running scene and no further, so an activity placed behind
// another child is not found. Null means no scene, an empty one, or a first child of another type.
ActivityFrame* runningActivity()
{
    Scene* scene = Director::instance().getRunningScene();
    if (!scene || scene->getChildren().empty())
        return nullptr;
    return dynamic_cast<ActivityFrame*>(scene->getChildren().front().get());
}

bool shown(const Node* node)
{
    for (; node; node = node->getParent())
        if (!node->isVisible() || node->getOpacity() == 0)
            return false;
    return true;
}

// What a child can see to touch: shown nodes with an area on the screen.
void collectTouchable(Node* node, std::vector<Node*>& out)
{
    // A hidden node cuts off its whole subtree here. A node of opacity 0 does not, but shown()
    // then turns down each of its descendants.
    if (!node->isVisible())
        return;
    const Rect box = Driver::worldBox(node);
    const Rect screen{0, 0, 640, 960};
    // A box that overlaps the screen may still have its centre outside it, which is why
    // anyGesture() clamps the point it takes from here.
    if (box.size.width >= 4 && box.size.height >= 4 && box.intersectsRect(screen) && node->getName() != "yes" &&
        shown(node))
        out.push_back(node);
    for (const auto& child : node->getChildren())
        collectTouchable(child.get(), out);
}

// The exit dialog's "yes" ends the process: the monkey plays on, so it never touches there.
bool onExitButton(Vec2 p)
{
    std::vector<Node*> all;
    Scene* scene = Director::instance().getRunningScene();
    if (!scene)
        return false;
    // Walks the whole tree, hidden nodes included, so a "yes" that is not visible blocks the point
    // too.
    std::vector<Node*> stack{scene};
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        if (node->getName() == "yes" && Driver::worldBox(node).containsPoint(p))
            return true;
        for (const auto& child : node->getChildren())
            stack.push_back(child.get());
    }
    return false;
}

Vec2 clampToScreen(Vec2 p)
{
    return {std::clamp(p.x, 1.0f, 639.0f), std::clamp(p.y, 1.0f, 959.0f)};
}

// Host messages a host may send, the odd ones among them: a height the game refuses (with its
// one line), an unknown method (broken text is the fuzzer's).
const char* const kHostTexts[] = {
    R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"50"}})",
    R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"-3"}})",
    R"({"calling_method_name":"hideAd"})",
    R"({"calling_method_name":"noSuchMethod","calling_method_params":[1,2]})",
};

} // namespace

Monkey::Counts Monkey::countsNow()
{
    Director& director = Director::instance();
    return {Node::liveCount(), director.eventDispatcher().listenerCount(),
            director.actionManager().numberOfRunningActions(), TextureCache::instance().count()};
}

std::vector<Command> Monkey::nextEvent()
{
    ++events_;
    std::vector<Command> out;
    ActivityFrame* activity = runningActivity();
    if (newVisit_) {
        newVisit_ = false;
        playingThrough_ = activity && chance(kPlayThroughChance);
    }
    if (playingThrough_ && (!activity || popupsThisVisit_ > 0))
        playingThrough_ = false; // done: the popup's buttons are random play's
    if (newGate_) {
        newGate_ = false;
        grownUp_ = chance(kGrownUpChance);
    }
    if (grownUp_ && typeTheAnswer(out)) {
        grownUp_ = false; // one answer an opening
    } else if (playingThrough_ && playThrough(out)) {
        // the gesture or pause is given
    } else if (activity && !activity->openStepGestures().empty() && chance(0.6)) {
        stepGesture(out);
    } else {
        anyGesture(out);
    }
    // Mostly quick, now and then long enough for a step's sequence to play out.
    out.push_back(waitFor(chance(0.1) ? between(1.0f, 4.0f) : between(0.0f, 0.3f)));
    // Gestures whose finger would go down on "yes" are dropped (drags and rubs go down too).
    std::erase_if(out, [](const Command& c) {
        const bool goesDown = c.verb == Command::Verb::Tap || c.verb == Command::Verb::Down ||
                              c.verb == Command::Verb::Drag || c.verb == Command::Verb::Rub;
        return goesDown && onExitButton({c.first.x, c.first.y});
    });
    return out;
}

bool Monkey::typeTheAnswer(std::vector<Command>& out)
{
    const ParentGate* gate = ParentGate::up();
    if (!gate || !gate->isVisible())
        return false;
    std::vector<std::string> keys;
    for (const char digit : std::to_string(gate->question().answer()))
        keys.push_back(std::string("key") + digit);
    keys.emplace_back("keyTick");
    for (const std::string& key : keys) {
        const Node* node = Driver::find(key);
        if (!node)
            return false;
        out.push_back(at(Command::Verb::Tap, Driver::centreOf(node)));
        out.push_back(waitFor(0.4)); // a grown-up's pace
    }
    return true;
}

bool Monkey::playThrough(std::vector<Command>& out)
{
    if (chance(kMischiefChance))
        return false;
    if (runningActivity()->openStepGestures().empty()) {
        out.push_back(waitFor(between(0.3f, 1.5f))); // the step's beats play out
        return true;
    }
    stepGesture(out);
    return true;
}

void Monkey::stepGesture(std::vector<Command>& out)
{
    using Kind = ActivityFrame::StepGesture::Kind;
    const auto gestures = runningActivity()->openStepGestures();
    const auto& g = gestures[std::size_t(below(int(gestures.size())))];
    if (!g.touch)
        return;
    const Vec2 from = Driver::centreOf(g.touch);
    // A gesture without a second node has nowhere to go, so it is played as a tap whatever its
    // kind.
    if (g.kind == Kind::Tap || !g.onto) {
        out.push_back(at(Command::Verb::Tap, from));
        return;
    }
    const Vec2 to = Driver::centreOf(g.onto);
    if (g.kind == Kind::Drag)
        out.push_back(fromTo(Command::Verb::Drag, from, to, 4 + below(12)));
    else
        out.push_back(fromTo(Command::Verb::Rub, from, to, 20 + below(120)));
}

void Monkey::anyGesture(std::vector<Command>& out)
{
    std::vector<Node*> touchable;
    if (Scene* scene = Director::instance().getRunningScene())
        collectTouchable(scene, touchable);
    // Braces work out their parts left to right, so x is drawn before y on every compiler; the
    // arguments of a plain call have no such order.
    auto somewhere = [&] { return Vec2{between(1, 639), between(1, 959)}; };
    auto onSomething = [&] {
        if (touchable.empty())
            return somewhere();
        const Rect box = Driver::worldBox(touchable[std::size_t(below(int(touchable.size())))]);
        return clampToScreen({box.midX(), box.midY()});
    };
    // One roll of 0 to 99 picks the gesture, and each limit is the running total of the shares:
    // below 30 is 30 percent, 30 to 44 is 15 percent. Moving one limit shifts share between the
    // two gestures beside it.
    const int pick = below(100);
    if (pick < 30) {
        out.push_back(at(Command::Verb::Tap, onSomething()));
    } else if (pick < 45) {
        out.push_back(at(Command::Verb::Tap, somewhere()));
    } else if (pick < 58) {
        // One draw a statement: the order in which a call's arguments are worked out differs
        // between compilers and processors (right to left on x86-64, left to right on arm64).
        const Vec2 from = onSomething();
        const Vec2 to = chance(0.5) ? onSomething() : somewhere();
        out.push_back(fromTo(Command::Verb::Drag, from, to, 1 + below(16)));
    } else if (pick < 66) {
        const Vec2 from = onSomething();
        const Vec2 to = onSomething();
        out.push_back(fromTo(Command::Verb::Rub, from, to, 5 + below(60)));
    } else if (pick < 76) {
        // A second hand comes in while the first holds something.
        const Vec2 first = onSomething(), second = somewhere();
        out.push_back(at(Command::Verb::Down, first));
        out.push_back(at(Command::Verb::Move, clampToScreen(first + Vec2{between(-40, 40), between(-40, 40)})));
        out.push_back(at(Command::Verb::Down, second, 1 + below(3)));
        // out.back() is read before the push, so each command takes its finger from the one before
        // it: the 1 to 3 drawn for the Down passes to this Move and then to the Up. A command put
        // in between must carry the same finger.
        out.push_back(at(Command::Verb::Move, onSomething(), out.back().finger));
        out.push_back(at(Command::Verb::Up, second, out.back().finger));
        out.push_back(at(Command::Verb::Move, onSomething()));
        out.push_back(at(Command::Verb::Up, onSomething()));
    } else if (pick < 82) {
        const Vec2 first = onSomething();
        out.push_back(at(Command::Verb::Down, first));
        out.push_back(at(Command::Verb::Move, onSomething()));
        out.push_back(command(Command::Verb::Cancel));
    } else if (pick < 89) {
        Command key = command(Command::Verb::Key);
        key.text = chance(0.8) ? "back" : "backspace";
        out.push_back(key);
    } else if (pick < 94) {
        const Vec2 first = onSomething();
        if (chance(0.5)) {
            out.push_back(at(Command::Verb::Down, first));
            out.push_back(at(Command::Verb::Move, onSomething()));
        }
        out.push_back(command(Command::Verb::Background));
        out.push_back(waitFor(between(0, 2)));
        if (chance(0.3))
            out.push_back(at(Command::Verb::Tap, onSomething())); // in the background: ignored
        out.push_back(command(Command::Verb::Foreground));
    } else if (pick < 97) {
        Command host = command(Command::Verb::Host);
        host.text = kHostTexts[below(int(std::size(kHostTexts)))];
        out.push_back(host);
    } else {
        out.push_back(waitFor(between(2, 8))); // a child who stops to look
    }
}

void Monkey::noteEvent(std::string_view event)
{
    for (const std::string_view watched : kWatchedEvents)
        if (event.starts_with(watched)) {
            frameEvents_.emplace_back(event);
            return;
        }
}

void Monkey::onFrame()
{
    for (const std::string& event : frameEvents_) {
        if (event.starts_with("entered ")) {
            visiting_ = event.substr(8);
            popupsThisVisit_ = 0;
            newVisit_ = true;
            const Counts now = countsNow();
            ++visits_[visiting_];
            auto [first, isFirst] = firstVisit_.emplace(visiting_, now);
            auto grew = [&](const char* what, std::size_t was, std::size_t is) {
                if (failure_.empty() && is > std::size_t(double(was) * kGrowthFactor) + kGrowthSlack)
                    failure_ = visiting_ + " holds " + std::to_string(is) + " " + what + " on visit " +
                               std::to_string(visits_[visiting_]) + ", " + std::to_string(was) + " on the first";
            };
            if (!isFirst) {
                grew("nodes", first->second.nodes, now.nodes);
                grew("listeners", first->second.listeners, now.listeners);
                grew("actions", first->second.actions, now.actions);
                grew("textures", first->second.textures, now.textures);
            }
        } else if (event.starts_with("popup ")) {
            ++popups_[event.substr(6, event.find(' ', 6) - 6)];
            if (++popupsThisVisit_ > 1 && failure_.empty())
                failure_ = "a second popup on one visit of " + visiting_;
        } else if (event.starts_with("gate ask ")) {
            newGate_ = true;
        } else if (event.starts_with("gate answer ")) {
            gatePassed_ = event.ends_with(" right");
        } else if (event == "parents open") {
            // The links are in the parents' panel, which opens only through a right answer (or
            // with the gate switched off, which only the panel can do).
            const bool gateOff = !engine::SettingsStore::instance().getBool(keys::parentGate, true);
            if (!gatePassed_ && !gateOff && failure_.empty())
                failure_ = "the parents' panel without a right answer at the gate";
            panelOpen_ = true;
            gatePassed_ = false;
        } else if (event.starts_with("parents closed ")) {
            panelOpen_ = false;
        } else if (event.starts_with("store-link ") || event.starts_with("privacy-link ")) {
            // Out of the game only from the panel behind the gate.
            if (!panelOpen_ && failure_.empty())
                failure_ = "a link out of the game without a right answer at the gate: " + event;
        }
    }
    frameEvents_.clear();
}

std::string Monkey::check(const std::filesystem::path& settingsFile)
{
    if (!failure_.empty())
        return failure_;
    if (ActivityFrame* activity = runningActivity()) {
        const StepFlags& steps = activity->stepFlags();
        if (steps.strict() && steps.openCount() > 1)
            return std::string(activity->className()) + " has " + std::to_string(steps.openCount()) +
                   " steps open at once";
        if (steps.firstOpen() >= 0)
            stepsSeen_[activity->className()].insert(steps.firstOpen());
    }
    if (events_ % kSettingsEvery == 0 && std::filesystem::exists(settingsFile)) {
        json_error_t error;
        json_t* loaded = json_load_file(settingsFile.c_str(), 0, &error);
        // An array would load as well, so the type is tested too. The answer is kept in a bool
        // because json_decref() may free the value; it accepts null.
        const bool object = loaded && json_is_object(loaded);
        json_decref(loaded);
        if (!object)
            return "the settings file does not load: " + std::string(error.text);
    }
    return "";
}

std::string Monkey::reached() const
{
    std::ostringstream out;
    out << "screens:";
    for (const auto& [screen, visits] : visits_)
        out << ' ' << screen << " x" << visits;
    out << "; popups:";
    for (const auto& [level, shown] : popups_)
        out << ' ' << level << " x" << shown;
    out << "; steps seen open:";
    for (const auto& [activity, steps] : stepsSeen_)
        out << ' ' << activity << ' ' << steps.size();
    std::string never;
    for (int level = 1; level <= kActivities; ++level)
        if (!popups_.contains(std::to_string(level)))
            never += ' ' + std::to_string(level);
    if (!never.empty())
        out << "; no popup of levels" << never;
    return out.str();
}

} // namespace headless
