// The parent gate before the links out of the game: the main menu's store link and the notice's
// privacy page open only after a right answer, and then exactly once; a wrong answer, the close
// button, the back key and the timeout each leave the child in the game; nothing under the gate
// reacts; every opening asks a new question whose answer is on a button; a seeded run asks the
// same questions; with the gate switched off in the settings the links open at once.

#include "game/support/GameHarness.h"
#include "game/support/GateAnswer.h"

#include "engine/platform/Url.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double kTimeout = 20; // the gate closes by itself after this long without an answer
const std::string kStoreUrl = "market://search?q=pub%3APomo%20Varn";
const std::string kPrivacyUrl = "https://pomovarn.example/privacy";

engine::SettingsStore& settings()
{
    return engine::SettingsStore::instance();
}

// What a touch or key could set off: sounds, screens, settings, host messages, links, the gate,
// the overlay's notice and dialog, the exit. The menu's idle loops go on meanwhile.
std::vector<std::string> reactions(const std::vector<std::string>& events)
{
    // A trailing space in a prefix stops it from matching a longer first word, so "gate " takes
    // "gate ask" but would not take a line that began with "gates". "effect", "exit" and "popup"
    // have no such end, so whatever begins with them counts.
    static const char* const kReactions[] = {"effect",      "scene ",          "set ",         "host-out",
                                             "store-link ", "privacy-link ",   "gate ",        "exit",
                                             "popup",       "anim mainAdPort", "anim exitMenu"};
    std::vector<std::string> out;
    for (const auto& event : events)
        for (const char* prefix : kReactions)
            if (event.starts_with(prefix)) {
                out.push_back(event);
                // One matching prefix is enough. Without the break, an event that fitted two
                // prefixes would be listed twice and upset the exact comparisons in the tests.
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

enum class Link { Store, Privacy };

struct LinkOut {
    const char* name;
    // Tests add a space and the URL to match the whole line, or " *" to match the event with
    // whatever address follows.
    const char* event; // its trace line: "<event> <url>"
    std::string url;
};

LinkOut linkOut(Link link)
{
    return link == Link::Store ? LinkOut{"Store", "store-link", kStoreUrl}
                               : LinkOut{"Privacy", "privacy-link", kPrivacyUrl};
}

// Brings the game to a settled main menu with a recorder in place of the real URL opener. Tests
// then compare two witnesses: `opened` holds the addresses that reached the platform, and the
// trace holds the gate and link lines in the order they happened. GoogleTest builds a new fixture
// for each test, so `opened` starts empty every time.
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

    // Where a child finds the link: the "more" button, or the link inside the open notice.
    void openNotice()
    {
        tap("privacyBtn");
        wait(1);
    }
    void askFor(Link link)
    {
        // The isAdShowing setting tells whether the notice is already open. That lets a test open
        // the notice beforehand, or call askFor() a second time after the gate has closed over an
        // open notice, without pressing "privacyBtn" again.
        if (link == Link::Privacy && !settings().getBool("isAdShowing", false))
            openNotice();
        tap(link == Link::Store ? "more" : "modal/link");
    }

    bool gateUp() const { return gate::shown(); }
    gate::Asked asked() const
    {
        // Reads the latest question from the trace, so it is meaningful only after the gate has
        // opened. GoogleTest's ASSERT macros can't be used in a function that returns a value. A
        // missing question is therefore recorded as a failure and an empty Asked is returned.
        const auto question = gate::lastAsked(lines());
        EXPECT_TRUE(question.has_value()) << "no question in words in the trace";
        return question.value_or(gate::Asked{});
    }
    // The numbers on the gate's buttons, as their names give them.
    std::vector<int> shownAnswers() const
    {
        std::vector<int> shown;
        // Buttons are looked up by name from "answer0" to "answer40", which gives the numbers in
        // ascending order, not in their order on the screen. A number above 40 would go unseen,
        // and the test that expects four buttons would then fail.
        for (int n = 0; n <= 40; ++n)
            if (headless::Driver::find("answer" + std::to_string(n)))
                shown.push_back(n);
        return shown;
    }
    std::string buttonFor(int n) const { return "answer" + std::to_string(n); }
    std::string wrongButton() const
    {
        // Picks the smallest number shown that isn't the sum: with 5, 7, 9 and 12 on the buttons
        // and a sum of 5, the result is "answer7".
        for (int n : shownAnswers())
            if (n != asked().sum)
                return buttonFor(n);
        ADD_FAILURE() << "every button shows the sum";
        return "";
    }
    // The gate's lines and the links' since `time`, in order.
    std::vector<std::string> gateAndLinks(double time) const
    {
        std::vector<std::string> out;
        // The order of the trace is kept, so comparing the whole list also proves that a link line
        // came after the right answer and that nothing came between them.
        for (const auto& event : eventsSince(time))
            if (event.starts_with("gate ") || event.starts_with("store-link ") ||
                event.starts_with("privacy-link "))
                out.push_back(event);
        return out;
    }
    engine::Rect box(const std::string& path) { return headless::Driver::worldBox(node(path)); }
    // Boxes of what the gate itself answers to.
    std::vector<engine::Rect> gateButtons()
    {
        // The close button comes first, then the answers. The touch test uses these boxes to leave
        // out points where the gate is meant to react.
        std::vector<engine::Rect> boxes{box("gateClose")};
        for (int n : shownAnswers())
            boxes.push_back(box(buttonFor(n)));
        return boxes;
    }

    std::vector<std::string> opened;
};

std::string linkName(const ::testing::TestParamInfo<Link>& info)
{
    return linkOut(info.param).name;
}

// --- a right answer ------------------------------------------------------------------------------

class GatedLink : public Gate, public ::testing::WithParamInterface<Link> {};

TEST_P(GatedLink, OpensOnlyAfterARightAnswerAndThenExactlyOnce)
{
    const LinkOut link = linkOut(GetParam());
    // The notice is opened before `start` is taken. If askFor() had to open it, the notice's own
    // movement would fall inside the measured time and look like something set off under the gate.
    if (GetParam() == Link::Privacy)
        openNotice();
    const double start = now();
    askFor(GetParam());
    ASSERT_TRUE(gateUp());
    wait(1);
    EXPECT_TRUE(opened.empty()) << "the link waits for the grown-up";
    const gate::Asked question = asked();
    // A full second after the tap, the question is still the only line, so neither an answer nor a
    // link has slipped in.
    EXPECT_EQ(gateAndLinks(start),
              std::vector<std::string>{"gate ask " + question.a + " plus " + question.b});

    const std::string right = buttonFor(question.sum);
    // The place is noted while the button still exists. The later taps go to this point, because
    // by then the gate is down and the button can't be looked up by name.
    const engine::Vec2 where = centre(right);
    tap(right);
    EXPECT_EQ(opened, std::vector<std::string>{link.url});
    EXPECT_EQ(gateAndLinks(start),
              (std::vector<std::string>{"gate ask " + question.a + " plus " + question.b,
                                        "gate answer " + std::to_string(question.sum) + " right",
                                        std::string(link.event) + " " + link.url}));
    EXPECT_FALSE(gateUp());
    EXPECT_EQ(underTheGate(eventsSince(start)), std::vector<std::string>{})
        << "the answer's touch stays on the gate";

    // Tapping on where the answer was, and waiting out the timeout, open nothing more.
    tap(where);
    tap(where);
    // Waits 21 s, one more than the timeout. If the right answer left the gate's timer running, it
    // would show up now as a "gate closed" line or a second opening.
    wait(kTimeout + 1);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(count(std::string(link.event) + " *"), 1);
    EXPECT_FALSE(saw("gate closed *"));
    EXPECT_EQ(runningClass(), "MainMenu");
}

INSTANTIATE_TEST_SUITE_P(Links, GatedLink, ::testing::Values(Link::Store, Link::Privacy), linkName);

// --- every way back ------------------------------------------------------------------------------

enum class Back { WrongAnswer, CloseButton, BackKey, Timeout };

// Two links and four ways back give eight cases, each of which must end in the same place.
class GateWayBack : public Gate, public ::testing::WithParamInterface<std::tuple<Link, Back>> {};

TEST_P(GateWayBack, LeavesTheChildWhereSheWasWithNoLinkOpened)
{
    const auto [which, way] = GetParam();
    const LinkOut link = linkOut(which);
    if (which == Link::Privacy)
        openNotice();
    const double start = now();
    askFor(which);
    ASSERT_TRUE(gateUp());
    const gate::Asked question = asked();
    std::string expected;
    switch (way) {
    case Back::WrongAnswer: {
        const std::string wrong = wrongButton();
        // Six is the length of "answer", so "answer12" leaves "12" and the expected line is "gate
        // answer 12 wrong".
        expected = "gate answer " + wrong.substr(6) + " wrong";
        tap(wrong);
        break;
    }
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
        // Closes in on the timeout from both sides: one frame short of 20 s the gate is still up
        // with only its question in the trace, and the next frame must take it down. A timer that
        // ran early or late by more than a frame would fail here.
        wait(kTimeout - kFrame);
        EXPECT_TRUE(gateUp()) << "up until the timeout";
        EXPECT_EQ(gateAndLinks(start).size(), 1u);
        wait(kFrame);
        break;
    }
    EXPECT_FALSE(gateUp());
    EXPECT_EQ(gateAndLinks(start),
              (std::vector<std::string>{"gate ask " + question.a + " plus " + question.b, expected}));
    // Gives delayed effects two seconds to appear before the checks that nothing happened.
    wait(2);
    EXPECT_EQ(underTheGate(eventsSince(start)), std::vector<std::string>{});
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(saw(std::string(link.event) + " *"));

    // Still in the game, where she was: the menu with no exit dialog, the notice still open.
    EXPECT_EQ(runningClass(), "MainMenu");
    EXPECT_FALSE(saw(anim("exitMenu", "exitIn"))) << "the back key was the gate's alone";
    if (which == Link::Privacy) {
        EXPECT_TRUE(settings().getBool("isAdShowing", false));
        EXPECT_TRUE(node("modal/link")->isVisible());
        EXPECT_FALSE(saw(anim("mainAdPort", "policyOutGoing")));
    }
    // And the way is there again, behind a new question.
    askFor(which);
    // One question from the first opening and one from this one. A gate that came back with the
    // old question and no new "gate ask" line would leave the count at 1.
    EXPECT_EQ(count("gate ask *"), 2);
    EXPECT_TRUE(gateUp());
}

std::string wayName(const ::testing::TestParamInfo<std::tuple<Link, Back>>& info)
{
    // Indexed by the value of Back, so the names must stay in the order of that enum.
    // Back::BackKey is 2 and picks "BackKey", which makes the case "StoreBackKey" or
    // "PrivacyBackKey".
    static const char* const kWays[] = {"WrongAnswer", "CloseButton", "BackKey", "Timeout"};
    return std::string(linkOut(std::get<0>(info.param)).name) + kWays[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Ways, GateWayBack,
                         ::testing::Combine(::testing::Values(Link::Store, Link::Privacy),
                                            ::testing::Values(Back::WrongAnswer, Back::CloseButton,
                                                              Back::BackKey, Back::Timeout)),
                         wayName);

// --- nothing under it ----------------------------------------------------------------------------

class GateOver : public Gate, public ::testing::WithParamInterface<Link> {};

TEST_P(GateOver, NothingUnderItReactsToATouch)
{
    askFor(GetParam());
    wait(1);
    ASSERT_TRUE(gateUp());
    const auto own = gateButtons();
    // True when the point lies in one of the boxes taken above. They are measured once, a second
    // after the gate was asked for, and the gate must stay up throughout the taps.
    const auto onTheGate = [&](engine::Vec2 p) {
        for (const engine::Rect& r : own)
            if (r.containsPoint(p))
                return true;
        return false;
    };

    std::vector<engine::Vec2> points;
    // The centres of the controls below are named outright, so they are tried even if the grid's
    // steps would miss them. Both cases try all of them, whether or not the notice is open.
    for (const char* under : {"play", "more", "privacyBtn", "modal/cross", "modal/btnOk", "modal/link"})
        points.push_back(centre(under));
    points.push_back({550, 46.17f}); // the sound button
    // x runs from 8 to 632 in 27 steps and y from 8 to 944 in 40, which makes 1080 grid points, or
    // 1087 with the seven above.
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
    // Keeps the test from passing on too few taps. Of the 1087 points at most 86 may fall on the
    // gate's own buttons; oversized boxes that swallowed the grid would stop the test here.
    ASSERT_GT(tapped, 1000);
    wait(2);
    EXPECT_TRUE(gateUp());
    // Uses the wider reactions() and not underTheGate(), so gate lines and sounds of any kind
    // count too. A touch beside the buttons must have no effect even on the gate itself.
    EXPECT_EQ(reactions(eventsSince(start)), std::vector<std::string>{})
        << "no sound, no screen, no setting, no link";
    EXPECT_TRUE(opened.empty());
}

INSTANTIATE_TEST_SUITE_P(Links, GateOver, ::testing::Values(Link::Store, Link::Privacy), linkName);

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
    std::vector<std::string> opened;
    engine::setUrlOpener([&](const std::string& url) { opened.push_back(url); });
    // Pressed as soon as the menu is entered, while the overlay is still starting up. The 4.5 s
    // wait then carries the game past the start-up callback that makes "more" reachable.
    key(dayloop::HostKey::Back);
    wait(4.5);
    ASSERT_TRUE(saw(anim("exitMenu", "exitIn")));
    tap("more");
    ASSERT_TRUE(gate::shown());
    wait(0.5);
    // The taps below aim at the dialog's buttons. If an answer lay over one of them, the tap would
    // answer the question and prove nothing about the dialog, so an overlap ends the test at once.
    for (const char* button : {"bg/yes", "bg/no"}) {
        const engine::Rect under = headless::Driver::worldBox(node(button));
        for (int n = 0; n <= 40; ++n) {
            if (auto* answer = headless::Driver::find("answer" + std::to_string(n))) {
                ASSERT_FALSE(headless::Driver::worldBox(answer).intersectsRect(under))
                    << button << " lies under answer " << n;
            }
        }
    }

    const double start = now();
    tap("bg/yes");
    tap("bg/no");
    wait(1);
    // A tap that got through to "bg/yes" would show up as an exit status, and one that reached
    // "bg/no" as the dialog's closing animation among the reactions.
    EXPECT_FALSE(dayloop::Runtime::exitStatus().has_value());
    EXPECT_EQ(reactions(eventsSince(start)), std::vector<std::string>{});

    key(dayloop::HostKey::Back);
    // One press closes one layer. The single gate line since `start` also shows that the two taps
    // before it were not taken as answers, and the missing exitOut shows that the key went no
    // further than the gate.
    EXPECT_EQ(eventsSince(start, "gate"), std::vector<std::string>{"gate closed back"});
    EXPECT_FALSE(saw(anim("exitMenu", "exitOut"))) << "the dialog is still up";
    EXPECT_TRUE(opened.empty());
    engine::setUrlOpener(nullptr);
}

// --- the questions -------------------------------------------------------------------------------

std::vector<std::string> picturesOf(engine::Node* parent)
{
    // Looks at direct children only and keeps their order. A child that isn't a sprite makes the
    // cast return null and is passed over, so the result can be compared with the exact pictures
    // expected.
    std::vector<std::string> pictures;
    for (const auto& child : parent->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get()))
            pictures.push_back(sprite->picture());
    return pictures;
}

TEST_F(Gate, EachOpeningAsksANewQuestionInWordsWithItsAnswerOnOneOfFourButtons)
{
    std::vector<std::string> questions;
    for (int opening = 0; opening < 12; ++opening) {
        tap("more");
        wait(0.5);
        ASSERT_TRUE(gateUp());
        const gate::Asked question = asked();
        questions.push_back(question.a + " plus " + question.b);
        EXPECT_GE(question.sum, 2);

        // The grown-up reads the question in words...
        EXPECT_EQ(picturesOf(node("gateQuestion")),
                  (std::vector<std::string>{"gate/whatIs.png", "gate/" + question.a + ".png", "gate/plus.png",
                                            "gate/" + question.b + ".png", "gate/mark.png"}));
        // ...and finds four different numbers in digits, one of them the sum.
        const std::vector<int> shown = shownAnswers();
        // shownAnswers() asks for each number once, so two buttons with the same number would
        // count as one. A size of 4 therefore proves that the numbers differ as well.
        EXPECT_EQ(shown.size(), 4u) << questions.back();
        EXPECT_EQ(std::count(shown.begin(), shown.end(), question.sum), 1) << questions.back();
        std::vector<engine::Rect> boxes;
        for (int n : shown) {
            std::vector<std::string> digits;
            // One picture for each digit, from left to right: 12 must be drawn as
            // "gate/digit1.png" followed by "gate/digit2.png".
            for (char d : std::to_string(n))
                digits.push_back(std::string("gate/digit") + d + ".png");
            EXPECT_EQ(picturesOf(node(buttonFor(n))), digits) << "button " << n;
            boxes.push_back(box(buttonFor(n)));
        }
        boxes.push_back(box("gateClose"));
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_GE(boxes[i].size.width, 70) << i;
            EXPECT_GE(boxes[i].size.height, 70) << i;
            EXPECT_TRUE(engine::Rect(0, 0, 640, 960).containsPoint({boxes[i].minX(), boxes[i].minY()}) &&
                        engine::Rect(0, 0, 640, 960).containsPoint({boxes[i].maxX(), boxes[i].maxY()}))
                << i << " lies on the screen";
            // Starting at i + 1 compares each pair once, ten pairs for the five boxes.
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                // Growing one box of the pair by 10 on each side is enough to test the gap between
                // them. A box from x = 100 to 180 becomes 90 to 190, so a neighbour beside it
                // starting at 185 fails and one starting at 195 passes.
                engine::Rect grown = boxes[i];
                grown.origin = grown.origin - engine::Vec2{10, 10};
                grown.size.width += 20;
                grown.size.height += 20;
                EXPECT_FALSE(grown.intersectsRect(boxes[j])) << i << " and " << j << " lie 10 points apart";
            }
        }
        tap("gateClose");
        wait(0.5);
    }
    for (std::size_t i = 1; i < questions.size(); ++i)
        EXPECT_NE(questions[i], questions[i - 1]) << "opening " << i;
    // The check on neighbours alone would accept two questions taking turns. Twelve openings must
    // give at least eight different questions, which leaves room for chance repeats but not for a
    // short cycle.
    EXPECT_GE(std::set<std::string>(questions.begin(), questions.end()).size(), 8u) << "drawn, not cycled";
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

class GateSetting : public Gate, public ::testing::WithParamInterface<std::tuple<Link, Setting>> {};

TEST_P(GateSetting, OffOpensTheLinkAtOnceWithoutAQuestion)
{
    const auto [which, setting] = GetParam();
    const LinkOut link = linkOut(which);
    if (which == Link::Privacy)
        openNotice();
    // Written when the menu, and for the privacy link also the notice, is already up. The tap that
    // follows must obey it, so a value read only once at start-up would fail the "Off" case.
    if (setting.stored)
        settings().setBool("parentGate", *setting.stored);
    const double start = now();
    askFor(which);
    // Both branches end in the same check, one opening of the right address. With the gate on,
    // nothing may open until the sum is tapped; with it off, the link line stands alone, with no
    // "gate ask" before it.
    EXPECT_EQ(gateUp(), setting.gated);
    if (setting.gated) {
        EXPECT_TRUE(opened.empty());
        tap(buttonFor(asked().sum));
    } else {
        EXPECT_EQ(gateAndLinks(start), std::vector<std::string>{std::string(link.event) + " " + link.url});
    }
    EXPECT_EQ(opened, std::vector<std::string>{link.url});
}

INSTANTIATE_TEST_SUITE_P(Stored, GateSetting,
                         ::testing::Combine(::testing::Values(Link::Store, Link::Privacy),
                                            ::testing::Values(Setting{"Absent", std::nullopt, true},
                                                              Setting{"On", true, true},
                                                              Setting{"Off", false, false})),
                         [](const auto& p) {
                             return std::string(linkOut(std::get<0>(p.param)).name) +
                                    std::get<1>(p.param).name;
                         });

} // namespace
