// The parent gate before the parents' panel and the links out of the game: a product in words
// whose three-digit answer is typed and confirmed; the panel (and with it the store link and the
// privacy page) opens only after a right answer; a wrong answer closes the gate and rests it, the
// close button, the back key and the timeout close it without a rest; nothing under the gate
// reacts; random tapping does not get through; a grown-up does, in seconds; a seeded run asks the
// same questions; with the gate switched off in the settings the panel opens at once.

#include "game/support/GameHarness.h"
#include "game/support/GateAnswer.h"

#include "engine/audio/SoundLength.h"
#include "engine/audio/VoiceRule.h"
#include "engine/platform/Random.h"
#include "engine/platform/Url.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "game/common/Voices.h"
#include "game/screens/GateQuestion.h"
#include "game/screens/ParentGate.h"

#include <algorithm>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double kTimeout = 20; // the gate closes by itself after this long without an answer
constexpr double kRest = 10;    // after a wrong answer it cannot be asked for this long
const std::string kStoreUrl = "market://search?q=pub%3APomo%20Varn";
const std::string kPrivacyPage = "privacy/policy.html";

engine::SettingsStore& settings()
{
    return engine::SettingsStore::instance();
}

// What a touch or key could set off: sounds, screens, settings, host messages, links, the gate,
// the panel, the overlay's notice and dialog, the exit. The menu's idle loops go on meanwhile.
std::vector<std::string> reactions(const std::vector<std::string>& events)
{
    static const char* const kReactions[] = {
        "effect", "scene ",   "set ", "host-out", "store-link ",     "privacy-link ",
        "gate ",  "parents ", "exit", "popup",    "anim mainAdPort", "anim exitMenu"};
    std::vector<std::string> out;
    for (const auto& event : events)
        for (const char* prefix : kReactions)
            if (event.starts_with(prefix)) {
                out.push_back(event);
                break;
            }
    return out;
}

// What the child would set off under the gate: the play button's press, another screen, the
// overlay's notice or dialog moving.
std::vector<std::string> underTheGate(const std::vector<std::string>& events)
{
    std::vector<std::string> out;
    // This narrows what reactions() has already kept, so "anim " here can only mean mainAdPort or
    // exitMenu, and the menu's other animations stay out. Sounds other than the play button's are
    // dropped, and so are the gate and link lines, because a test that answers or closes the gate
    // causes those itself.
    for (const auto& event : reactions(events))
        if (event == effect("sounds/playBtn.mp3") || event.starts_with("scene ") ||
            event.starts_with("anim ") || event.starts_with("exit"))
            out.push_back(event);
    return out;
}

// Where a grown-up asks: the "more" button, or the link inside the open privacy notice.
enum class Asked { More, NoticeLink };

const char* nameOf(Asked asked)
{
    return asked == Asked::More ? "More" : "NoticeLink";
}

void PrintTo(Asked asked, std::ostream* os)
{
    *os << nameOf(asked);
}

std::string askedName(const ::testing::TestParamInfo<Asked>& info)
{
    return nameOf(info.param);
}

const char* const kKeys[] = {"key0", "key1", "key2", "key3",      "key4",    "key5",     "key6",
                             "key7", "key8", "key9", "keyDelete", "keyTick", "gateClose"};

class Gate : public GameHarness {
protected:
    void SetUp() override
    {
        GameHarness::SetUp();
        engine::setUrlOpener([this](const std::string& url) { opened.push_back(url); });
        waitForEntered("MainMenu");
        wait(4); // past the overlay's start-up
    }
    void TearDown() override
    {
        // The opener captures `this`, so it has to go before the fixture is destroyed. Left in
        // place, a link opened by a later test would write into a dead object.
        engine::setUrlOpener(nullptr);
        GameHarness::TearDown();
    }

    void openNotice()
    {
        tap("privacyBtn");
        wait(1);
    }
    void ask(Asked where)
    {
        if (where == Asked::NoticeLink && !settings().getBool("isAdShowing", false))
            openNotice();
        tap(where == Asked::More ? "more" : "modal/link");
    }
    bool gateUp() const { return gate::shown(); }
    gate::Asked asked() const
    {
        const auto question = gate::lastAsked(lines());
        EXPECT_TRUE(question.has_value()) << "no question in words in the trace";
        return question.value_or(gate::Asked{});
    }
    std::string question() const { return "gate ask " + asked().a + " times " + asked().b; }
    std::string rightAnswer() const { return std::to_string(asked().answer); }
    // Three digits that are not the answer.
    std::string wrongAnswer() const
    {
        const int answer = asked().answer;
        return std::to_string(answer == 999 ? 998 : answer + 1);
    }
    // The gate's lines, the panel's and the links' since `time`, in order.
    std::vector<std::string> gateAndLinks(double time) const
    {
        std::vector<std::string> out;
        for (const auto& event : eventsSince(time))
            if (event.starts_with("gate ") || event.starts_with("parents ") ||
                event.starts_with("store-link ") || event.starts_with("privacy-link "))
                out.push_back(event);
        return out;
    }
    engine::Rect box(const std::string& path) { return headless::Driver::worldBox(node(path)); }
    // Answers given at the gate that end in `verdict` (" right", " wrong").
    int answers(const std::string& verdict) const
    {
        int n = 0;
        for (const auto& line : lines())
            n += line.event.starts_with("gate answer ") && line.event.ends_with(verdict);
        return n;
    }
    std::vector<engine::Rect> keyBoxes()
    {
        std::vector<engine::Rect> boxes;
        for (const char* key : kKeys)
            boxes.push_back(box(key));
        return boxes;
    }

    std::vector<std::string> opened;
};

// --- a right answer ------------------------------------------------------------------------------

class GatePassed : public Gate, public ::testing::WithParamInterface<Asked> {};

TEST_P(GatePassed, OpensTheParentsPanelOnlyAfterTheRightAnswerIsTyped)
{
    if (GetParam() == Asked::NoticeLink)
        openNotice();
    const double start = now();
    ask(GetParam());
    ASSERT_TRUE(gateUp());
    wait(1);
    EXPECT_EQ(gateAndLinks(start), std::vector<std::string>{question()});

    // Typing alone opens nothing: the tick is the answer.
    const std::string right = rightAnswer();
    for (char d : right)
        tap(std::string("key") + d);
    wait(1);
    EXPECT_TRUE(gateUp());
    EXPECT_FALSE(gate::panelShown());
    EXPECT_EQ(gateAndLinks(start).size(), 1u);
    tap("keyTick");

    EXPECT_FALSE(gateUp());
    EXPECT_TRUE(gate::panelShown());
    std::vector<std::string> expected{question(), "gate answer " + right + " right", "parents open"};
    // From the notice's link the page it names opens at once, the panel under it.
    if (GetParam() == Asked::NoticeLink)
        expected.push_back("privacy-link " + kPrivacyPage);
    EXPECT_EQ(gateAndLinks(start), expected);
    EXPECT_EQ(opened, GetParam() == Asked::NoticeLink ? std::vector<std::string>{kPrivacyPage}
                                                      : std::vector<std::string>{});
    EXPECT_EQ(underTheGate(eventsSince(start)), std::vector<std::string>{})
        << "the keypad's touches stay on the gate";
    // The tick's own touch does not reach the panel, whose buttons lie where the keypad was.
    EXPECT_EQ(count("parents sound *") + count("parents gate *") + count("parents closed *"), 0);
    EXPECT_EQ(runningClass(), "MainMenu");
}

TEST_P(GatePassed, TakesTheDeleteKeyToMendASlip)
{
    ask(GetParam());
    const std::string right = rightAnswer();
    tap(std::string("key") + right[0]);
    tap(std::string("key") + (right[1] == '9' ? '0' : char(right[1] + 1))); // a slip
    tap("keyDelete");
    tap("keyDelete");
    tap("keyDelete"); // one more than there are: nothing to take back
    gate::typeAndConfirm(right);
    EXPECT_TRUE(saw("gate answer " + right + " right"));
    EXPECT_TRUE(gate::panelShown());
}

TEST_P(GatePassed, AGrownUpWhoReadsItPassesInAFewSeconds)
{
    if (GetParam() == Asked::NoticeLink)
        openNotice();
    const double start = now();
    ask(GetParam());
    wait(1.5); // reads the question
    gate::typeAndConfirm(rightAnswer(), 0.4);
    EXPECT_TRUE(gate::panelShown());
    EXPECT_LT(now() - start, 3.5);
}

INSTANTIATE_TEST_SUITE_P(Asked, GatePassed, ::testing::Values(Asked::More, Asked::NoticeLink), askedName);

// --- every way back ------------------------------------------------------------------------------

enum class Back { Wrong, EmptyTick, TwoDigits, FourDigits, CloseButton, BackKey, Timeout };

struct WayBack {
    const char* name;
    Back way;
    bool rests; // a wrong answer: the gate cannot be asked again for a while
};
void PrintTo(const WayBack& c, std::ostream* os)
{
    *os << c.name;
}

class GateWayBack : public Gate, public ::testing::WithParamInterface<std::tuple<Asked, WayBack>> {};

TEST_P(GateWayBack, LeavesTheChildWhereSheWasWithNothingOpened)
{
    const auto [where, back] = GetParam();
    if (where == Asked::NoticeLink)
        openNotice();
    const double start = now();
    ask(where);
    ASSERT_TRUE(gateUp());
    std::string expected;
    switch (back.way) {
    case Back::Wrong:
        expected = "gate answer " + wrongAnswer() + " wrong";
        gate::typeAndConfirm(wrongAnswer());
        break;
    case Back::EmptyTick:
        expected = "gate answer - wrong";
        tap("keyTick");
        break;
    case Back::TwoDigits:
        expected = "gate answer " + rightAnswer().substr(0, 2) + " wrong";
        gate::typeAndConfirm(rightAnswer().substr(0, 2));
        break;
    case Back::FourDigits: // a fourth digit is an answer by itself
        expected = "gate answer " + rightAnswer() + "0 wrong";
        for (char d : rightAnswer() + "0")
            tap(std::string("key") + d);
        break;
    case Back::CloseButton:
        expected = "gate closed cross";
        tap("gateClose");
        break;
    case Back::BackKey:
        expected = "gate closed back";
        key(dayloop::HostKey::Back);
        break;
    case Back::Timeout:
        expected = "gate closed timeout";
        wait(kTimeout - kFrame);
        EXPECT_TRUE(gateUp()) << "up until the timeout";
        wait(kFrame);
        break;
    }
    EXPECT_FALSE(gateUp());
    EXPECT_EQ(gateAndLinks(start), (std::vector<std::string>{question(), expected}));
    wait(2);
    EXPECT_EQ(underTheGate(eventsSince(start)), std::vector<std::string>{});
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(gate::panelShown());

    // Still in the game, where she was: the menu with no exit dialog, the notice still open.
    EXPECT_EQ(runningClass(), "MainMenu");
    EXPECT_FALSE(saw(anim("exitMenu", "exitIn"))) << "the back key was the gate's alone";
    if (where == Asked::NoticeLink) {
        EXPECT_TRUE(settings().getBool("isAdShowing", false));
        EXPECT_TRUE(node("modal/link")->isVisible());
        EXPECT_FALSE(saw(anim("mainAdPort", "policyOutGoing")));
    }

    // Asked again: after a wrong answer the gate rests, otherwise a new question comes at once.
    const double again = now();
    ask(where);
    EXPECT_EQ(gateUp(), !back.rests);
    EXPECT_EQ(eventsSince(again, "gate"),
              std::vector<std::string>{back.rests ? "gate resting" : gateAndLinks(again).at(0)});
    EXPECT_EQ(count("gate ask *"), back.rests ? 1 : 2);
}

std::string wayName(const ::testing::TestParamInfo<std::tuple<Asked, WayBack>>& info)
{
    return std::string(nameOf(std::get<0>(info.param))) + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Ways, GateWayBack,
                         ::testing::Combine(::testing::Values(Asked::More, Asked::NoticeLink),
                                            ::testing::Values(WayBack{"WrongAnswer", Back::Wrong, true},
                                                              WayBack{"EmptyTick", Back::EmptyTick, true},
                                                              WayBack{"TwoDigits", Back::TwoDigits, true},
                                                              WayBack{"FourDigits", Back::FourDigits, true},
                                                              WayBack{"CloseButton", Back::CloseButton,
                                                                      false},
                                                              WayBack{"BackKey", Back::BackKey, false},
                                                              WayBack{"Timeout", Back::Timeout, false})),
                         wayName);

// --- the rest after a wrong answer ---------------------------------------------------------------

class GateRest : public Gate, public ::testing::WithParamInterface<Asked> {
protected:
    // The button that asks, and the picture of it that dims.
    engine::Node* button() { return node(GetParam() == Asked::More ? "more" : "modal/link"); }
    engine::Node* dimmed() { return GetParam() == Asked::More ? node("more/btn") : node("modal/link"); }
    engine::Node* badge() { return button()->getChildByName("gateRestBadge"); }
};

TEST_P(GateRest, LastsItsTenSecondsAndTheButtonShowsIt)
{
    ask(GetParam());
    const int shownOpacity = dimmed()->getOpacity();
    wait(1);
    gate::typeAndConfirm(wrongAnswer());
    const double wrong = now();
    ASSERT_NE(badge(), nullptr);
    wait(kFrame);
    EXPECT_TRUE(badge()->isVisible()) << "a little clock on the button";
    EXPECT_LT(dimmed()->getOpacity(), shownOpacity) << "the button dims";
    const float handAtStart = badge()->getChildByName("gateRestHand")->getRotation();
    wait(kRest / 2);
    EXPECT_GT(badge()->getChildByName("gateRestHand")->getRotation(), handAtStart + 90)
        << "its hand goes round";

    // Up to its end nothing asks; a frame after, the gate asks again.
    wait(wrong + kRest - kFrame - now());
    ask(GetParam());
    EXPECT_FALSE(gateUp());
    EXPECT_EQ(count("gate resting"), 1);
    EXPECT_TRUE(badge()->isVisible());
    wait(2 * kFrame);
    EXPECT_FALSE(badge()->isVisible());
    EXPECT_EQ(dimmed()->getOpacity(), shownOpacity);
    ask(GetParam());
    EXPECT_TRUE(gateUp());
    EXPECT_EQ(count("gate ask *"), 2);
}

TEST_P(GateRest, OutlastsTheMenuLeftAndEnteredAgain)
{
    ask(GetParam());
    gate::typeAndConfirm(wrongAnswer());
    const double wrong = now();
    wait(kFrame); // the gate is taken away
    if (GetParam() == Asked::NoticeLink) {
        tap("modal/btnOk"); // the menu takes no touch while the notice is open
        wait(0.6);
    }
    tap("play");
    waitForEntered("GamePlaySceneSelection");
    tap("home");
    waitForEntered("MainMenu");
    wait(4.1); // the overlay's start-up
    ASSERT_LT(now() - wrong, kRest);
    ask(GetParam());
    EXPECT_FALSE(gateUp());
    EXPECT_TRUE(badge()->isVisible());
    wait(wrong + kRest + kFrame - now());
    ask(GetParam());
    EXPECT_TRUE(gateUp());
}

INSTANTIATE_TEST_SUITE_P(Asked, GateRest, ::testing::Values(Asked::More, Asked::NoticeLink), askedName);

// --- nothing under it ----------------------------------------------------------------------------

class GateOver : public Gate, public ::testing::WithParamInterface<Asked> {};

TEST_P(GateOver, NothingUnderItReactsToATouch)
{
    ask(GetParam());
    wait(4); // it has spoken
    ASSERT_TRUE(gateUp());
    const auto own = keyBoxes();
    const auto onTheGate = [&](engine::Vec2 p) {
        return std::any_of(own.begin(), own.end(), [p](const engine::Rect& r) { return r.containsPoint(p); });
    };

    std::vector<engine::Vec2> points;
    for (const char* under : {"play", "more", "privacyBtn", "modal/cross", "modal/btnOk", "modal/link"})
        points.push_back(centre(under));
    points.push_back({550, 46.17f}); // the sound button
    for (float x = 8; x < 640; x += 24)
        for (float y = 8; y < 960; y += 24)
            points.push_back({x, y});

    const double start = now();
    int tapped = 0;
    for (const engine::Vec2 p : points)
        if (!onTheGate(p)) {
            tap(p);
            ++tapped;
        }
    ASSERT_GT(tapped, 700);
    wait(2);
    EXPECT_TRUE(gateUp());
    EXPECT_EQ(reactions(eventsSince(start)), std::vector<std::string>{})
        << "no sound, no screen, no setting, no link";
    EXPECT_TRUE(opened.empty());
}

INSTANTIATE_TEST_SUITE_P(Asked, GateOver, ::testing::Values(Asked::More, Asked::NoticeLink), askedName);

// The exit dialog brought in within the overlay's first 4 s: its start-up callback opens the
// touch gate under the dialog, so "more" can still be pressed; the gate then covers the dialog.
class GateOverTheExitDialog : public GameHarness {
protected:
    void SetUp() override
    {
        GameHarness::SetUp();
        waitForEntered("MainMenu");
    }
};

TEST_F(GateOverTheExitDialog, TheDialogsButtonsAndTheBackKeyDoNotReachIt)
{
    key(dayloop::HostKey::Back);
    wait(4.5);
    ASSERT_TRUE(saw(anim("exitMenu", "exitIn")));
    tap("more");
    ASSERT_TRUE(gate::shown());
    wait(0.5);

    // The dialog's buttons lie under the keypad: a key pressed over them is the gate's alone.
    const double start = now();
    int overButtons = 0;
    for (const char* button : {"bg/yes", "bg/no"}) {
        const engine::Rect under = headless::Driver::worldBox(node(button));
        for (const char* key : {"key1", "key2", "key3", "key4", "key5", "key6", "key7", "key8", "key9"}) {
            const engine::Rect over = headless::Driver::worldBox(node(key));
            if (!over.intersectsRect(under))
                continue;
            const engine::Vec2 both{
                (std::max(over.minX(), under.minX()) + std::min(over.maxX(), under.maxX())) / 2,
                (std::max(over.minY(), under.minY()) + std::min(over.maxY(), under.maxY())) / 2};
            tap("keyDelete"); // never four digits: the gate stays up
            tap(both);
            ++overButtons;
        }
    }
    EXPECT_GT(overButtons, 0);
    EXPECT_TRUE(gate::shown());
    tap("bg/yes");
    tap("bg/no");
    wait(1);
    EXPECT_FALSE(dayloop::Runtime::exitStatus().has_value());
    for (const auto& event : reactions(eventsSince(start)))
        EXPECT_EQ(event, effect("sounds/selection.mp3")) << "only the keys' own clicks";

    key(dayloop::HostKey::Back);
    EXPECT_EQ(eventsSince(start, "gate"), std::vector<std::string>{"gate closed back"});
    EXPECT_FALSE(saw(anim("exitMenu", "exitOut"))) << "the dialog is still up";
}

// --- by chance -----------------------------------------------------------------------------------

// A child at the main menu taps anywhere, again and again, a few times a second, the "more"
// button and the privacy notice's link among the rest; the gate comes up over and over, rests
// after each wrong answer, and is never passed.
TEST_F(Gate, AChildTappingAtRandomNeverGetsThrough)
{
    engine::random::seed(2024);
    const auto pick = [](float below) { return engine::random::unit() * below; };
    const engine::Rect play = box("play");
    int taps = 0;
    for (; taps < 20000; ++taps) {
        const float choice = pick(1);
        if (gateUp()) {
            tap(engine::Vec2{pick(640), pick(960)}); // anywhere on it
        } else if (settings().getBool("isAdShowing", false)) {
            tap(choice < 0.6f ? "modal/link" : "modal/btnOk");
        } else if (choice < 0.7f) {
            tap("more"); // her favourite button
        } else if (choice < 0.8f) {
            tap("privacyBtn");
        } else {
            engine::Vec2 p{pick(640), pick(960)}; // anywhere but the play button, which leaves
            if (!play.containsPoint(p))
                tap(p);
        }
        wait(0.1 + pick(0.4));
        ASSERT_EQ(runningClass(), "MainMenu") << "tap " << taps;
    }
    const int openings = count("gate ask *");
    const int wrong = answers(" wrong"), right = answers(" right");
    EXPECT_GT(openings, 300) << "the gate came up again and again";
    EXPECT_GT(wrong, openings / 2) << "most openings end in a wrong answer";
    EXPECT_GT(count("gate resting"), 100);
    EXPECT_EQ(right, 0);
    EXPECT_EQ(count("parents open"), 0);
    EXPECT_TRUE(opened.empty());
    std::cout << "[ measure  ] " << taps << " random taps, " << openings << " openings of the gate, " << wrong
              << " wrong answers, " << count("gate resting") << " taps on a resting gate, " << right
              << " passed\n";
}

// Each opening pressed at random on its keys until it closes, many times over (each opening as
// the first of a run, so without the rest between them): the share that passes is far under one
// in a thousand.
TEST_F(Gate, RandomPressesOnItsKeysPassFarLessThanOnceInAThousandOpenings)
{
    engine::random::seed(77);
    constexpr int kOpenings = 20000;
    std::map<std::string, engine::Vec2> keys;
    int passes = 0, presses = 0;
    for (int opening = 0; opening < kOpenings; ++opening) {
        ParentGate::newRun();
        const double asked = now();
        tap("more");
        ASSERT_TRUE(gateUp()) << "opening " << opening;
        if (keys.empty())
            for (const char* key : kKeys)
                keys[key] = centre(key);
        while (gateUp()) {
            auto it = keys.begin();
            std::advance(it, engine::random::next() % static_cast<int>(keys.size()));
            tap(it->second);
            ++presses;
        }
        if (gate::panelShown()) {
            ++passes;
            key(dayloop::HostKey::Back);
        }
        wait(kFrame); // the gate is taken away in the next frame
        ASSERT_LT(now() - asked, 1.0);
        if (opening % 500 == 0)
            clearTrace();
    }
    EXPECT_LT(passes * 1000, kOpenings) << passes << " of " << kOpenings;
    EXPECT_LT(passes, 10) << "once in about 22,000 openings";
    std::cout << "[ measure  ] " << kOpenings << " openings pressed at random (" << presses
              << " presses): " << passes << " passed\n";
}

// --- the questions -------------------------------------------------------------------------------

std::vector<std::string> picturesOf(engine::Node* row)
{
    std::vector<std::string> pictures;
    for (const auto& child : row->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get()))
            pictures.push_back(sprite->picture());
    return pictures;
}

TEST_F(Gate, EachOpeningAsksANewQuestionInWordsWithAThreeDigitAnswerAndSpeaksIt)
{
    std::vector<std::string> questions;
    for (int opening = 0; opening < 12; ++opening) {
        const double start = now();
        tap("more");
        ASSERT_TRUE(gateUp());
        const gate::Asked q = asked();
        questions.push_back(q.a + " times " + q.b);
        EXPECT_GE(q.answer, 100) << questions.back();
        EXPECT_LE(q.answer, 999) << questions.back();

        // The grown-up reads the question in words...
        const auto& rows = node("gateQuestion")->getChildren();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(picturesOf(rows[0].get()), std::vector<std::string>{"gate/whatIs.png"});
        EXPECT_EQ(picturesOf(rows[1].get()),
                  (std::vector<std::string>{"gate/" + q.a + ".png", "gate/times.png", "gate/" + q.b + ".png",
                                            "gate/mark.png"}));
        const auto& words = rows[1]->getChildren();
        EXPECT_LE(headless::Driver::worldBox(words.back().get()).maxX() -
                      headless::Driver::worldBox(words.front().get()).minX(),
                  540)
            << "inside the panel";
        // ...and hears it, in its two parts, then what to do.
        const int factor = *gate::numberOf(q.a), tens = *gate::numberOf(q.b);
        wait(3.2);
        EXPECT_EQ(eventsSince(start, "effect"),
                  (std::vector<std::string>{kEffectsStop, effect("sounds/selection.mp3"),
                                            effect("sounds/pop_up_open.mp3"),
                                            effect("sounds/gate/whatIs" + std::to_string(factor) + ".mp3"),
                                            effect("sounds/gate/tens" + std::to_string(tens) + ".mp3"),
                                            effect("sounds/gate/typeTheAnswer.mp3")}));
        EXPECT_TRUE(cameAt(effect("sounds/gate/tens" + std::to_string(tens) + ".mp3"), start, 0.3 + 1.8));
        EXPECT_TRUE(cameAt(effect("sounds/gate/typeTheAnswer.mp3"), start, 0.3 + 1.8 + 1.0));

        // Its keys are big enough for a finger, apart, and on the screen.
        const std::vector<engine::Rect> boxes = keyBoxes();
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_GE(boxes[i].size.width, 70) << kKeys[i];
            EXPECT_GE(boxes[i].size.height, 70) << kKeys[i];
            EXPECT_TRUE(engine::Rect(0, 0, 640, 960).containsPoint({boxes[i].minX(), boxes[i].minY()}) &&
                        engine::Rect(0, 0, 640, 960).containsPoint({boxes[i].maxX(), boxes[i].maxY()}))
                << kKeys[i] << " lies on the screen";
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                engine::Rect grown = boxes[i];
                grown.origin = grown.origin - engine::Vec2{10, 10};
                grown.size.width += 20;
                grown.size.height += 20;
                EXPECT_FALSE(grown.intersectsRect(boxes[j]))
                    << kKeys[i] << " and " << kKeys[j] << " lie 10 points apart";
            }
        }
        tap("gateClose");
        wait(0.5);
    }
    for (std::size_t i = 1; i < questions.size(); ++i)
        EXPECT_NE(questions[i], questions[i - 1]) << "opening " << i;
    EXPECT_GE(std::set<std::string>(questions.begin(), questions.end()).size(), 8u) << "drawn, not cycled";
}

// What is heard of the spoken question is the mixer's voice rule over what the game asks: each part
// comes after the one before has ended and is heard whole, at full gain from its first sample to its
// last, though each is asked on a fixed slot that its file outlasts a little.
TEST_F(Gate, ItsSpokenPartsAreHeardWholeOneAfterTheOther)
{
    for (int opening = 0; opening < 3; ++opening) {
        const double start = now();
        tap("more");
        ASSERT_TRUE(gateUp());
        wait(3.2);
        struct Heard {
            std::string path;
            engine::VoiceRule::Id id;
            double length;
        };
        // The backends' rule, but holding the effects down for long enough that it forgets no
        // line while the test looks (the hold changes only the effects' gains).
        engine::VoiceRule::Tuning tuning;
        tuning.duckHold = 1e3;
        engine::VoiceRule rule(tuning);
        std::vector<Heard> parts;
        for (const auto& line : lines()) {
            const std::string prefix = "effect sounds/gate/";
            if (line.time < start - 1e-9 || !line.event.starts_with(prefix))
                continue;
            const std::string path = line.event.substr(7, line.event.rfind(" loop=") - 7);
            const auto length = engine::soundFileSeconds(std::filesystem::path(ASSET_DIR) / path);
            ASSERT_TRUE(length) << path;
            parts.push_back({path, rule.add(soundRole(path), line.time, *length), *length});
        }
        ASSERT_EQ(parts.size(), 3u) << "the question's two parts and what to do";
        for (std::size_t k = 0; k < parts.size(); ++k) {
            const Heard& part = parts[k];
            const double from = rule.startOf(part.id);
            ASSERT_NE(from, engine::VoiceRule::kForever) << part.path << " is never heard";
            const engine::VoiceRule::Piece heard = rule.gain(part.id, from);
            EXPECT_EQ(heard.gain, 1.0f) << part.path;
            EXPECT_EQ(heard.perSecond, 0.0f) << part.path;
            EXPECT_GE(heard.until, from + part.length - 1e-9) << part.path << " fades out before its end";
            if (k > 0) {
                const Heard& before = parts[k - 1];
                EXPECT_GE(from, rule.startOf(before.id) + before.length - 1e-9)
                    << part.path << " starts before " << before.path << " has ended";
            }
        }
        tap("gateClose");
        wait(0.5);
    }
}

TEST_F(Gate, ShowsWhatIsTypedInTheAnswersPlaces)
{
    tap("more");
    const auto shown = [this] {
        std::string digits;
        for (int i = 0; i < 3; ++i) {
            auto* slot = dynamic_cast<engine::Sprite*>(node("gateSlot" + std::to_string(i)));
            const auto& children = slot->getChildren();
            EXPECT_EQ(slot->picture(), children.empty() ? "gate/slot.png" : "gate/slotTyped.png");
            for (const auto& child : children)
                digits +=
                    dynamic_cast<engine::Sprite*>(child.get())->picture().substr(10, 1); // gate/digitN.png
        }
        return digits;
    };
    EXPECT_EQ(shown(), "");
    tap("key4");
    tap("key0");
    EXPECT_EQ(shown(), "40");
    tap("keyDelete");
    tap("key7");
    tap("key2");
    EXPECT_EQ(shown(), "472");
}

TEST_F(Gate, ARunWithTheSameSeedAsksTheSameQuestions)
{
    const auto play = [this] {
        std::vector<std::string> asked;
        for (int opening = 0; opening < 4; ++opening) {
            tap("more");
            // The window starts a microsecond before the present, so it takes in the line this tap
            // has just written but not the questions of earlier rounds. If the gate didn't ask,
            // at(0) throws and the test fails.
            asked.push_back(eventsSince(now() - 1e-6, "gate ask").at(0));
            key(dayloop::HostKey::Back);
            wait(0.5);
        }
        return asked;
    };
    const auto first = play();
    // Starts the game again and repeats the waits of SetUp, so both runs reach their first tap in
    // the same way and the four questions can be compared one by one.
    boot();
    waitForEntered("MainMenu");
    wait(4);
    EXPECT_EQ(play(), first);
}

// --- the setting ---------------------------------------------------------------------------------

struct Setting {
    const char* name;
    // An empty value is a case of its own: it checks what the game does when the key was never
    // stored, which must be the same as with the gate switched on.
    std::optional<bool> stored; // nothing: never written
    bool gated;
};
void PrintTo(const Setting& c, std::ostream* os)
{
    *os << c.name;
}

class GateSetting : public Gate, public ::testing::WithParamInterface<std::tuple<Asked, Setting>> {};

TEST_P(GateSetting, OffOpensThePanelAtOnceWithoutAQuestion)
{
    const auto [where, setting] = GetParam();
    if (where == Asked::NoticeLink)
        openNotice();
    if (setting.stored)
        settings().setBool("parentGate", *setting.stored);
    const double start = now();
    ask(where);
    EXPECT_EQ(gateUp(), setting.gated);
    EXPECT_EQ(gate::panelShown(), !setting.gated);
    if (setting.gated) {
        EXPECT_TRUE(opened.empty());
        gate::typeAndConfirm(rightAnswer());
    } else {
        std::vector<std::string> expected{"parents open"};
        if (where == Asked::NoticeLink)
            expected.push_back("privacy-link " + kPrivacyPage);
        EXPECT_EQ(gateAndLinks(start), expected);
    }
    EXPECT_TRUE(gate::panelShown());
    EXPECT_EQ(opened.size(), where == Asked::NoticeLink ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, GateSetting,
    ::testing::Combine(::testing::Values(Asked::More, Asked::NoticeLink),
                       ::testing::Values(Setting{"Absent", std::nullopt, true}, Setting{"On", true, true},
                                         Setting{"Off", false, false})),
    [](const auto& p) { return std::string(nameOf(std::get<0>(p.param))) + std::get<1>(p.param).name; });

// --- the question and the typing, apart from the screen -----------------------------------------

TEST(GateQuestion, EveryQuestionIsAOneDigitNumberTimesTensWithAThreeDigitAnswer)
{
    engine::random::seed(5);
    std::set<std::string> seen;
    GateQuestion last;
    for (int i = 0; i < 4000; ++i) {
        const GateQuestion q = GateQuestion::draw(last);
        EXPECT_NE(q, last) << "never the same twice running";
        EXPECT_GE(q.factor, 3);
        EXPECT_LE(q.factor, 9);
        EXPECT_EQ(q.tens % 10, 0);
        EXPECT_GE(q.tens, 20);
        EXPECT_LE(q.tens, 90);
        EXPECT_EQ(std::to_string(q.answer()).size(), 3u) << q.words();
        // The words say the numbers (read back with the test's own table).
        const std::string words = q.words();
        const std::size_t times = words.find(" times ");
        ASSERT_NE(times, std::string::npos);
        EXPECT_EQ(gate::numberOf(words.substr(0, times)), q.factor) << words;
        EXPECT_EQ(gate::numberOf(words.substr(times + 7)), q.tens) << words;
        seen.insert(words);
        last = q;
    }
    // 7 factors by 8 tens, less 3 x 20, 3 x 30 and 4 x 20 (two-digit answers): all of them come.
    EXPECT_EQ(seen.size(), 53u);
}

struct Typing {
    const char* name;
    std::string presses; // digits, 'd' for delete, 't' for the tick
    AnswerEntry::Result result;
    std::string typed;
};
void PrintTo(const Typing& c, std::ostream* os)
{
    *os << c.name;
}

class AnswerTyping : public ::testing::TestWithParam<Typing> {};

TEST_P(AnswerTyping, EndsInTheAnswerOnlyWithTheRightDigitsAndTheTick)
{
    const Typing& c = GetParam();
    AnswerEntry entry(210);
    AnswerEntry::Result result = AnswerEntry::Result::Typing;
    for (char press : c.presses) {
        ASSERT_EQ(result, AnswerEntry::Result::Typing) << "a press after the answer";
        if (press == 'd')
            entry.erase();
        else if (press == 't')
            result = entry.confirm();
        else
            result = entry.type(press - '0');
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(entry.typed(), c.typed);
}

INSTANTIATE_TEST_SUITE_P(Presses, AnswerTyping,
                         ::testing::Values(Typing{"Right", "210t", AnswerEntry::Result::Right, "210"},
                                           Typing{"NoTickYet", "210", AnswerEntry::Result::Typing, "210"},
                                           Typing{"Wrong", "211t", AnswerEntry::Result::Wrong, "211"},
                                           Typing{"EmptyTick", "t", AnswerEntry::Result::Wrong, ""},
                                           Typing{"Short", "21t", AnswerEntry::Result::Wrong, "21"},
                                           Typing{"LeadingZero", "0210", AnswerEntry::Result::Wrong, "0210"},
                                           Typing{"FourthDigit", "2100", AnswerEntry::Result::Wrong, "2100"},
                                           Typing{"Mended", "29d10t", AnswerEntry::Result::Right, "210"},
                                           Typing{"DeleteOnNothing", "dd210t", AnswerEntry::Result::Right,
                                                  "210"},
                                           Typing{"DeletedAll", "210dddt", AnswerEntry::Result::Wrong, ""}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
