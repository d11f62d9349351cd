// The virtual clock the harness and the browser's replay share: it moves only
// by its own steps and by sleeps, never back, and charges an update's work
// once; scripted keys are held from their "down" to their "up"; the key
// script's text is read line by line.
#include <gtest/gtest.h>

#include <string>

#include "platform/replay/key_script.h"
#include "platform/replay/scripted_clock.h"
#include "platform/window.h"

namespace {

using plat::replay::ParseKeyScript;
using plat::replay::ScriptedClock;
using plat::replay::ScriptEvent;
using plat::replay::VirtualClock;

// Checks simulated time, the keys played on it and the text they are parsed from, with exact
// values since the clocks move only when called. The key test takes the order a caller needs: ask
// for the next event's time, sleep until then, apply what is due, read the key. Parsing is checked
// apart, from text to events or to a single error. Key builds a timed event for the clock test and
// leaves the other fields at their defaults.
ScriptEvent Key(std::uint64_t ms, int vk, bool bDown) {
    ScriptEvent e;
    e.at = ms;
    e.iVirtKey = vk;
    e.bDown = bDown;
    return e;
}

TEST(VirtualClockTest, EveryReadIsAStepAndSleepsNeverGoBack) {
    VirtualClock clock(0);
    // The step is added before the value is returned: 49 reads make 980 us, still 0 ms, and the
    // 50th reaches 1000 us.
    for (int i = 0; i < 49; ++i) EXPECT_EQ(clock.Ticks(), 0u);
    EXPECT_EQ(clock.Ticks(), 1u);  // 50 steps of 20 us
    clock.SleepUntilMs(15);
    EXPECT_EQ(clock.NowMs(), 15u);
    // A target already past leaves the time alone, so it stays at 15.
    clock.SleepUntilMs(3);
    EXPECT_EQ(clock.NowMs(), 15u);
    clock.AdvanceMs(5);
    EXPECT_EQ(clock.NowMs(), 20u);
}

TEST(VirtualClockTest, TheClockStartsWhereAskedAndWraps) {
    VirtualClock clock(0xFFFFFFF0u);
    // Sleep targets count from the clock's creation, not from its start value: 0xFFFFFFF0 + 0x20
    // passes 32 bits and leaves 0x10.
    clock.SleepUntilMs(0x20);
    EXPECT_EQ(clock.Ticks(), 0x10u);
}

TEST(VirtualClockTest, AnUpdatesWorkIsChargedOnceAtTheFirstReadAfterIt) {
    // Each update costs 12 ms here. The argument of Ticks is the number of updates run so far, and
    // a charge falls due when it rises; the reads' own 20 us steps stay below a millisecond.
    VirtualClock clock(0, 12);
    clock.Ticks(0);  // no update has run (a stage's start): nothing to charge
    EXPECT_EQ(clock.NowMs(), 0u);
    clock.Ticks(1);
    EXPECT_EQ(clock.NowMs(), 12u);
    clock.Ticks(1);  // the same update: charged already
    EXPECT_EQ(clock.NowMs(), 12u);
    clock.Ticks(2);
    EXPECT_EQ(clock.NowMs(), 24u);
}

TEST(ScriptedClockTest, ScriptedKeysAreHeldFromDownToUp) {
    ScriptedClock clock({Key(10, plat::VK_LEFT, true), Key(30, plat::VK_LEFT, false)}, 0);
    // The argument is the limit returned when no event comes sooner, as the last check shows with
    // 1000.
    EXPECT_EQ(clock.NextTimedMs(1000), 10u);
    clock.SleepUntilMs(clock.NextTimedMs(1000));
    clock.ApplyDue(-1);
    // The cast keeps a signed 16-bit state from being sign-extended, which would make it differ
    // from 0x8000u.
    EXPECT_EQ(static_cast<std::uint16_t>(clock.KeyState(plat::VK_LEFT)), 0x8000u);
    EXPECT_EQ(clock.KeyState(plat::VK_RIGHT), 0);
    EXPECT_EQ(clock.NextTimedMs(1000), 30u);
    clock.SleepUntilMs(30);
    clock.ApplyDue(-1);
    EXPECT_EQ(clock.KeyState(plat::VK_LEFT), 0);
    EXPECT_EQ(clock.NextTimedMs(1000), 1000u);
}

TEST(KeyScriptTest, LinesOfTimesKeysActivationAndLoss) {
    std::string error;
    const auto events = ParseKeyScript("# a comment\n300 RETURN down\n\n@40 LEFT up  # held no more\n"
                                       "@1500 activate 0\n@1500 lose\n",
                                       error);
    ASSERT_TRUE(events) << error;
    // The comment line and the blank one give no event, and the comment after "up" is cut off.
    ASSERT_EQ(events->size(), 4u);
    EXPECT_FALSE((*events)[0].bAtFrame);
    EXPECT_EQ((*events)[0].at, 300u);
    EXPECT_EQ((*events)[0].iVirtKey, plat::VK_RETURN);
    EXPECT_TRUE((*events)[0].bDown);
    EXPECT_TRUE((*events)[1].bAtFrame);
    EXPECT_EQ((*events)[1].at, 40u);
    EXPECT_FALSE((*events)[1].bDown);
    EXPECT_EQ((*events)[2].kind, ScriptEvent::Kind::Activate);
    // For "activate" the 0 or 1 is carried in bDown.
    EXPECT_FALSE((*events)[2].bDown);
    EXPECT_EQ((*events)[3].kind, ScriptEvent::Kind::Lose);
}

TEST(KeyScriptTest, ABadLineIsNamed) {
    const struct {
        const char* pText;
        const char* pError;
    } cases[] = {
        {"300 RETURN down\nx RETURN down\n", "line 2: bad time"},
        {"@ LEFT up\n", "line 1: bad time"},
        {"10 SPACE down\n", "line 1: expected KEY down|up, activate 0|1, lose, close or late [K]"},
        {"10 LEFT held\n", "line 1: expected KEY down|up, activate 0|1, lose, close or late [K]"},
        {"10 activate 2\n", "line 1: expected KEY down|up, activate 0|1, lose, close or late [K]"},
    };
    for (const auto& c : cases) {
        std::string error;
        // One bad line refuses the whole script, even after a good first line as in the first
        // case.
        EXPECT_FALSE(ParseKeyScript(c.pText, error)) << c.pText;
        EXPECT_EQ(error, c.pError) << c.pText;
    }
}

}  // namespace
