#pragma once
// Random play of the whole game, as a crowd of small children would give it: taps and drags
// anywhere and on what is shown, rubs, second fingers, cancels, back keys, trips to the background,
// and often the very gesture that the open step of an activity waits for, so that it gets through
// every activity and back out through the popup and the home buttons. It never presses the exit
// dialog's "yes". After every event it checks that the game still holds together; the events it
// played so far form a runner script that replays them.

#include "hosts/headless/Script.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace headless {

class Monkey {
public:
    explicit Monkey(std::uint64_t seed) : random_(seed), seed_(seed) {}

    // The commands of the next event, ending with a wait.
    std::vector<Command> nextEvent();

    // Every trace event as it happens; those the checks need wait for the end of the frame.
    void noteEvent(std::string_view event);
    // After every frame: what the trace gained (screens entered, popups shown), and the engine's
    // counts at the frame's end when a screen is entered.
    void onFrame();
    // After every event: a broken invariant as one line, or "". `settingsFile` is checked from
    // time to time: it must load.
    std::string check(const std::filesystem::path& settingsFile);

    // The screens entered, the popups shown and, per activity, the steps seen open; the
    // popups never shown, if any, named at the end ("no popup of levels 3 5").
    std::string reached() const;

private:
    struct Counts {
        std::size_t nodes = 0, listeners = 0, actions = 0, textures = 0;
    };
    static Counts countsNow();

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    float between(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

    void stepGesture(std::vector<Command>& out);
    void anyGesture(std::vector<Command>& out);
    // On a visit played through: the open step's gesture, a pause while its beats play, now
    // and then a random gesture; true when it gave one.
    bool playThrough(std::vector<Command>& out);
    // At the parent gate: the taps of its answer, as a grown-up types it; true when given.
    bool typeTheAnswer(std::vector<Command>& out);

    std::mt19937_64 random_;
    std::uint64_t seed_;
    long events_ = 0;

    std::vector<std::string> frameEvents_; // this frame's events that the checks look at
    std::string failure_;
    std::string visiting_;      // the screen entered last
    int popupsThisVisit_ = 0;
    bool newVisit_ = false;     // a screen was entered since the last event
    bool playingThrough_ = false; // this visit of an activity is played to its popup
    bool newGate_ = false;        // the parent gate asked since the last event
    bool grownUp_ = false;        // and a grown-up answers it
    std::map<std::string, int> popups_; // by the popup's level ("1" ... "7")
    bool gatePassed_ = false; // the last answer at the parent gate was right, and no panel used it
    bool panelOpen_ = false;  // the parents' panel, which holds the links, is up
    std::map<std::string, int> visits_;
    std::map<std::string, Counts> firstVisit_;
    std::map<std::string, std::set<int>> stepsSeen_;
};

} // namespace headless
