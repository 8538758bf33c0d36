#pragma once
// Voices heard: spoken lines never sound over each other, and everything else steps back while
// one speaks. This is the mixer's rule, the same on every backend; it knows no sound by name. The
// game says what each sound is (SoundRole, through Audio::setRoles); the rule decides when a line
// starts and what gain every sound has at each moment of the backend's output.
//
// - A new Voice fades out the line speaking (over `handOver`) and starts when it has faded; a line
//   asked for at the very moment it was to start is dropped unheard (the newest line wins).
// - A WaitingVoice waits for the line speaking and any waiting before it, then `pause` more. A
//   Voice that comes first moves the waiting lines on behind itself.
// - Effects are ducked by `duckDb` while a line speaks: one playing when the line starts goes down
//   over `duckIn`, one started while a line speaks starts down; they stay down `duckHold` after a
//   line (so a line that follows soon keeps them down) and come back over `duckOut`.
//
// What a backend does, all times in seconds of its own output clock (never going back; `now` is
// the first moment it has not yet mixed):
//   on a play:        id = rule.add(role, now, length)   length in seconds, infinity for a loop
//   while mixing:     nothing of the sound before rule.startOf(id) (a waiting line's start may move
//                     later until it comes); its samples times its own gain times the rule's gain,
//                     rule.gain(id, t): a linear piece {gain at t, change a second, until when}
//                     to follow until it ends, then ask again; a sound with rule.done(id, t) is
//                     silent from t on for good and may be let go
//   on stop all:      rule.clear()
//   on one cut short by the backend (its channel taken for another): rule.remove(id, now)
// add, remove and clear change the rule; startOf, gain and done only read it, allocate nothing
// and may be called from the mixing thread (the rule has no lock: a backend that mixes on another
// thread holds its own lock around every call).

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

enum class SoundRole : std::uint8_t {
    Effect,       // ducked while a line speaks
    Voice,        // a spoken line: the one speaking makes way for it
    WaitingVoice, // a spoken line that waits for the one speaking
};

class VoiceRule {
public:
    using Id = std::uint32_t;
    static constexpr double kForever = std::numeric_limits<double>::infinity();

    struct Tuning {
        float duckDb = 8.0f;   // how far effects step back under a line
        double duckIn = 0.05;  // seconds for a playing effect to go down when a line starts
        double duckHold = 0.3; // seconds effects stay down after a line
        double duckOut = 0.3;  // seconds for effects to come back after that
        double handOver = 0.1; // seconds a line takes to fade out for a new one
        double pause = 0.2;    // seconds between a line and the one waiting for it
    };

    // A gain that changes linearly: `gain` at the moment asked, `perSecond` from then on, up to
    // `until` (kForever when it stays).
    struct Piece {
        float gain = 1.0f;
        float perSecond = 0.0f;
        double until = kForever;
    };

    VoiceRule() = default;
    explicit VoiceRule(const Tuning& tuning) : tuning_(tuning) {}

    const Tuning& tuning() const { return tuning_; }
    float duckGain() const;

    // A sound asked for at `now`, `length` seconds long. Returns its id (never 0).
    Id add(SoundRole role, double now, double length);
    void remove(Id id, double now);
    void clear();

    // When the sound starts to sound (kForever for a line dropped unheard or an unknown id).
    double startOf(Id id) const;
    Piece gain(Id id, double t) const;
    bool done(Id id, double t) const;

private:
    struct Line {
        Id id;
        SoundRole role;
        double start, length;
        double stop;             // silent for good from here on
        double cutAt = kForever; // fading out from here, for a newer line
        bool dropped = false;    // given way before it was heard
    };
    struct EffectSound {
        Id id;
        double start, stop;
    };
    struct Span {
        double from, to; // lines speak, and effects are held down after them (lines closer than the hold make
                         // one span)
    };

    Line* findLine(Id id);
    const Line* findLine(Id id) const;
    const EffectSound* findEffect(Id id) const;
    void forget(double now);
    void queueWaiting(double now);
    void makeSpans();
    Piece lineGain(const Line& line, double t) const;
    Piece effectGain(const EffectSound& effect, double t) const;

    Tuning tuning_;
    Id nextId_ = 1;
    std::vector<Line> lines_; // in the order asked
    std::vector<EffectSound> effects_;
    std::vector<Span> spans_; // in time order, made again whenever lines_ changes
};

} // namespace engine
