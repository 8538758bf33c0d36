/*
 * Puts a spoken multiplication question with a keypad over a screen and calls the caller's
 * function once the right product is typed. ask decides whether a gate opens at all; init draws
 * the question, builds the panel and starts the voice and the timeout. Touches pass through
 * touched to the answer entry, and its result goes to answer, which ends the gate. The rest after
 * a wrong answer and the last question are shared by all gates and outlive each of them, until
 * newRun clears them.
 */
#include "game/screens/ParentGate.h"

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "game/common/Sounds.h"
#include "game/settings/SettingsKeys.h"

#include <string>
#include <utility>

using namespace engine;
using panelparts::addRow;
using panelparts::addSprite;
using panelparts::hits;

namespace {

// Layout inside the panel, in its own points (560 by 860, origin bottom left).
constexpr float kMiddle = 280;
constexpr float kFirstLineY = 706;  // "What is"
constexpr float kSecondLineY = 636; // "seven times thirty?"
constexpr float kLineWidth = 520;   // the second line is scaled down to this if wider
constexpr float kWordGap = 8;       // the pictures carry 6 points of margin each side
constexpr float kMarkGap = -10;     // "?" sits close to its number
constexpr float kSlotsY = 540;
constexpr float kSlotPitch = 100; // 84-point slots, 16 apart
constexpr float kKeysTopY = 390;
constexpr float kKeyPitchX = 148;  // 128-point keys, 20 apart
constexpr float kKeyPitchY = 100;  // 88-point keys, 12 apart
constexpr float kDigitOnKeyY = 48; // the key's face, above its shadow
constexpr float kDigitInSlotY = 50;
constexpr Vec2 kCloseAt{540, 840}; // over the panel's top right corner

// The keypad as a telephone's: 1 2 3 / 4 5 6 / 7 8 9 / delete 0 tick. -1 and -2 are delete and tick.
constexpr int kDelete = -1;
// Negative, so that neither code can be taken for a digit, which serves as the index into
// digitKeys_.
constexpr int kTick = -2;
constexpr int kKeypad[4][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {kDelete, 0, kTick}};

std::string digitPicture(int digit)
{
    return "gate/digit" + std::to_string(digit) + ".png";
}

// The question's words are spoken in two parts, each made to last its slot, then the instruction.
constexpr double kSpeechStart = 0.3; // after the panel's pop
constexpr double kFactorPart = 1.8;  // "What is seven times"
constexpr double kTensPart = 1.0;    // "thirty?"
constexpr const char* kInstruction = "sounds/gate/typeTheAnswer.mp3";

// The director's time at which the rest ends, kept outside the gate so that closing it or asking
// from another screen does not cut the rest short. -1 means no rest; the value is held in memory
// and not stored.
double& restUntil()
{
    static double until = -1;
    return until;
}

GateQuestion& lastQuestion()
{
    static GateQuestion last;
    return last;
}

} // namespace

// The order of the tests matters: with the gate switched off in the settings, `pass` runs at once,
// even during a rest. If a layer is up, the screen is null or a rest is on, the call ends without
// `pass` and the caller is not told.
void ParentGate::ask(Node* screen, std::function<void()> pass)
{
    if (GrownUpsLayer::up() || !screen)
        return;
    if (!SettingsStore::instance().getBool(keys::parentGate, true)) {
        if (pass)
            pass();
        return;
    }
    if (restLeft() > 0) {
        log::event("gate resting");
        return;
    }
    if (auto gate = createWithInit<ParentGate>(std::move(pass)))
        showOver(screen, gate.get());
}

// Null also when the layer that is up is the parents' panel, since the cast fails for it.
ParentGate* ParentGate::up()
{
    return dynamic_cast<ParentGate*>(GrownUpsLayer::up());
}

double ParentGate::restLeft()
{
    // With the end at 130 and the time at 100 there are 30 s left; at 131 the difference is -1 and
    // 0 is returned.
    const double left = restUntil() - Director::instance().time();
    return left > 0 ? left : 0;
}

void ParentGate::newRun()
{
    lastQuestion() = {};
    restUntil() = -1;
}

bool ParentGate::init(std::function<void()> pass)
{
    if (!initOver("parentGate", "gate/panel.png"))
        return false;
    pass_ = std::move(pass);
    // Drawn before build and speak, which choose their pictures and sounds by it.
    question_ = GateQuestion::draw(lastQuestion());
    lastQuestion() = question_;
    entry_ = AnswerEntry(question_.answer());
    build();
    log::event("gate ask " + question_.words());
    playEffect(sounds::popUpOpen);
    speak();
    // Runs on the gate itself, so it goes when the gate does.
    runAction(act::chain({{kTimeoutSeconds, [this] { close("timeout"); }}}));
    return true;
}

void ParentGate::build()
{
    Node* panel = this->panel();
    auto words = Node::create();
    words->setName("gateQuestion");
    panel->addChild(words.get());
    addRow(words.get(), {{"gate/whatIs.png", 0}}, kMiddle, kFirstLineY);
    addRow(words.get(),
           {{std::string("gate/") + question_.factorWord() + ".png", 0},
            {"gate/times.png", kWordGap},
            {std::string("gate/") + question_.tensWord() + ".png", kWordGap},
            {"gate/mark.png", kMarkGap}},
           kMiddle, kSecondLineY, kLineWidth);

    for (int i = 0; i < AnswerEntry::kDigits; ++i)
        slots_[i] = addSprite(panel, "gate/slot.png", "gateSlot" + std::to_string(i),
                              {kMiddle + (i - 1) * kSlotPitch, kSlotsY});

    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column) {
            const int key = kKeypad[row][column];
            // Column 1 is the middle one and rows go down: "1" is at 132, 390, delete at 132, 90
            // and the tick at 428, 90.
            const Vec2 at{kMiddle + (column - 1) * kKeyPitchX, kKeysTopY - row * kKeyPitchY};
            if (key == kDelete) {
                deleteKey_ = addSprite(panel, "gate/keyDelete.png", "keyDelete", at);
            } else if (key == kTick) {
                tickKey_ = addSprite(panel, "gate/keyTick.png", "keyTick", at);
            } else {
                Node* button = addSprite(panel, "gate/key.png", "key" + std::to_string(key), at);
                // A child of its key, so the place is in the key's own space, half its width
                // across.
                addSprite(button, digitPicture(key), "", {button->getContentSize().width / 2, kDigitOnKeyY});
                digitKeys_[key] = button;
            }
        }

    close_ = addSprite(panel, "overlay/cross.png", "gateClose", kCloseAt);
}

// The factor is spoken at 0.3 s, the tens at 2.1 s and the instruction at 3.1 s. The times are
// fixed, so a longer recording would run into the next one unless its slot is changed too.
void ParentGate::speak()
{
    const std::string factor = "sounds/gate/whatIs" + std::to_string(question_.factor) + ".mp3";
    const std::string tens = "sounds/gate/tens" + std::to_string(question_.tens) + ".mp3";
    runAction(act::chain({
        {kSpeechStart, [this, factor] { playEffect(factor); }},
        {kFactorPart, [this, tens] { playEffect(tens); }},
        {kTensPart, [this] { playEffect(kInstruction); }},
    }));
}

// The first hit wins, digits before the other keys. The tick ends the gate however little has been
// typed, because answer treats anything but Right as wrong.
void ParentGate::touched(Vec2 world)
{
    for (int digit = 0; digit < 10; ++digit)
        if (hits(digitKeys_[digit], world)) {
            type(digit);
            return;
        }
    if (hits(deleteKey_, world))
        erase();
    else if (hits(tickKey_, world))
        answer(entry_.confirm());
    else if (hits(close_, world))
        close("cross");
}

void ParentGate::backKey()
{
    close("back");
}

void ParentGate::type(int digit)
{
    const AnswerEntry::Result result = entry_.type(digit);
    // Anything but Typing means that this digit settled the answer, without the tick. The slots
    // are then not redrawn, as the gate leaves at once.
    if (result != AnswerEntry::Result::Typing) {
        answer(result);
        return;
    }
    playEffect(sounds::selection);
    showTyped();
}

void ParentGate::erase()
{
    entry_.erase();
    playEffect(sounds::selection);
    showTyped();
}

// Redraws all slots from the typed text, which serves typing and erasing alike. With "21" typed,
// slots 0 and 1 get the pictures of 2 and 1 and the rest are empty. The old digit is removed
// first, or digits would pile up in a slot.
void ParentGate::showTyped()
{
    const std::string& typed = entry_.typed();
    for (int i = 0; i < AnswerEntry::kDigits; ++i) {
        const bool filled = i < static_cast<int>(typed.size());
        slots_[i]->removeAllChildren();
        slots_[i]->setPicture(filled ? "gate/slotTyped.png" : "gate/slot.png");
        if (filled)
            addSprite(slots_[i], digitPicture(typed[i] - '0'), "",
                      {slots_[i]->getContentSize().width / 2, kDigitInSlotY});
    }
}

void ParentGate::answer(AnswerEntry::Result result)
{
    const bool right = result == AnswerEntry::Result::Right;
    const std::string& typed = entry_.typed();
    log::event("gate answer " + (typed.empty() ? std::string("-") : typed) + (right ? " right" : " wrong"));
    // Moved out of the member before leave, so that the call below does not need the gate any
    // more. A wrong answer drops it and starts the rest that ask checks.
    std::function<void()> pass;
    if (right)
        pass = std::move(pass_);
    else
        restUntil() = Director::instance().time() + kRestSeconds;
    playEffect(right ? sounds::selection : sounds::popUpClose);
    leave();
    // Comes last, when the gate is already hidden, so whatever the function opens does not meet a
    // gate still at work.
    if (pass)
        pass();
}

// Ends the gate without an answer, by the cross, the back key or the timeout. `pass` is not called
// and no rest starts, so the gate can be asked for again without a wait.
void ParentGate::close(const char* why)
{
    log::event(std::string("gate closed ") + why);
    playEffect(sounds::popUpClose);
    leave();
}
