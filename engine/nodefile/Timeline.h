#pragma once
// The timeline of a node file: named animations (frame ranges) over per-node tracks, run as an
// action on the node made from the file (node->runAction(timeline)). It never finishes by itself;
// stopping the node's actions stops it for good, like any action.
//
// Ownership: the action manager holds a running timeline (callers keep plain Timeline* handles or
// a RefPtr). The timeline shares its file's immutable data and holds a reference to each node it
// animates, so a node removed from the tree while it is animated is never left dangling; the
// references are dropped when the timeline is stopped.
//
// Binding: when it starts on a node, each track is bound once to the first node of its name found
// breadth-first from that node (the node itself included; it also answers to the name of its
// file's root), without looking inside nested node files (they run timelines of their own). A
// track whose node is not there is reported once through log::missing and ignored.
//
// Time: frames at the file's fps, advanced only by the dt of advance(). Playing an animation uses
// only the keys inside its range; between keys values are interpolated (fractional frames), a
// "step" key, visibility and pictures hold until the next key. A track applies interpolated values
// every frame, held values once when they are reached, so a held value does not fight the game's
// own actions on the node.

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Sprite;

namespace timeline {
struct TimelineData;
struct Animation;
struct Track;
} // namespace timeline

class Timeline final : public Action {
public:
    // `data` may be nullptr: an empty timeline (of a file that failed to load) named after `file`.
    static RefPtr<Timeline> create(std::shared_ptr<const timeline::TimelineData> data, std::string file);

    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    double duration() const override { return 0; }

    // Plays an animation from its start frame, once or looped, replacing whatever played before;
    // its start frame applies at once. Emits the event "anim NODE NAME loop=0|1" (NODE: the name of
    // the node the timeline runs on, "-" if none). An unknown name is reported through
    // log::missing ("animation NAME in FILE") and changes nothing. Returns whether it plays.
    bool play(const std::string& name, bool loop);
    // Applies `frame` of the whole timeline (every key of the file; before a track's first key its
    // first value) and pauses there. The game uses frame 0 to freeze a file at its rest pose.
    // resume() then plays the whole timeline on to its last frame, once.
    void gotoFrameAndPause(float frame);
    void pause();  // in place
    void resume(); // from where it paused; nothing if it was never started or has finished

    bool isPlaying() const { return playing_; }
    // Frames since the start of the timeline (fractional).
    float currentFrame() const { return static_cast<float>(frame_); }
    bool isLooping() const { return loop_; }
    // The animation last played, "" when none (or after gotoFrameAndPause).
    const std::string& currentAnimation() const;
    bool hasAnimation(const std::string& name) const;
    std::vector<std::string> animationNames() const;
    float fps() const;
    const std::string& file() const { return file_; }
    // How many tracks found their node when the timeline started.
    std::size_t boundTracks() const { return bindings_.size(); }

private:
    void stop() override;
    Timeline(std::shared_ptr<const timeline::TimelineData> data, std::string file);

    struct Binding {
        RefPtr<Node> node;
        const timeline::Track* track = nullptr;
        Sprite* sprite = nullptr; // picture tracks
        // Keys of the range being played: [first, last).
        std::uint32_t first = 0, last = 0;
        std::uint32_t cursor = 0; // the key at or before the current frame (a moving search start)
        std::int64_t applied = kNothingApplied;
    };
    static constexpr std::int64_t kNothingApplied = -3;
    static constexpr std::int64_t kInterpolated = -2;

    void bind(Node* target);
    void selectRange(double start, double end, bool wholeTimeline);
    void applyFrame();
    void apply(Binding& binding);
    std::string targetName() const;

    std::shared_ptr<const timeline::TimelineData> data_;
    std::string file_;
    std::vector<Binding> bindings_;
    std::string stoppedTargetName_;

    const timeline::Animation* animation_ = nullptr;
    bool hasRange_ = false; // an animation or the whole timeline was selected
    double start_ = 0, end_ = 0;
    double frame_ = 0;
    bool loop_ = false;
    bool playing_ = false;
};

} // namespace engine
