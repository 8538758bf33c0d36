#include "game/screens/ParentGate.h"

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "game/common/Sounds.h"
#include "game/settings/SettingsKeys.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// The numbers of the question, written as words: a grown-up reads them, a small child cannot.
struct NumberWord {
    int value;
    const char* word;
    const char* picture;
};
constexpr NumberWord kNumberWords[] = {
    {2, "two", "gate/two.png"},     {3, "three", "gate/three.png"}, {4, "four", "gate/four.png"},
    {5, "five", "gate/five.png"},   {6, "six", "gate/six.png"},     {7, "seven", "gate/seven.png"},
    {8, "eight", "gate/eight.png"}, {9, "nine", "gate/nine.png"},
};
constexpr int kLowest = kNumberWords[0].value;
constexpr int kNumbers = static_cast<int>(std::size(kNumberWords));

constexpr const char* kDigits[] = {
    "gate/digit0.png", "gate/digit1.png", "gate/digit2.png", "gate/digit3.png", "gate/digit4.png",
    "gate/digit5.png", "gate/digit6.png", "gate/digit7.png", "gate/digit8.png", "gate/digit9.png",
};
constexpr const char* kButtons[ParentGate::kAnswers] = {"gate/answerBlue.png", "gate/answerGreen.png",
                                                        "gate/answerOrange.png", "gate/answerPink.png"};

// Wrong answers lie this close to the sum, so its size gives nothing away.
constexpr int kWrongSpread = 4;

constexpr Vec2 kPanelCentre{320, 480}; // the middle of the screen
// Layout inside the panel, in its own points (560 by 600, origin bottom left).
constexpr float kFirstLineY = 420;  // "What is"
constexpr float kSecondLineY = 342; // "seven plus five?"
constexpr float kWordGap = 8;       // the pictures carry 6 points of margin each side
constexpr float kMarkGap = -10;     // "?" sits close to its number
constexpr float kButtonsY = 175;
constexpr float kButtonPitch = 128; // 104-point buttons, 24 points apart
constexpr Vec2 kCloseAt{540, 580};  // over the panel's top right corner
constexpr float kDigitGap = -4;     // 40-point digit pictures, 36 apart
constexpr float kDigitY = 60;       // the face of the button, above its shadow
constexpr int kShadeOpacity = 150;
constexpr double kPopInSeconds = 0.15;

const NumberWord& wordFor(int value)
{
    for (const NumberWord& number : kNumberWords)
        if (number.value == value)
            return number;
    return kNumberWords[0]; // never: questions are drawn from the table
}

ParentGate*& current()
{
    static ParentGate* gate = nullptr;
    return gate;
}

ParentGate::Question& lastQuestion()
{
    static ParentGate::Question last;
    return last;
}

int below(int n)
{
    return random::next() % n;
}

// Sprites in a row, centred on `centreX` at height `y`, each after the one before.
void addRow(Node* parent, std::vector<std::pair<const char*, float>> pictures, float centreX, float y)
{
    std::vector<RefPtr<Sprite>> sprites;
    float width = 0;
    for (const auto& [picture, gap] : pictures) {
        sprites.push_back(Sprite::create(picture));
        width += (sprites.size() > 1 ? gap : 0) + sprites.back()->getContentSize().width;
    }
    float x = centreX - width / 2;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        if (i > 0)
            x += pictures[i].second;
        const float w = sprites[i]->getContentSize().width;
        sprites[i]->setPosition(x + w / 2, y);
        parent->addChild(sprites[i].get());
        x += w;
    }
}

bool hits(const Node* node, Vec2 world)
{
    return node && node->getParent() &&
           node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(world));
}

} // namespace

void ParentGate::ask(Node* screen, std::function<void()> pass)
{
    if (current() || !screen)
        return;
    if (!SettingsStore::instance().getBool(keys::parentGate, true)) {
        if (pass)
            pass();
        return;
    }
    auto gate = createWithInit<ParentGate>(std::move(pass));
    if (!gate)
        return;
    screen->addChild(gate.get(), 1000);
}

ParentGate* ParentGate::up()
{
    return current();
}

ParentGate::~ParentGate()
{
    // A fixed-priority listener is not tied to a node: it must not outlive the gate.
    if (keyListener_)
        Director::instance().eventDispatcher().removeEventListener(keyListener_.get());
    if (current() == this)
        current() = nullptr;
}

bool ParentGate::init(std::function<void()> pass)
{
    if (!Layer::init())
        return false;
    pass_ = std::move(pass);
    setName("parentGate");
    setGlobalZOrder(kGlobalZ);
    current() = this;

    // In front of everything, claiming every touch: nothing under the gate sees one.
    auto touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    EventDispatcher& events = Director::instance().eventDispatcher();
    events.addEventListenerWithSceneGraphPriority(touches, this);
    keyListener_ = EventListenerKeyboard::create();
    keyListener_->onKeyReleased = [this](KeyCode key) { onKeyReleased(key); };
    events.addEventListenerWithFixedPriority(keyListener_, kKeyPriority);

    question_ = nextQuestion();
    drawAnswers();
    build();
    log::event(std::string("gate ask ") + wordFor(question_.a).word + " plus " + wordFor(question_.b).word);
    playEffect(sounds::popUpOpen);
    runAction(act::chain({{kTimeoutSeconds, [this] { close("timeout"); }}}));
    return true;
}

void ParentGate::forgetLastQuestion()
{
    lastQuestion() = {};
}

ParentGate::Question ParentGate::nextQuestion()
{
    Question& last = lastQuestion();
    Question q;
    q.a = kLowest + below(kNumbers);
    q.b = kLowest + below(kNumbers);
    if (q.a == last.a && q.b == last.b) // never the same twice running
        q.b = kLowest + (q.b - kLowest + 1 + below(kNumbers - 1)) % kNumbers;
    last = q;
    return q;
}

void ParentGate::drawAnswers()
{
    const int sum = question_.sum();
    std::vector<int> wrong;
    for (int n = sum - kWrongSpread; n <= sum + kWrongSpread; ++n)
        if (n != sum && n > 0)
            wrong.push_back(n);
    answers_[0] = sum;
    for (int i = 1; i < kAnswers; ++i) {
        const int pick = below(static_cast<int>(wrong.size()));
        answers_[i] = wrong[pick];
        wrong.erase(wrong.begin() + pick);
    }
    for (int i = kAnswers - 1; i > 0; --i)
        std::swap(answers_[i], answers_[below(i + 1)]);
}

void ParentGate::build()
{
    // The menu dims behind the panel.
    auto shade = Sprite::create("misc/black.png");
    shade->setName("gateShade");
    shade->setAnchorPoint({0, 0});
    shade->setPosition(0, 0);
    const Size band = shade->getContentSize();
    if (band.width > 0 && band.height > 0)
        shade->setScale(640 / band.width, 960 / band.height);
    shade->setOpacity(kShadeOpacity);
    addChild(shade.get(), 0);

    auto panel = Sprite::create("gate/panel.png");
    panel->setName("gatePanel");
    panel->setPosition(kPanelCentre);
    addChild(panel.get(), 1);
    panel_ = panel.get();
    const float middle = panel->getContentSize().width / 2;

    auto words = Node::create();
    words->setName("gateQuestion");
    panel->addChild(words.get());
    addRow(words.get(), {{"gate/whatIs.png", 0}}, middle, kFirstLineY);
    addRow(words.get(),
           {{wordFor(question_.a).picture, 0},
            {"gate/plus.png", kWordGap},
            {wordFor(question_.b).picture, kWordGap},
            {"gate/mark.png", kMarkGap}},
           middle, kSecondLineY);

    for (int i = 0; i < kAnswers; ++i) {
        auto button = Sprite::create(kButtons[i]);
        button->setName("answer" + std::to_string(answers_[i]));
        button->setPosition(middle + (i - (kAnswers - 1) / 2.0f) * kButtonPitch, kButtonsY);
        const std::string digits = std::to_string(answers_[i]);
        const float face = button->getContentSize().width / 2;
        std::vector<std::pair<const char*, float>> row;
        for (char d : digits)
            row.push_back({kDigits[d - '0'], kDigitGap});
        addRow(button.get(), row, face, kDigitY);
        panel->addChild(button.get());
        buttons_[i] = button.get();
    }

    auto cross = Sprite::create("overlay/cross.png");
    cross->setName("gateClose");
    cross->setPosition(kCloseAt);
    panel->addChild(cross.get());
    close_ = cross.get();

    panel->setScale(0.85f);
    panel->runAction(act::scaleTo(kPopInSeconds, 1.0f));
}

bool ParentGate::onTouchBegan(Touch* touch)
{
    if (done_)
        return true;
    const Vec2 world = touch->getLocation();
    for (int i = 0; i < kAnswers; ++i)
        if (hits(buttons_[i], world)) {
            answer(answers_[i]);
            return true;
        }
    if (hits(close_, world))
        close("cross");
    return true;
}

void ParentGate::onKeyReleased(KeyCode key)
{
    if (!done_ && (key == KeyCode::Back || key == KeyCode::Backspace))
        close("back");
}

void ParentGate::answer(int number)
{
    const bool right = number == question_.sum();
    log::event("gate answer " + std::to_string(number) + (right ? " right" : " wrong"));
    std::function<void()> pass;
    if (right)
        pass = std::move(pass_);
    playEffect(right ? sounds::selection : sounds::popUpClose);
    leave();
    if (pass)
        pass();
}

void ParentGate::close(const char* why)
{
    log::event(std::string("gate closed ") + why);
    playEffect(sounds::popUpClose);
    leave();
}

void ParentGate::leave()
{
    done_ = true;
    if (current() == this)
        current() = nullptr;
    if (keyListener_) {
        Director::instance().eventDispatcher().removeEventListener(keyListener_.get());
        keyListener_ = nullptr;
    }
    // Gone from sight at once, but taken away only in the next frame: a listener removed inside
    // its own touch-down no longer swallows that touch, and the button under the finger (the
    // play button lies under the answers) would get it too.
    setVisible(false);
    stopAllActions();
    runAction(act::call([this] { removeFromParent(); }));
}
