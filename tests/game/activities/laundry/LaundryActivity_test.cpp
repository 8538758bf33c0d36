// The laundry: the whole chain of four stages the way a child plays it, with the times and sounds
// of every step, and the touches that must not move it on.

#include "game/support/GameHarness.h"

#include "engine/director/Director.h"
#include "engine/director/ShownFrame.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Sprite.h"
#include "game/activities/laundry/LaundryActivity.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Step = LaundryActivity::Step;

const std::string kCompletion = effect("sounds/completion.mp3");
// A pattern, not one file name: the star stands for whichever praise word is heard, so tests can
// count and time praise without knowing the word.
const std::string kPraise = "effect sounds/dressing/*";
const std::string kPick = effect("sounds/scene50/object pick.mp3");
const std::string kPopOpen = effect("sounds/pop_up_open.mp3");
const std::string kPopClose = effect("sounds/pop_up_close.mp3");
const std::string kMachineOpen = effect("sounds/scene50/washing machine open.mp3");
const std::string kMachineClose = effect("sounds/scene50/washing machine close.mp3");
const std::string kMachineOn = effect("sounds/scene50/Washing machine On.mp3");
const std::string kFolding = effect("sounds/scene50/folding sound.mp3");
const std::string kPerfectly = effect("sounds/scene50/Fold it perfectly.mp3");
const std::string kHangVoice =
    effect("sounds/scene50/Tap on the clothes and hang it on drying rack.mp3");
const std::string kFoldVoice = effect("sounds/scene50/Tap on the clothes to fold it.mp3");

// Lets the tests walk the chain by number, as in Step::Dirty0 + i. It relies on the enumerators
// standing in playing order without gaps.
Step operator+(Step s, int k)
{
    return static_cast<Step>(static_cast<int>(s) + k);
}

// How a child does one step: a tap on `from`, or a drag from `from` onto `to`; and how long after
// it the next step opens.
struct Move {
    Step step;
    std::string from;
    std::string to; // empty: a tap
    // Seconds from the touch until the next step is open, written below as the sum of the single
    // waits so that each can be found again in the checks.
    double nextAfter;
};

// Builds the list in the order of the steps. LaundryStep uses a step's number as an index into
// this list, so a row added, dropped or moved here must match the Step enumeration.
std::vector<Move> theChain()
{
    std::vector<Move> chain{{Step::Pipe, "pipe", "", 3 + 0.67}, {Step::Powder, "surf", "", 0.25 + 3.16}};
    for (int i = 0; i < 6; ++i)
        chain.push_back({Step::Dirty0 + i, "cloth" + std::to_string(i), "dressRect", 0.25 + 1.16 + 2});
    // The washing in five waits: at 0.25 s the button moves, at 0.92 s the wash loop starts, at
    // 4.92 s it ends, at 5.59 s the clothes turn clean, and at 6.26 s the door opens with the
    // first cloth to unload.
    chain.push_back({Step::WashButton, "btnRect", "", 0.25 + 0.67 + 4 + 0.67 + 0.67});
    // Between clothes only 0.25 + 0.25 = 0.5 s pass. The last one also brings in the next stage,
    // which makes 2.5 s.
    for (int i = 0; i < 6; ++i)
        chain.push_back({Step::Unload0 + i, "washMachin/mCloth" + std::to_string(i), "baskitRect",
                         i < 5 ? 0.25 + 0.25 : 0.25 + 0.25 + 0.5 + 0.25 + 0.25 + 1});
    // The first six hangings wait 2.5 s each. The last one leads over to the folding table and
    // takes 0.25 + 0.5 + 0.25 + 0.25 + 1 = 2.25 s.
    for (int i = 0; i < 7; ++i)
        chain.push_back({Step::Hang0 + i, "3rdpart/dress" + std::to_string(i),
                         "3rdpart/DRect" + std::to_string(i),
                         i < 6 ? 0.25 + 2 + 0.25 : 0.25 + 0.5 + 0.25 + 0.25 + 1});
    // The taps for each dry cloth after it lies on the table: its folds first, then the folded
    // cloth itself, which puts it away.
    const std::vector<std::vector<std::string>> taps = {{"FDress0Dr1", "FDress0Dr2", "FDress0_2"},
                                                        {"FDress1Dr1", "FDress1Dr2", "FDress1_2"},
                                                        {"FDress2Dr1", "FDress2_1"},
                                                        {"FDress3Dr1", "FDress3Dr2", "FDress3_2"}};
    // A running step is kept instead of computing it from i, because the third cloth has one fold
    // less: the clothes take 4, 4, 3 and 4 steps, drag included.
    Step step = Step::Table0;
    for (int i = 0; i < 4; ++i) {
        chain.push_back({step, "part4/dressB" + std::to_string(i), "part4/DressRect", 0.25 + 2 + 0.25});
        step = step + 1;
        for (const std::string& tap : taps[i]) {
            chain.push_back({step, "part4/" + tap, "", 1.0});
            step = step + 1;
        }
    }
    return chain;
}

// Shared ground for the tests that play the real screen. It holds the time of entry, the expected
// chain, and the pair awaited and openedAt, which a test sets before a touch and tick() then fills
// in.
class Laundry : public GameHarness {
protected:
    void SetUp() override
    {
        GameHarness::SetUp();
        show<LaundryActivity>();
        entered = timeOf("entered GamePlayScene5th");
        // A failed assertion here keeps the test body from running, so the tests can measure from
        // `entered` without checking it again.
        ASSERT_GE(entered, 0);
        chain = theChain();
    }

    LaundryActivity* screen()
    {
        auto* found = runningScreen<LaundryActivity>();
        EXPECT_NE(found, nullptr);
        return found;
    }
    const StepChain<Step>& steps() { return screen()->steps(); }

    // Frame by frame until `step` opens (or the popup comes, for Step::Count); never two open.
    double waitForStep(Step step, double limit = 10)
    {
        const double start = now();
        // Count is no step that could open. It stands for the end of the chain, where the popup is
        // the sign to wait for.
        auto reached = [&] { return step == Step::Count ? saw("popup *") : steps().isOpen(step); };
        while (!reached() && now() - start < limit) {
            wait(kFrame);
            // Checked in each frame on the way, so two steps open for a single frame are caught
            // even if the wait ends well.
            EXPECT_LE(steps().openCount(), 1) << "at " << now();
        }
        EXPECT_TRUE(reached()) << "step " << static_cast<int>(step) << " never opened";
        // The seconds waited, also when the limit ran out; the failure has been reported by then.
        return now() - start;
    }
    // Waits frame by frame, noting the first frame in which `awaited` is open.
    void tick(double seconds)
    {
        // Rounded, because the division can land just under a whole number, and cutting it off
        // would lose a frame.
        for (int frame = 0; frame < std::lround(seconds / kFrame); ++frame) {
            wait(kFrame);
            EXPECT_LE(steps().openCount(), 1) << "at " << now();
            const bool reached = awaited == Step::Count ? saw("popup *") : steps().isOpen(awaited);
            // Only the first sighting counts. Later frames leave openedAt alone, so a test may
            // tick well past the opening and still read the right time. It must be set back to -1
            // before each new touch.
            if (openedAt < 0 && reached)
                openedAt = now();
        }
    }
    void perform(const Move& m)
    {
        if (m.to.empty())
            tap(m.from);
        else
            drag(m.from, m.to);
    }
    // Plays the chain as a child would up to the moment `step` opens.
    // From wherever the chain is now.
    void playUntil(Step step)
    {
        // Right after entry or between two steps nothing is open yet, so the chain gets up to ten
        // seconds to offer something. Without this wait each row below would be skipped as done.
        const double start = now();
        while (steps().openCount() == 0 && now() - start < 10)
            wait(kFrame);
        wait(kFrame);
        for (const Move& m : chain) {
            // Returns with `step` reached but not yet touched; the caller makes that move itself.
            if (m.step == step)
                return;
            // Rows before the open step are closed again and passed over. That lets one test call
            // this several times, but only with later and later steps, since the chain is never
            // played backwards.
            if (!steps().isOpen(m.step))
                continue; // done already
            perform(m);
            waitForStep(nextOf(m));
            wait(kFrame); // touches come after the hint, not in its frame
        }
    }
    Step nextOf(const Move& m) const { return m.step + 1; }

    // Sound effects in the frame of `t` alone, the praise words as one name.
    std::vector<std::string> effectsAt(double t)
    {
        // Keeps the order in which the sounds were noted, so comparing the whole list checks
        // order, number and the absence of any other sound at once.
        std::vector<std::string> out;
        for (const auto& line : lines()) {
            // The tolerance only absorbs rounding in the times. The space after "effect" matters:
            // it keeps "effects-stop" out of the list.
            if (line.time < t - 1e-6 || line.time > t + 1e-6 || line.event.compare(0, 7, "effect ") != 0)
                continue;
            // The praise word may differ from one drop to the next, so the 23 characters of its
            // folder decide, and the list gets one fixed name that can be compared.
            out.push_back(line.event.compare(0, 23, "effect sounds/dressing/") == 0 ? "praise" : line.event);
        }
        return out;
    }

    double entered = -1;
    std::vector<Move> chain;
    // What tick() looks for; Count means the popup.
    Step awaited = Step::Count;
    // The time tick() first saw it, or -1 as long as it has not.
    double openedAt = -1;
};

// ---------------------------------------------------------------------------------------------
// The whole wash from the hose to the popup, every step against its row.

struct DirtyRow {
    // The picture shown on the `changeDress` node once the cloth is dropped.
    const char* picture;
    // The girl's animation 1.41 s after the drop.
    const char* reaction;
};
const DirtyRow kDirtyRows[] = {{"scene5/dress0.png", "ani0"}, {"scene5/dress1.png", "ani1"},
                               {"scene5/dress2.png", "ani0"}, {"scene5/dress3.png", "ani1"},
                               {"scene5/dress4.png", "ani0"}, {"scene5/dress5.png", "ani1"}};
// Degrees by which each washed cloth turns in the basket, counted from the angle it lay at before
// and not from zero.
const float kBasketTurns[] = {30, 30, 30, 30, 30, 10};
// One reaction for each cloth on the rack; the null entry says that the last one must get none.
const char* const kRackReactions[] = {"ani0", "ani1", "ani0", "ani1", "ani0", "ani1", nullptr};

// The fold and put-away taps: what is heard at the tap, what shows, and what a second later.
struct FoldRow {
    Step step;
    // An empty list is a check too: it demands silence in that frame.
    std::vector<std::string> sounds; // in the tap's frame
    // The node that takes the place of the one tapped; empty for the put-aways, where the check is
    // skipped.
    const char* showsNow;
    const char* door; // put-aways: the cupboard door shown, closed again a second later
    const char* anim; // put-aways: the fold group's animation
    // An empty hint only skips the timed check. A hint that came anyway would still show up in the
    // full list compared at the end of the chain.
    const char* hint; // a second later, or ""
};
// The door numbers do not follow the order of the clothes (4, 3, 1, 2), while the animations do
// (dress1 to dress4).
const FoldRow kFoldRows[] = {
    {Step::Fold0First, {kFolding}, "part4/FDress0_1", "", "", ""},
    {Step::Fold0Second, {kFolding}, "part4/FDress0_2", "", "", "ani7"},
    {Step::PutAway0, {kPick}, "", "part4/openCub4", "dress1", "ani6"},
    {Step::Fold1First, {kFolding}, "part4/FDress1_1", "", "", ""},
    {Step::Fold1Second, {}, "part4/FDress1_2", "", "", "ani7"}, // the silent fold
    {Step::PutAway1, {kPick}, "", "part4/openCub3", "dress2", "ani6"},
    {Step::Fold2, {kFolding}, "part4/FDress2_1", "", "", "ani8"}, // the one-fold towel
    {Step::PutAway2, {}, "", "part4/openCub1", "dress3", "ani6"},
    {Step::Fold3First, {kFolding}, "part4/FDress3_1", "", "", ""},
    {Step::Fold3Second, {kPick}, "part4/FDress3_2", "", "", "ani9"}, // the pick-up sound, not a fold
    {Step::PutAway3, {}, "", "part4/openCub2", "dress4", ""},
};

// Each step on its own, reached by playing the ones before until each opens: a wrong wait in one
// step fails that step's test alone, not every step after it.
class LaundryStep : public Laundry, public ::testing::WithParamInterface<int> {};

TEST_P(LaundryStep, OpensTheNextOnTime)
{
    // The parameter is the step's number and the row's index at the same time, which holds only
    // while theChain() keeps the order of the enumeration.
    const Move& m = chain[static_cast<std::size_t>(GetParam())];
    playUntil(m.step);
    ASSERT_TRUE(steps().isOpen(m.step));
    const double t = now();
    // Set before the touch, since tick() compares against it from its first frame on.
    awaited = m.step == Step::PutAway3 ? Step::Count : m.step + 1;
    openedAt = -1;
    perform(m);
    // Three frames beyond the due time, so that a step opening slightly late still gets a measured
    // time. If it does not open at all, openedAt stays -1 and the difference is far off.
    tick(m.nextAfter + 3 * kFrame);
    EXPECT_NEAR(openedAt - t, m.nextAfter, kWithinFrame) << "the step after " << m.from;
}

// The range stops before Count, so it gives one test for each step and none for the end of the
// chain.
INSTANTIATE_TEST_SUITE_P(Steps, LaundryStep, ::testing::Range(0, static_cast<int>(Step::Count)),
                         [](const auto& p) { return "step" + std::to_string(p.param); });

// Each row goes the same way: note the time, make the move, tick through the checks special to
// that step, tick on until the next step opens, then check what came with it. The ticks inside a
// branch are chosen to fall between two events, so changing a wait in the game can mean moving
// them too.
TEST_F(Laundry, PlaysAllFourStagesToThePopup)
{
    // Entry: the girl walks in, the hose comes down, and the hose is offered.
    expectAt(anim("root", "girlCome"), entered, 0);
    expectAt(kPopOpen, entered, 0);
    EXPECT_TRUE(saw(anim("girl", "breathing", kLoop)));
    EXPECT_TRUE(saw(anim("girl2", "breathing", kLoop)));
    EXPECT_TRUE(saw(anim("girl3", "breathing", kLoop)));
    for (const char* hidden : {"3rdpart", "part4", "pipe/water", "washMachin/mCloth0", "washMachin/doorOpen"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    // The door starts shut and is opened by the first touch, on the hose.
    EXPECT_TRUE(shown("washMachin/doorClose"));
    waitForStep(Step::Pipe);
    expectAt(anim("root", "pipCome"), entered, 1.0);
    // The same sound was already heard on entry, so the search starts half a second later: 0.5 +
    // 0.5 puts the second one at 1.0 s, together with the hose.
    expectAt(kPopOpen, entered + 0.5, 0.5);
    expectAt(anim("Indication", "ani0", kLoop), entered, 1.67);

    // Counts along with the game: one for each drop here, and one for each put-away further down.
    int praises = 0;
    for (const Move& m : chain) {
        SCOPED_TRACE(m.from);
        ASSERT_TRUE(steps().isOpen(m.step));
        const double t = now();
        awaited = m.step == Step::PutAway3 ? Step::Count : m.step + 1;
        openedAt = -1;
        perform(m);
        // No frame has passed since the touch. A step still open here could be done a second time
        // by a quick second tap.
        EXPECT_FALSE(steps().isOpen(m.step)) << "done at once";
        const bool drag = !m.to.empty();
        if (drag) {
            // The total is compared at each drop, so a praise too many in an earlier step fails
            // here as well.
            EXPECT_EQ(count(kPraise), ++praises) << "a praise word at every drop";
            expectAt(kPraise, t, 0);
        }

        const int k = static_cast<int>(m.step);
        if (m.step == Step::Pipe) {
            EXPECT_TRUE(shown("washMachin/doorOpen"));
            EXPECT_FALSE(shown("washMachin/doorClose"));
            EXPECT_TRUE(shown("pipe/water"));
            // The whole list for this frame: the door first, then the water as a loop, and nothing
            // else.
            EXPECT_EQ(effectsAt(t),
                      (std::vector<std::string>{kMachineOpen, effect("sounds/scene7/shower.mp3", kLoop)}));
        } else if (m.step == Step::Powder) {
            EXPECT_EQ(effectsAt(t), std::vector<std::string>{kPick});
        } else if (m.step >= Step::Dirty0 && m.step <= Step::Dirty5) {
            const int i = k - static_cast<int>(Step::Dirty0);
            expectAt(kPopOpen, t, 0); // its pick-up sound
            // One frame more than the wait itself, so that what happens at 0.25 s has happened
            // when the nodes are looked at.
            tick(0.25 + kFrame);
            EXPECT_FALSE(shown(m.from));
            EXPECT_EQ(picture("changeDress"), kDirtyRows[i].picture);
            expectAt(anim("root", "dressAni"), t, 0.25);
            expectAt(kCompletion, t, 0.25);
            // The cloth does not appear in the drum until it has been shown changing, which is why
            // it is still hidden here and visible after the next tick.
            EXPECT_FALSE(shown("washMachin/mCloth" + std::to_string(i)));
            // Now about 1.45 s after the drop, just past the reaction at 0.25 + 1.16 = 1.41 s.
            tick(1.2);
            EXPECT_TRUE(shown("washMachin/mCloth" + std::to_string(i)));
            expectAt(std::string("anim girl ") + kDirtyRows[i].reaction + " loop=0", t, 1.41);
            // The door stays open until the last cloth is in.
            EXPECT_EQ(shown("washMachin/doorClose"), i == 5);
            // Reads as the opposite of the line before: open for the first five clothes, not open
            // after the sixth.
            EXPECT_NE(shown("washMachin/doorOpen"), i == 5);
        } else if (m.step == Step::WashButton) {
            // Stops between the end of the run at 4.92 s and the change of pictures at 5.59 s; the
            // next 0.2 s then cross that moment.
            tick(5.5);
            expectAt(anim("washMachin", "btnMove"), t, 0.25);
            expectAt(kMachineOn, t, 0.25);
            expectAt(anim("washMachin", "wash", kLoop), t, 0.92);
            expectAt(effect("sounds/scene50/washing machine run.mp3"), t, 0.92);
            expectAt("effects-stop", t, 4.92);
            expectAt(anim("washMachin", "btnMove2"), t, 4.92);
            // This sound also plays at 0.25 s, so the search begins one second after the touch: 1
            // + 3.92 = 4.92 s.
            expectAt(kMachineOn, t + 1, 3.92);
            EXPECT_EQ(picture("washMachin/mCloth0"), "scene5/dress0.png") << "still dirty before 5.59 s";
            tick(0.2);
            // The clean pictures follow the dirty ones by number: cloth 0 goes from dress0 to
            // dress6, cloth 5 from dress5 to dress11.
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(picture("washMachin/mCloth" + std::to_string(i)),
                          "scene5/dress" + std::to_string(6 + i) + ".png");
            EXPECT_TRUE(shown("washMachin/doorClose"));
        } else if (m.step >= Step::Unload0 && m.step <= Step::Unload5) {
            const int i = k - static_cast<int>(Step::Unload0);
            const std::string basket = "dress" + std::to_string(6 + i);
            // Read before any time passes, because the basket clothes lie at angles of their own
            // and only the difference is compared.
            const float turnedFrom = node(basket)->getRotation();
            expectAt(kPick, t, 0);
            EXPECT_TRUE(shown("washMachin/doorOpen"));
            tick(0.25 + kFrame);
            EXPECT_TRUE(shown(basket));
            EXPECT_FALSE(shown(m.from));
            expectAt(kCompletion, t, 0.25);
            // For the first five clothes this runs past 0.5 s, when the next step opens. tick()
            // has noted the moment by then, so the timing check below is still exact.
            tick(0.55);
            EXPECT_NEAR(node(basket)->getRotation() - turnedFrom, kBasketTurns[i], 0.01)
                << "turned on from where it lay";
            // The last cloth out also changes the stage: the machine is shut at about 0.8 s, the
            // rack group is there by 1.1 s, and its trees and girl have started by 1.6 s.
            if (i == 5) {
                EXPECT_TRUE(shown("washMachin/doorClose"));
                tick(0.3);
                EXPECT_TRUE(shown("3rdpart"));
                tick(0.5);
                for (int tree = 1; tree <= 4; ++tree) {
                    const std::string n = std::to_string(tree);
                    expectAt("anim tree" + n + " ani" + n + " loop=1", t, 1.25);
                }
                expectAt(anim("3rdpart", "girl2Come"), t, 1.5);
            }
        } else if (m.step >= Step::Hang0 && m.step <= Step::Hang6) {
            const int i = k - static_cast<int>(Step::Hang0);
            expectAt(kPick, t, 0);
            tick(0.25 + kFrame);
            EXPECT_TRUE(shown("3rdpart/hangdress" + std::to_string(i)));
            EXPECT_FALSE(shown(m.from));
            // The marker for this place on the rack must go as soon as the cloth hangs there.
            EXPECT_FALSE(shown("3rdpart/pointer" + std::to_string(i)));
            expectAt(kCompletion, t, 0.25);
            if (kRackReactions[i]) {
                expectAt(std::string("anim girl2 ") + kRackReactions[i] + " loop=0", t, 0.25);
            } else {
                // Looks only at what has been heard and shown so far, about 0.27 s after the drop,
                // which is when the other clothes got their reaction.
                EXPECT_EQ(after("anim girl2 ani*", t), -1) << "the last cloth on the rack gets no reaction";
                // To about 0.87 s, when the folding stage must be there, and then to about 1.37 s,
                // past the entry of its girl at 1.25 s.
                tick(0.6);
                EXPECT_TRUE(shown("part4"));
                tick(0.5);
                expectAt(anim("tree5", "move3", kLoop), t, 1.0);
                expectAt(anim("cotton1", "move1", kLoop), t, 1.0);
                expectAt(anim("cotton2", "move2", kLoop), t, 1.0);
                expectAt(anim("part4", "girl3Come"), t, 1.25);
            }
        } else if (!m.to.empty()) { // a dry cloth onto the table
            // The cloth's number is the last character of its path, as in part4/dressB2, so this
            // works for single digits only.
            const int i = static_cast<int>(m.from.back() - '0');
            expectAt(kPick, t, 0);
            tick(0.25 + kFrame);
            EXPECT_FALSE(shown(m.from));
            EXPECT_TRUE(shown("part4/FDress" + std::to_string(i)));
            expectAt(anim("girl3", "ani1"), t, 0.25);
            expectAt(kCompletion, t, 0.25);
            // The cloth lies on the table but its mark is held back until the fold step opens,
            // which is checked further down.
            EXPECT_FALSE(shown("part4/FDress" + std::to_string(i) + "Dr1"));
        } else { // a fold or a put-away
            const FoldRow* row = nullptr;
            // Goes through the whole table and keeps the row that matches; the assertion below
            // catches a tap step that has no row.
            for (const FoldRow& r : kFoldRows)
                row = r.step == m.step ? &r : row;
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(effectsAt(t), row->sounds);
            EXPECT_FALSE(shown(m.from));
            // Tests the first character, so an empty name skips the check.
            if (*row->showsNow) {
                EXPECT_TRUE(shown(row->showsNow));
            }
            if (*row->door) {
                EXPECT_TRUE(shown(row->door));
                expectAt(std::string("anim part4 ") + row->anim + " loop=0", t, 0);
            }
        }

        // Does nothing if a tick above has already seen the next step open. After ten seconds it
        // gives up with openedAt at -1, and the lower bound below fails.
        while (openedAt < 0 && now() - t < 10)
            tick(kFrame);
        const double took = openedAt - t;
        // Too early is wrong by any amount, apart from rounding; too late is allowed up to the
        // frame tolerance, because steps open on whole frames.
        EXPECT_GE(took, m.nextAfter - 1e-6) << "the next step opens after the row's waits";
        EXPECT_LE(took, m.nextAfter + kWithinFrame);

        // What comes with the next step.
        if (m.step == Step::Unload5 || (m.step >= Step::Hang0 && m.step < Step::Hang6)) {
            // The voice asks for the next cloth, so it comes with the opening of each hanging
            // step, from the first to the seventh.
            expectAt(kHangVoice, t, m.nextAfter);
        } else if (m.step == Step::Hang6) {
            expectAt(kFoldVoice, t, m.nextAfter);
        } else if (!m.to.empty() && m.step >= Step::Table0) {
            const std::string cloth = m.from.substr(m.from.size() - 1);
            EXPECT_TRUE(shown("part4/FDress" + cloth + "Dr1")) << "its first fold mark";
        } else if (m.step >= Step::Fold0First) {
            const FoldRow* row = nullptr;
            for (const FoldRow& r : kFoldRows)
                row = r.step == m.step ? &r : row;
            ASSERT_NE(row, nullptr);
            if (*row->hint) {
                expectAt(std::string("anim Indication ") + row->hint + " loop=1", t, 1.0);
            }
            if (*row->door) {
                expectAt(kPraise, t, 1.0);
                // Put-aways are praised when the door shuts, not at the touch. Counting them here
                // keeps the comparison at the next drop right.
                ++praises;
                EXPECT_FALSE(shown(row->door)) << "shut again";
                // After the last put-away nothing is left to fold, and the popup comes instead of
                // the voice.
                if (m.step != Step::PutAway3) {
                    expectAt(kFoldVoice, t, 1.0);
                }
            } else if (*row->hint) {
                // A hint without a door marks the last fold of a cloth; after a first fold of two
                // there is neither hint nor voice.
                expectAt(kPerfectly, t, 1.0); // folded all the way
            }
        }
        if (m.step == Step::Pipe) {
            // The water runs 3 s, the hose goes, and the door shuts 0.67 s later.
            expectAt("effects-stop", t, 3);
            expectAt(anim("root", "pipOut"), t, 3);
            expectAt(kPopClose, t, 3);
            expectAt(kMachineClose, t, 3.67);
            EXPECT_FALSE(shown("pipe/water"));
            EXPECT_TRUE(shown("washMachin/doorClose"));
            EXPECT_FALSE(shown("washMachin/doorOpen"));
        }
        if (m.step == Step::Powder) {
            expectAt(anim("root", "surf"), t, 0.25);
        }
        if (m.step == Step::WashButton) {
            expectAt(kMachineOpen, t, 6.26);
            EXPECT_TRUE(shown("washMachin/doorOpen"));
            EXPECT_FALSE(shown("washMachin/doorClose"));
        }
        // The next touch comes one frame after the step opened, not in the same one.
        tick(kFrame);
    }

    // The finish: one second after the last put-away, the praise and the three closing sounds at
    // once, and the popup with level 5.
    const double last = timeOf(anim("part4", "dress4"));
    const double popup = timeOf("popup 5 level");
    ASSERT_GE(popup, 0);
    EXPECT_NEAR(popup - last, 1.0, kWithinFrame);
    std::vector<std::string> closing = effectsAt(popup);
    // If fewer than four sounds were heard this adds empty strings, and the comparison below
    // fails.
    closing.resize(4); // the popup's own sounds follow
    EXPECT_EQ(closing, (std::vector<std::string>{"praise", effect("when-finalized.mp3"),
                                                 effect("congratulation2.mp3"),
                                                 effect("completion.mp3")}));
    EXPECT_EQ(count("popup *"), 1);
    // The home button is scaled away while the popup is up.
    EXPECT_EQ(node("home")->getScaleX(), 0);
    EXPECT_FALSE(shown("part4/openCub2"));
    EXPECT_EQ(steps().openCount(), 0);
    // Six clothes into the machine, six out, seven on the rack, four on the table and four put
    // away: 27 praises.
    EXPECT_EQ(count(kPraise), 6 + 6 + 7 + 4 + 4);

    // Every hint in chain order, and none where the child needs none: not for the second washed
    // cloth, not during the folds.
    std::vector<std::string> hints;
    for (const std::string& e : eventsSince(entered, "anim Indication "))
        hints.push_back(e.substr(16, e.find(' ', 16) - 16));
    // Six ani2 for the dirty clothes but only five ani4 for the washed ones, since one of them
    // goes without a hint; then seven ani5 for the rack.
    const std::vector<std::string> expected = {"ani0", "ani1", "ani2", "ani2", "ani2", "ani2", "ani2", "ani2",
                                               "ani3", "ani4", "ani4", "ani4", "ani4", "ani4", "ani5", "ani5",
                                               "ani5", "ani5", "ani5", "ani5", "ani5", "ani6", "ani7", "ani6",
                                               "ani7", "ani6", "ani8", "ani6", "ani9"};
    EXPECT_EQ(hints, expected);
}

// ---------------------------------------------------------------------------------------------
// A cloth let go away from its target: the close sound, home in 0.5 s, its stage's hint 0.5 s
// later, and still the current step.

struct Release {
    Step step;
    std::string item;
    // Given on the screen, while `home` is given in the parent's space, so the two cannot be
    // compared directly.
    engine::Vec2 away; // a screen point off the target
    const char* hint;
    engine::Vec2 home; // in the item's parent space
};
// One cloth for each kind of drag, in chain order, because playUntil() can only go forward.
const Release kReleases[] = {
    {Step::Dirty0, "cloth0", {540, 780}, "ani2", {476.67f, 162.39f}},
    {Step::Unload0, "washMachin/mCloth0", {540, 780}, "ani4", {210.23f, 168.94f}},
    {Step::Hang0, "3rdpart/dress0", {320, 320}, "ani5", {438.48f, 239.76f}},
    {Step::Table0, "part4/dressB0", {160, 720}, "ani6", {227.09f, 279.28f}},
};

// Each row lets the cloth go twice: first to check the way home and the hint, then to take it up
// again before that hint is due. A proper drop at the end proves that neither did any harm.
TEST_F(Laundry, AClothLetGoOffTargetGoesHomeAndStaysTheStep)
{
    for (const Release& r : kReleases) {
        SCOPED_TRACE(r.item);
        playUntil(r.step);
        engine::Node* item = node(r.item);
        headless::Driver::down(centre(r.item));
        headless::Driver::move(r.away);
        wait(0.2);
        // The finger's place is turned into the parent's space, since the cloth's own position is
        // measured there.
        const engine::Vec2 held = item->getParent()->convertToNodeSpace(r.away);
        EXPECT_NEAR(item->getPosition().x, held.x, 0.01) << "under the finger, in its parent's space";
        EXPECT_NEAR(item->getPosition().y, held.y, 0.01);
        if (r.step == Step::Dirty0 || r.step == Step::Unload0) {
            EXPECT_TRUE(shown("washMachin/doorOpen")) << "the door opens while a cloth is held";
            EXPECT_FALSE(shown("washMachin/doorClose"));
        }
        if (r.step == Step::Unload0) {
            // A cloth held at the machine is lifted above its neighbours and must drop back to 0
            // once released.
            EXPECT_EQ(item->getLocalZOrder(), 1);
        }
        if (r.step == Step::Hang0) {
            EXPECT_TRUE(shown("3rdpart/pointer0")) << "its place on the rack is marked";
        }

        // No time passes between this and the release, so the sounds of the release carry exactly
        // this time.
        const double released = now();
        headless::Driver::up(r.away);
        const std::vector<std::string> heard = effectsAt(released);
        EXPECT_EQ(heard, std::vector<std::string>{kPopClose});
        expectAt("effects-stop", released, 0);
        if (r.step == Step::Unload0) {
            EXPECT_EQ(item->getLocalZOrder(), 0) << "back into the drum";
            EXPECT_EQ(node("washMachin/doorOpen")->getLocalZOrder(), 2) << "behind the open door";
        }
        if (r.step == Step::Dirty0) {
            EXPECT_TRUE(shown("washMachin/doorOpen")) << "the door stays open";
        }
        EXPECT_FALSE(shown("3rdpart/pointer0"));
        // The flight home takes half a second, and one frame more lets it come to rest.
        wait(0.5 + kFrame);
        EXPECT_NEAR(item->getPosition().x, r.home.x, 0.01);
        EXPECT_NEAR(item->getPosition().y, r.home.y, 0.01);
        expectAt(std::string("anim Indication ") + r.hint + " loop=1", released, 0.5);
        EXPECT_TRUE(steps().isOpen(r.step));
        EXPECT_EQ(after("effect sounds/dressing/*", released), -1) << "no praise without a drop";

        // Taken up again before its hint is back: the hint stays away while it is held.
        headless::Driver::down(centre(r.item));
        headless::Driver::move(r.away);
        headless::Driver::up(r.away);
        // Shorter than the half second home, so the cloth is caught in flight with its hint still
        // to come.
        wait(0.2);
        const double retaken = now();
        headless::Driver::down(centre(r.item));
        headless::Driver::move(r.away);
        // The hint of the last release was due 0.3 s after the cloth was taken up again; 0.6 s of
        // holding goes well past that.
        wait(0.6);
        EXPECT_EQ(eventsSince(retaken, "anim Indication"), std::vector<std::string>{});
        headless::Driver::up(r.away);
        // Lets the cloth get home before the real drag starts from its centre.
        wait(0.6);

        // And it still goes where it belongs.
        for (const Move& m : chain) {
            if (m.step == r.step) {
                perform(m);
                break;
            }
        }
        EXPECT_FALSE(steps().isOpen(r.step));
        // 0.6 s held and 0.6 s after the release: the drop comes 1.2 s after the cloth was
        // retaken, and no praise may come before it.
        EXPECT_NEAR(after("effect sounds/dressing/*", retaken), 0.6 + 0.6, 1e-3) << "praised at the drop";
        waitForStep(r.step + 1);
        wait(kFrame);
    }
}

// ---------------------------------------------------------------------------------------------
// Fold marks and folded clothes answer only once their step is open.

struct EarlyTap {
    Step done;          // the step just done
    // Must be less than the row's nextAfter, or the step would be open and the tap would count:
    // 1.0 against 2.5 s, then 0.5 against 1.0 s twice.
    double at;          // seconds after it
    std::string target; // tapped too early
    std::string stays;  // hidden still
};
const EarlyTap kEarlyTaps[] = {
    {Step::Table0, 1.0, "part4/FDress0Dr1", "part4/FDress0_1"},     // laid out, mark not yet shown
    {Step::Fold0First, 0.5, "part4/FDress0Dr2", "part4/FDress0_2"}, // the second fold's mark shows at once
    {Step::Fold0Second, 0.5, "part4/FDress0_2", "part4/openCub4"},  // folded, not yet to be put away
};

// The rows follow each other in the chain, so each early tap is made good by the next row, which
// does that very step in its proper time.
TEST_F(Laundry, AFoldMarkTappedBeforeItsStepDoesNothing)
{
    for (const EarlyTap& e : kEarlyTaps) {
        SCOPED_TRACE(e.target);
        playUntil(e.done);
        for (const Move& m : chain) {
            if (m.step == e.done) {
                perform(m);
                break;
            }
        }
        const double done = now();
        wait(e.at);
        const double t = now();
        tap(e.target);
        wait(kFrame);
        // The tap must be silent as well: a sound would tell the child that it had worked.
        EXPECT_EQ(eventsSince(t, "effect"), std::vector<std::string>{});
        EXPECT_FALSE(shown(e.stays));
        EXPECT_EQ(steps().openCount(), 0) << "still on its way";
        // The step opens on time all the same, and the tap works then.
        for (const Move& m : chain) {
            if (m.step != e.done)
                continue;
            waitForStep(e.done + 1);
            // The early tap must neither hurry the step nor start its wait over.
            EXPECT_NEAR(now() - done, m.nextAfter, kWithinFrame);
        }
        wait(kFrame);
    }
    // The last row has no follower, so its tap is repeated here with the step open.
    tap("part4/FDress0_2");
    wait(kFrame);
    EXPECT_TRUE(shown("part4/openCub4"));
}

// A folded cloth flies to its compartment in front of the door swung open beside it, in every
// frame of the flight, for each of the four.
TEST_F(Laundry, AFoldedClothFliesInFrontOfTheOpenCupboardDoor)
{
    const struct {
        Step step;
        const char* door;
        const char* cloth;
    } kFlights[] = {{Step::PutAway0, "part4/openCub4", "cubDress0"},
                    {Step::PutAway1, "part4/openCub3", "cubDress1"},
                    {Step::PutAway2, "part4/openCub1", "cubDress2"},
                    {Step::PutAway3, "part4/openCub2", "cubDress3"}};
    engine::DrawList frame;
    for (const auto& flight : kFlights) {
        SCOPED_TRACE(flight.door);
        playUntil(flight.step);
        auto* leaf = dynamic_cast<engine::Sprite*>(node(std::string(flight.door) + "/leaf"));
        auto* cloth = dynamic_cast<engine::Sprite*>(node(std::string(flight.door) + "/" + flight.cloth));
        ASSERT_TRUE(leaf && cloth);
        for (const Move& m : chain)
            if (m.step == flight.step)
                perform(m);
        int framesSeen = 0;
        // The first look is at the frame of the tap itself, before any time passes. The loop ends
        // at 0.7 s, ahead of the door shutting at 1.0 s.
        for (double t = 0; t < 0.7; t += kFrame, wait(kFrame)) {
            engine::buildSceneFrame(engine::Director::instance(), frame);
            int leafAt = -1, clothAt = -1;
            const auto quads = frame.quads();
            // Later quads are drawn over earlier ones, so a higher index means in front. Each
            // sprite is recognised by its texture.
            for (std::size_t i = 0; i < quads.size(); ++i) {
                if (quads[i].texture == leaf->texture())
                    leafAt = static_cast<int>(i);
                if (quads[i].texture == cloth->texture())
                    clothAt = static_cast<int>(i);
            }
            // A frame that does not draw both says nothing about which is in front.
            if (leafAt < 0 || clothAt < 0)
                continue;
            ++framesSeen;
            EXPECT_GT(clothAt, leafAt) << "at " << t << " s of the flight";
        }
        // Without this the test would pass even if door and cloth were never drawn together.
        EXPECT_GT(framesSeen, 15);
        waitForStep(flight.step + 1);
    }
}

// Every cloth rests where the design puts it (a release sends it back there), the drum's clothes
// too once the wash is over.
struct Home {
    std::string path;
    engine::Vec2 at; // in its parent's space
};
const Home kHomes[] = {
    {"cloth0", {476.67f, 162.39f}},         {"cloth1", {411.76f, 166.21f}},
    {"cloth2", {280.02f, 149.02f}},         {"cloth3", {383.12f, 114.66f}},
    {"cloth4", {387.58f, 124.32f}},         {"cloth5", {410.55f, 143.17f}},
    {"3rdpart/dress0", {438.48f, 239.76f}}, {"3rdpart/dress1", {444.55f, 195.8f}},
    {"3rdpart/dress2", {509.73f, 215.5f}},  {"3rdpart/dress3", {490.73f, 188.89f}},
    {"3rdpart/dress4", {418.54f, 173.89f}}, {"3rdpart/dress5", {522.98f, 141.18f}},
    {"3rdpart/dress6", {415.9f, 106.46f}},  {"part4/dressB0", {227.09f, 279.28f}},
    {"part4/dressB1", {161.54f, 300.35f}},  {"part4/dressB2", {285.62f, 223.67f}},
    {"part4/dressB3", {176.85f, 218.04f}},
};
// Kept apart from the list above because these are compared only after the wash has run.
const Home kDrumHomes[] = {
    {"washMachin/mCloth0", {210.23f, 168.94f}}, {"washMachin/mCloth1", {233.58f, 156.88f}},
    {"washMachin/mCloth2", {190.03f, 175.51f}}, {"washMachin/mCloth3", {204.28f, 169.09f}},
    {"washMachin/mCloth4", {233.77f, 194.25f}}, {"washMachin/mCloth5", {250.3f, 208.03f}},
};

TEST_F(Laundry, ClothesRestAtTheirHomes)
{
    for (const Home& h : kHomes) {
        EXPECT_NEAR(node(h.path)->getPosition().x, h.at.x, 0.01) << h.path;
        EXPECT_NEAR(node(h.path)->getPosition().y, h.at.y, 0.01) << h.path;
    }
    // A group that was scaled or turned would shift its clothes on the screen although their own
    // positions still matched.
    for (const char* group : {"3rdpart", "part4", "washMachin"}) {
        const engine::Node* g = node(group);
        EXPECT_EQ(g->getScaleX(), 1) << group;
        EXPECT_EQ(g->getScaleY(), 1) << group;
        EXPECT_EQ(g->getRotation(), 0) << group;
    }
    EXPECT_EQ(node("3rdpart")->getPosition(), (engine::Vec2{0, 0}));
    EXPECT_EQ(node("part4")->getPosition(), (engine::Vec2{0, 0}));
    playUntil(Step::Unload0);
    for (const Home& h : kDrumHomes) {
        EXPECT_NEAR(node(h.path)->getPosition().x, h.at.x, 0.01) << h.path << " after the wash";
        EXPECT_NEAR(node(h.path)->getPosition().y, h.at.y, 0.01) << h.path << " after the wash";
        // The wash must not leave a cloth tilted in the drum.
        EXPECT_EQ(node(h.path)->getRotation(), 0) << h.path;
    }
}

// Home in the middle of the wash: the rest of it never comes.
TEST_F(Laundry, HomeDuringTheWashStopsIt)
{
    playUntil(Step::WashButton);
    tap("btnRect");
    // Two seconds in, the machine is running: its loop started at 0.92 s and would end at 4.92 s.
    wait(2.0);
    const double t = now();
    tap("home");
    // Eight seconds after the button, past the end of the run and past 6.26 s, when the unloading
    // hint would have come.
    wait(6.0);
    EXPECT_EQ(after(anim("washMachin", "btnMove2"), t), -1);
    EXPECT_EQ(after(anim("Indication", "ani4", kLoop), t), -1);
    expectAt("effects-stop", t, 0);
    EXPECT_EQ(runningClass(), "GamePlaySceneSelection");
}

// Damaged node files (in a copy of the assets): the screen says so once and keeps going, and a
// cloth whose node is missing is never picked up, so its step waits instead of breaking.
struct Damage {
    const char* name;
    const char* file;
    // Only the first place where this text occurs in the file is changed.
    const char* find;
    const char* replace;
};
// Found by the test framework when it prints a parameter, so a failure shows the row's name
// instead of raw bytes.
void PrintTo(const Damage& c, std::ostream* os)
{
    *os << c.name;
}
const Damage kDamages[] = {
    {"UnreadableRoomFile", "scenes/5thScene.csb", "{", "{ not a node file"},
    {"MachineWithoutACloth", "scenes/washingMachine.csb", R"("name": "mCloth3")", R"("name": "lostCloth")"},
};

class LaundryDamaged : public GameHarness, public ::testing::WithParamInterface<Damage> {
protected:
    // The order counts: the damaged copy must be complete and named as the asset root before the
    // harness starts and reads from it.
    void SetUp() override
    {
        namespace fs = std::filesystem;
        // The process number keeps test processes running side by side out of each other's copies;
        // the removal below clears what an earlier run may have left.
        copy = fs::temp_directory_path() / ("dayloop-laundry-" + std::to_string(::getpid()));
        fs::remove_all(copy);
        fs::copy(ASSET_DIR, copy, fs::copy_options::recursive);
        const fs::path file = copy / GetParam().file;
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const std::size_t at = text.find(GetParam().find);
        // If the asset no longer contains the text, the test stops here instead of running on
        // undamaged files.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(GetParam().find).size(), GetParam().replace);
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before anything loads it.
        std::ofstream(file) << text;
        assetRoot = copy;
        allowMissing = true;
        GameHarness::SetUp();
        trace().setEchoErrors(false);
    }
    void TearDown() override
    {
        // The harness goes first, while the files it was pointed at still exist.
        GameHarness::TearDown();
        std::filesystem::remove_all(copy);
    }
    std::filesystem::path copy;
};

TEST_P(LaundryDamaged, KeepsGoingAndSaysWhatIsWrong)
{
    show<LaundryActivity>();
    // Taken from the parent of the home button, which this expects to be there even with the room
    // file unreadable.
    auto* screen = dynamic_cast<LaundryActivity*>(headless::Driver::find("home")->getParent());
    ASSERT_NE(screen, nullptr);
    // Whatever the screen offers, as a child would, for a while: taps and drags all over it.
    for (int round = 0; round < 200 && !screen->popup(); ++round) {
        wait(0.5);
        for (const auto& g : screen->openStepGestures()) {
            const engine::Vec2 at = headless::Driver::centreOf(g.touch);
            // A gesture with a target is a drag, one without is a tap.
            if (g.onto)
                headless::Driver::drag(at, headless::Driver::centreOf(g.onto), 12);
            else
                tap(at);
        }
        // Spreads taps over x from 40 to 599 and y from 60 to 759. Round 0 taps at (40, 60), round
        // 80 at (40, 400), since 560 wraps to 0 and 1040 to 340.
        tap(engine::Vec2{40.0f + (7 * round) % 560, 60.0f + (13 * round) % 700}); // below the home button
        EXPECT_LE(screen->stepFlags().openCount(), 1);
    }
    EXPECT_EQ(runningClass(), "GamePlayScene5th");
    EXPECT_FALSE(trace().firstMissing().empty() && trace().errors().empty()) << "the damage was reported";
    if (std::string(GetParam().file) == "scenes/washingMachine.csb") {
        // The first three clothes come out as usual. The fourth has no node under its expected
        // name, so the chain must stand at its step and not skip it.
        EXPECT_TRUE(screen->steps().isOpen(Step::Unload3)) << "waits at the cloth that is not there";
    }
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Files, LaundryDamaged, ::testing::ValuesIn(kDamages),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
