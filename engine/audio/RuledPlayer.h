#pragma once
// The voice rule (VoiceRule.h) for a backend that does not mix: its sounds go to a player of the
// platform's (a phone's sound pool), which can start a sound, set its gain and stop it, but cannot
// be told where its samples go. The rule's moments become calls at the backend's ticks (one after
// each frame's work, so that all a frame asks for is settled first):
//   - an effect starts when it is asked for, at the gain the rule gives it then;
//   - a line starts at the first tick at or after the moment the rule starts it; a line the rule
//     drops before that (another asked in the same frame) is never started;
//   - at each tick every sound that sounds gets the rule's gain when it has changed: a line cut
//     short fades out in those steps and is stopped when the rule has it silent, effects step down
//     under a line and back up after it.
// Gains given to the player are the sound's own gain times the rule's. The clock is the backend's,
// in seconds; a moment earlier than the last is taken as the last.

#include "engine/audio/VoiceRule.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class RuledPlayer {
public:
    using Handle = VoiceRule::Id; // never 0

    struct Sound {
        std::string name; // as the game asked for it
        std::string file; // where it was found
        bool loop = false;
        float pitch = 1, pan = 0, gain = 1;
    };

    class Player {
    public:
        virtual ~Player() = default;
        virtual void play(Handle handle, const Sound& sound, float gain) = 0;
        virtual void setGain(Handle handle, float gain) = 0;
        virtual void stop(Handle handle) = 0;
        virtual void stopAll() = 0;
    };

    explicit RuledPlayer(Player& player, const VoiceRule::Tuning& tuning = {});

    // `length` in seconds; a looping sound lasts until stopped, whatever its length. A line that
    // loops, or whose length is not known, plays as an effect (outside the rule: it could never
    // be waited for).
    Handle play(Sound sound, SoundRole role, std::optional<double> length, double now);
    void tick(double now);
    void stopAll();

    // Sounds started or waiting to start that may still be heard.
    std::size_t sounds() const { return sounds_.size(); }

private:
    struct Playing {
        Handle handle;
        Sound sound;
        double length;
        bool started;
        double end; // when it ends by itself, once started
        float sent; // the gain the player has
    };

    float gainOf(const Playing& playing, double now) const;
    double advanceTo(double now);

    Player& player_;
    VoiceRule rule_;
    double now_ = 0;
    std::vector<Playing> sounds_; // in the order asked
};

} // namespace engine
