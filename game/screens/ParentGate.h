#pragma once
// A grown-up's question before anything that leaves the game (the store, the privacy page): a
// small sum with its numbers written as words ("What is seven plus five?") and four answers in
// digits. A right answer opens the way; a wrong one, the close button, the back key or
// kTimeoutSeconds without an answer close the gate and leave the child where she was. While it is
// up the gate takes every touch and the back key, so nothing under it reacts. Hosts that gate
// their links themselves switch it off with the stored "parentGate" = false.
//
// The gate is a child of the screen it was asked on and goes with it. Its buttons are named
// "answer<N>" after the number they show and "gateClose", so a script can pass or close it.

#include "game/common/Music.h"

#include "engine/events/Events.h"
#include "engine/scene/Node.h"

#include <array>
#include <functional>

class ParentGate : public engine::Layer, public Music {
public:
    static constexpr double kTimeoutSeconds = 20;
    static constexpr int kAnswers = 4;
    // The overlay's key listener (fixed priority 3) comes first and leaves keys to the gate.
    static constexpr int kKeyPriority = 4;
    static constexpr float kGlobalZ = 50; // over the overlay and the exit dialog (20)

    // Puts a gate over `screen` and runs `pass` after a right answer; with the gate switched off,
    // runs `pass` at once. Asking while a gate is up does nothing.
    static void ask(engine::Node* screen, std::function<void()> pass);
    // The gate that is up, or null.
    static ParentGate* up();
    // Each question differs from the one before in the run; a new run starts afresh.
    static void forgetLastQuestion();

    ~ParentGate() override;
    const char* className() const override { return "ParentGate"; }

    struct Question {
        int a = 0, b = 0;
        int sum() const { return a + b; }
    };
    const Question& question() const { return question_; }
    // The numbers on the buttons, left to right; one of them is the sum.
    const std::array<int, kAnswers>& answers() const { return answers_; }

    bool onTouchBegan(engine::Touch* touch);
    void onKeyReleased(engine::KeyCode key);

    bool init(std::function<void()> pass);

private:
    using engine::Layer::init;

    // A question other than the one before, from the game's one random source.
    static Question nextQuestion();
    void drawAnswers();
    void build();
    void answer(int number);
    void close(const char* why);
    // Takes the gate away: hidden and deaf at once, removed in the next frame.
    void leave();

    std::function<void()> pass_;
    engine::RefPtr<engine::EventListenerKeyboard> keyListener_;
    Question question_;
    std::array<int, kAnswers> answers_{};
    engine::Node* panel_ = nullptr;
    engine::Node* close_ = nullptr;
    std::array<engine::Node*, kAnswers> buttons_{};
    bool done_ = false;
};
