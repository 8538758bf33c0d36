/*
 * Plays keyed tracks on a node tree. Binding matches tracks to nodes by name, selecting a range
 * decides which keys of each track count, and applying works out the value at the current frame
 * and sets it on the node. Time moves the frame on and loops or stops it at the end of the range,
 * while starting an animation or jumping to a frame sets a range and applies it at once. Bindings
 * remember their place among the keys and what they last applied, so steady playback needs little
 * searching. A range must be selected again after binding, which makes fresh bindings.
 */
#include "engine/nodefile/Timeline.h"

#include "engine/nodefile/NodeDocument.h"
#include "engine/platform/Log.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace engine {
namespace {

using timeline::Key;
using timeline::Property;

// A switch and a picture index have no values in between, so they keep the earlier key's value
// whatever its ease.
bool holds(Property property)
{
    return property == Property::Visible || property == Property::Picture;
}

// For lower_bound, which passes the key first; upper_bound passes the frame first and so needs
// frameAfter.
bool frameBefore(const Key& key, double frame)
{
    return key.frame < frame;
}
bool frameAfter(double frame, const Key& key)
{
    return frame < key.frame;
}

// Past this many keys a jump is searched for rather than walked.
constexpr std::uint32_t kWalkLimit = 4;
// Frames are sums of dt * fps; a key counts as reached despite the rounding of that sum.
constexpr double kFrameEpsilon = 1e-4;

} // namespace

// The data may be null: such a timeline binds nothing, finds no animation and does not advance.
RefPtr<Timeline> Timeline::create(std::shared_ptr<const timeline::TimelineData> data, std::string file)
{
    return RefPtr<Timeline>(new Timeline(std::move(data), std::move(file)));
}

Timeline::Timeline(std::shared_ptr<const timeline::TimelineData> data, std::string file)
    : data_(std::move(data)), file_(std::move(file))
{
}

void Timeline::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    bind(target);
    // An animation may be chosen before the timeline has a node. Its range is kept and takes
    // effect here; no animation with a range set means gotoFrameAndPause chose the whole timeline.
    if (hasRange_) {
        selectRange(start_, end_, animation_ == nullptr);
        applyFrame();
    }
}

void Timeline::bind(Node* target)
{
    bindings_.clear();
    if (!data_ || !target || data_->tracks.empty())
        return;
    const auto& tracks = data_->tracks;
    std::vector<Node*> found(tracks.size(), nullptr);
    std::size_t unbound = tracks.size();
    // Gives the node to every track of that name that has none yet, so the first node to claim a
    // name keeps it.
    auto claim = [&](const std::string& name, Node* node) {
        auto entry = data_->tracksByNode.find(name);
        if (entry == data_->tracksByNode.end())
            return;
        for (std::uint32_t index : entry->second)
            if (!found[index]) {
                found[index] = node;
                --unbound;
            }
    };

    // Breadth first, so that the shallowest node of a name wins; nested files are entries of this
    // file, but what is inside them belongs to their own timelines.
    claim(target->getName(), target);
    // The target answers to its present name and to the one in its file. A root saved as "panel"
    // that an including file renames "left" still gets the tracks for "panel".
    claim(data_->rootName, target);
    std::deque<Node*> queue{target};
    while (!queue.empty() && unbound > 0) {
        Node* node = queue.front();
        queue.pop_front();
        for (const RefPtr<Node>& child : node->getChildren()) {
            claim(child->getName(), child.get());
            if (!child->isFileRoot())
                queue.push_back(child.get());
        }
    }

    bindings_.reserve(tracks.size() - unbound);
    std::vector<const std::string*> reported;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const timeline::Track& track = tracks[i];
        if (!found[i]) {
            // One report per node, however many of its properties are animated.
            if (std::none_of(reported.begin(), reported.end(),
                             [&](const std::string* n) { return *n == track.node; })) {
                reported.push_back(&track.node);
                log::missing("node \"" + track.node + "\" of the timeline of " + file_);
            }
            continue;
        }
        Binding binding;
        binding.node = found[i];
        binding.track = &track;
        if (track.property == Property::Picture) {
            // Cast once here, so that apply can use the sprite directly on each picture change.
            binding.sprite = dynamic_cast<Sprite*>(found[i]);
            if (!binding.sprite) {
                log::error(file_ + ": tracks[" + std::to_string(i) + "]: picture track on \"" + track.node +
                           "\", which is not a sprite");
                continue;
            }
        }
        bindings_.push_back(std::move(binding));
    }
}

// Sets each binding's keys as a half-open span from first to last, with keys on both end frames
// included. For keys at 0, 10, 20 and 30, the range 10 to 20 gives first = 1 and last = 3.
void Timeline::selectRange(double start, double end, bool wholeTimeline)
{
    for (Binding& binding : bindings_) {
        const auto& keys = binding.track->keys;
        if (wholeTimeline) {
            binding.first = 0;
            binding.last = static_cast<std::uint32_t>(keys.size());
        } else {
            binding.first = static_cast<std::uint32_t>(
                std::lower_bound(keys.begin(), keys.end(), start, frameBefore) - keys.begin());
            binding.last = static_cast<std::uint32_t>(
                std::upper_bound(keys.begin(), keys.end(), end, frameAfter) - keys.begin());
        }
        binding.cursor = binding.first;
        // Forgetting what was applied makes the next apply set held values again, even if the key
        // is the same as before.
        binding.applied = kNothingApplied;
    }
}

void Timeline::applyFrame()
{
    for (Binding& binding : bindings_)
        apply(binding);
}

void Timeline::apply(Binding& binding)
{
    if (binding.first >= binding.last)
        return; // no key in the range: the node is left alone
    const auto& keys = binding.track->keys;
    const Key* base = keys.data();

    // Move the cursor to the last key at or before the frame (or the first key, before it).
    const double frame = frame_ + kFrameEpsilon;
    std::uint32_t cursor = std::clamp(binding.cursor, binding.first, binding.last - 1);
    // The walk below only goes forwards, so after a step back it has to begin again at the first
    // key.
    if (base[cursor].frame > frame)
        cursor = binding.first; // went back
    std::uint32_t walked = 0;
    // Of several keys on one frame, the walk ends on the last. With keys at 0, 10, 20 and 30,
    // frame 25 moves the cursor from 0 to 2.
    while (cursor + 1 < binding.last && base[cursor + 1].frame <= frame && walked < kWalkLimit) {
        ++cursor;
        ++walked;
    }
    // The search finds the first key after the frame; the one before it is wanted. That is at
    // least the cursor, whose key has already been reached.
    if (walked == kWalkLimit && cursor + 1 < binding.last && base[cursor + 1].frame <= frame)
        cursor = static_cast<std::uint32_t>(
                     std::upper_bound(keys.begin() + cursor, keys.begin() + binding.last, frame, frameAfter) -
                     keys.begin()) -
                 1;
    binding.cursor = cursor;

    const Key& key = base[cursor];
    const Property property = binding.track->property;
    const bool beforeFirst = frame < key.frame;
    // Before the first key its value already holds, and after the last key of the range that one
    // stays, even if the track has later keys outside the range.
    const bool held =
        beforeFirst || cursor + 1 >= binding.last || key.ease == timeline::Ease::Step || holds(property);
    float x = key.x, y = key.y;
    if (held) {
        // A held value is set once, so what other code then sets on the node stays until another
        // key is reached or a new round or range begins.
        if (binding.applied == cursor)
            return;
        binding.applied = cursor;
    } else {
        const Key& next = base[cursor + 1];
        // The next key lies after the frame, so the divisor is positive. The clamp catches a frame
        // just short of a key that counts as reached. Halfway from key 10 with x = 0 to key 20
        // with x = 100, linear, progress is 0.5 and x is 50.
        const double progress = std::clamp((frame_ - key.frame) / (next.frame - key.frame), 0.0, 1.0);
        const float t = timeline::applyEase(key.ease, static_cast<float>(progress));
        x += (next.x - key.x) * t;
        y += (next.y - key.y) * t;
        // Not a key index, so a key held next has its exact value set.
        binding.applied = kInterpolated;
    }

    Node& node = *binding.node;
    switch (property) {
    case Property::Position:
        node.setPosition(x, y);
        break;
    case Property::Scale:
        node.setScale(x, y);
        break;
    case Property::Rotation:
        node.setRotation(x);
        break;
    case Property::Opacity:
        node.setOpacity(static_cast<int>(std::lround(x)));
        break;
    case Property::Visible:
        node.setVisible(x != 0);
        break;
    case Property::Picture:
        binding.sprite->setPicture(data_->pictures[key.picture]);
        break;
    }
}

double Timeline::advance(double dt)
{
    if (!playing_ || !data_)
        return 0;
    frame_ += dt * data_->fps;
    // A loop shows its end frame and wraps only once past it; a single run finishes as soon as it
    // reaches the end.
    if (frame_ > end_ + kFrameEpsilon || (!loop_ && frame_ >= end_ - kFrameEpsilon)) {
        const double length = end_ - start_;
        if (loop_ && length > 0) {
            // Keeps the overshoot, so the loop's pace stays even: from 10 to 30, frame 33 becomes
            // 10 + 3 = 13. A long step may skip whole rounds.
            frame_ = start_ + std::fmod(frame_ - start_, length);
            // A new round reaches its held keys again.
            for (Binding& binding : bindings_) {
                binding.cursor = binding.first;
                binding.applied = kNothingApplied;
            }
        } else if (loop_) {
            // A loop of no length stays on its one frame; fmod by zero would give NaN.
            frame_ = start_;
        } else {
            frame_ = end_;
            playing_ = false; // stops on its end frame
        }
    }
    applyFrame();
    return 0;
}

void Timeline::stop()
{
    // Saved before target_ is cleared, so later log lines can still name the node.
    stoppedTargetName_ = targetName();
    Action::stop();
    bindings_.clear(); // drop the references to the animated nodes
    target_ = nullptr;
    playing_ = false;
}

// An unknown name returns before anything is changed, so what was playing goes on. A known one
// starts from its first frame, even if it is already playing.
bool Timeline::play(const std::string& name, bool loop)
{
    const timeline::Animation* animation = data_ ? data_->find(name) : nullptr;
    if (!animation) {
        log::missing("animation " + name + " in " + file_);
        return false;
    }
    animation_ = animation;
    hasRange_ = true;
    start_ = animation->start;
    end_ = animation->end;
    frame_ = start_;
    loop_ = loop;
    // A stopped timeline takes the range but does not run.
    playing_ = !isStopped();
    selectRange(start_, end_, false);
    // Sets the first pose now instead of at the next advance.
    applyFrame();
    log::event("anim " + targetName() + " " + name + " loop=" + (loop ? "1" : "0"));
    return true;
}

// Treats all keys as one range from 0 to lastFrame and holds the pose there; a frame outside is
// moved to the nearer end.
void Timeline::gotoFrameAndPause(float frame)
{
    animation_ = nullptr;
    loop_ = false;
    playing_ = false;
    if (!data_)
        return;
    hasRange_ = true;
    start_ = 0;
    end_ = data_->lastFrame;
    frame_ = std::clamp<double>(frame, 0, end_);
    selectRange(start_, end_, true);
    applyFrame();
}

void Timeline::pause()
{
    playing_ = false;
}

// After gotoFrameAndPause this plays on, without looping, from that frame to the end of the whole
// timeline.
void Timeline::resume()
{
    if (!hasRange_ || isStopped())
        return;
    // An exact comparison is enough, as advance sets the frame to end_ itself when a run finishes.
    if (!loop_ && frame_ >= end_)
        return; // finished
    playing_ = true;
}

// The name stays after the animation is paused or finished; it is empty before the first play and
// after gotoFrameAndPause.
const std::string& Timeline::currentAnimation() const
{
    static const std::string none;
    return animation_ ? animation_->name : none;
}

bool Timeline::hasAnimation(const std::string& name) const
{
    return data_ && data_->find(name);
}

std::vector<std::string> Timeline::animationNames() const
{
    std::vector<std::string> names;
    if (data_)
        for (const auto& animation : data_->animations)
            names.push_back(animation.name);
    return names;
}

// Without data this gives the same 60 that the parser uses for a file with no rate.
float Timeline::fps() const
{
    return data_ ? data_->fps : 60.0f;
}

// The dash keeps the name's place in a log line from being blank.
std::string Timeline::targetName() const
{
    const std::string& name = target_ ? target_->getName() : stoppedTargetName_;
    return name.empty() ? "-" : name;
}

} // namespace engine
