#pragma once
// A grown-up's question before the parents' panel (and through it, anything that leaves the
// game): a product in words ("What is seven times thirty?", written and spoken) whose three-digit
// answer is typed on a keypad and confirmed with the tick. A right answer opens the way. A wrong
// one closes the gate and rests it for kRestSeconds, in which asking again does nothing (the
// buttons that ask show a resting badge); the close button, the back key or kTimeoutSeconds
// without an answer close it without a rest. Hosts that gate their links themselves switch it off
// with the stored "parentGate" = false.
//
// Its keys are named "key0".."key9", "keyDelete" and "keyTick", the close button "gateClose", so
// a script can pass or close it.

#include "game/screens/GateQuestion.h"
#include "game/screens/GrownUpsLayer.h"

#include <array>
#include <functional>

class ParentGate : public GrownUpsLayer {
public:
    static constexpr double kTimeoutSeconds = 20;
    static constexpr double kRestSeconds = 10;

    // Puts a gate over `screen` and runs `pass` after a right answer; with the gate switched off,
    // runs `pass` at once. Asking while the gate rests, or while a gate or the panel is up, does
    // nothing.
    static void ask(engine::Node* screen, std::function<void()> pass);
    // The gate that is up, or null.
    static ParentGate* up();
    // Seconds until the gate can be asked again after a wrong answer (0: it can).
    static double restLeft();
    // A new run forgets the last question and any rest.
    static void newRun();

    const char* className() const override { return "ParentGate"; }

    const GateQuestion& question() const { return question_; }
    const std::string& typed() const { return entry_.typed(); }

    bool init(std::function<void()> pass);

private:
    using GrownUpsLayer::init;

    void build();
    void speak();
    void touched(engine::Vec2 world) override;
    void backKey() override;
    void type(int digit);
    void erase();
    void answer(AnswerEntry::Result result);
    void close(const char* why);
    void showTyped();

    std::function<void()> pass_;
    GateQuestion question_;
    AnswerEntry entry_{0};
    std::array<engine::Node*, 10> digitKeys_{};
    engine::Node* deleteKey_ = nullptr;
    engine::Node* tickKey_ = nullptr;
    engine::Node* close_ = nullptr;
    std::array<engine::Sprite*, AnswerEntry::kDigits> slots_{};
};
