// The program sleeps whenever no frame can run: paused or switched away, the
// message loop waits for the next event instead of turning. On the headless
// backend a waiting loop jumps its virtual clock to the next event, while a
// turning one steps it a few microseconds at a time, so the number of turns
// over a long pause tells the two apart.
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "desktop/game_progress.h"
#include "tests/app/app_fixture.h"

namespace {

using plat::replay::ScriptEvent;

class IdleTest : public AppTest {
protected:
    // Runs the whole program until `untilMs` and counts the loop's turns
    // between fromMs and toMs of virtual time.
    long long TurnsBetween(std::vector<ScriptEvent> events, std::uint64_t untilMs, std::uint64_t fromMs,
                           std::uint64_t toMs) {
        plat::headless::Config config;
        config.events = std::move(events);
        config.untilMs = untilMs;
        // The backend's observer of a turn: it looks at the script's events due.
        long long turns = 0;
        config.onTurn = [&turns, fromMs, toMs] {
            const std::uint64_t now = plat::headless::VirtualMs();
            if (now >= fromMs && now <= toMs) ++turns;
        };
        plat::headless::Configure(std::move(config));
        EXPECT_EQ(::chdir(TYVOK_DATA_DIR), 0);
        EXPECT_EQ(WinMain(), 0);
        EXPECT_EQ(plat::headless::EndReason(), plat::headless::End::Until);
        return turns;
    }

    static ScriptEvent Key(std::uint64_t ms, int vk, bool bDown) {
        ScriptEvent e;
        e.at = ms;
        e.iVirtKey = vk;
        e.bDown = bDown;
        return e;
    }
    static ScriptEvent Activate(std::uint64_t ms, bool bOn) {
        ScriptEvent e;
        e.at = ms;
        e.kind = ScriptEvent::Kind::Activate;
        e.bDown = bOn;
        return e;
    }
};

TEST_F(IdleTest, TheTitleMenuTurnsTheLoopWithoutPause) {
    // The menu is polled as fast as the loop turns: the count works.
    EXPECT_GT(TurnsBetween({}, 2000, 1000, 1900), 10000);
}

TEST_F(IdleTest, TheTitleMenuAsksForAShortWaitAtEveryTurn) {
    // On this backend the waits take no time (the count above stays), but
    // every turn of the menu asks for one.
    const plat::headless::Waits before = plat::headless::WaitsAsked();
    const long long turns = TurnsBetween({}, 2000, 0, 2000);
    const plat::headless::Waits& after = plat::headless::WaitsAsked();
    EXPECT_GE(after.idle - before.idle, turns - 10);
    EXPECT_GT(after.dwLastIdleMs, 0u);
    EXPECT_LE(after.dwLastIdleMs, 10u);
}

TEST_F(IdleTest, PlayWaitsOnlyInTheFrameClock) {
    // Enter starts the stage at once; from the first play frame on, no turn
    // waits for input, and drawn frames sleep in the frame clock.
    int idleAtPlay = -1, sleepsAtPlay = -1;
    plat::headless::Config config;
    config.events = {Key(300, plat::VK_RETURN, true), Key(400, plat::VK_RETURN, false)};
    config.untilMs = 5000;
    config.progress = [&] {
        plat::replay::GameProgress p = GameProgressNow();
        if (wTask != TASK_PLAY) return p;
        if (idleAtPlay < 0) {
            idleAtPlay = plat::headless::WaitsAsked().idle;
            sleepsAtPlay = plat::headless::WaitsAsked().sleeps;
        }
        return p;
    };
    plat::headless::Configure(std::move(config));
    ASSERT_EQ(::chdir(TYVOK_DATA_DIR), 0);
    EXPECT_EQ(WinMain(), 0);
    ASSERT_GE(idleAtPlay, 0) << "the stage never started";
    EXPECT_GT(dwStageFrame, 200u);
    EXPECT_EQ(plat::headless::WaitsAsked().idle, idleAtPlay);
    const int sleeps = plat::headless::WaitsAsked().sleeps - sleepsAtPlay;
    EXPECT_GT(sleeps, 0);
    EXPECT_LE(sleeps, static_cast<int>(dwFramesDrawn));
}

TEST_F(IdleTest, PausedTheLoopSleepsUntilTheNextEvent) {
    const long long turns =
        TurnsBetween({Key(300, plat::VK_F1, true), Key(350, plat::VK_F1, false)}, 600000, 1000, 599000);
    EXPECT_TRUE(bPause);
    EXPECT_LE(turns, 3);
}

TEST_F(IdleTest, SwitchedAwayTheLoopSleepsUntilTheNextEvent) {
    const long long turns = TurnsBetween({Activate(300, false)}, 600000, 1000, 599000);
    EXPECT_FALSE(bActive);
    EXPECT_LE(turns, 3);
}

TEST_F(IdleTest, AKeyDuringThePauseWakesTheLoopOnce) {
    // A key that does not end the pause wakes the loop, which goes back to
    // sleep: under the original's rules F1 again with nothing between (the
    // key latch), under the mended ones a key the pause does not answer.
    const struct Case {
        LoopRules rules;
        int iVirtKey;
    } cases[] = {{LoopRules::Original, plat::VK_F1}, {LoopRules::Mended, plat::VK_LEFT}};
    for (const Case& c : cases) {
        StartAfresh();
        SetLoopRules(c.rules);
        const long long turns = TurnsBetween({Key(300, plat::VK_F1, true), Key(350, plat::VK_F1, false),
                                              Key(30000, c.iVirtKey, true), Key(30050, c.iVirtKey, false)},
                                             600000, 1000, 599000);
        EXPECT_TRUE(bPause) << static_cast<int>(c.rules);
        EXPECT_LE(turns, 10) << static_cast<int>(c.rules);
    }
}

}  // namespace
