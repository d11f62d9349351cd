// The program's hooks into the game's loop (app/loop_hooks.h): each is called
// at its step, as often as that step runs, and a program that takes the quit
// keeps the game going.
#include <unistd.h>

#include <string>
#include <vector>

#include "app/loop_hooks.h"
#include "desktop/game_progress.h"
#include "platform/replay/key_script.h"
#include "tests/app/app_fixture.h"

namespace {

// A stage started, two late frames, a pause ended by F1 again, the stage
// left with Esc, and Esc on the title.
constexpr const char* kRun =
    "300 RETURN down\n400 RETURN up\n"
    "@60 late 2\n"
    "@80 F1 down\n@80 F1 up\n5000 F1 down\n5030 F1 up\n"
    "@120 ESCAPE down\n@120 ESCAPE up\n"
    "9000 ESCAPE down\n9030 ESCAPE up\n"
    "12000 ESCAPE down\n12030 ESCAPE up\n";

struct Calls {
    int turns = 0, asleep = 0, steps = 0, quits = 0, ends = 0;
    std::vector<DWORD> checked, late, shown;
    int stepsAtEnd = -1;
};

class LoopHooksTest : public AppTest {
protected:
    void TearDown() override {
        SetLoopHooks({});
        AppTest::TearDown();
    }

    // Runs the whole program on the script with hooks that count; quitTaken answers as asked.
    int Run(Calls& calls, std::function<bool()> quitTaken) {
        LoopHooks hooks;
        hooks.turnStarts = [&calls] { ++calls.turns; };
        hooks.loopAsleep = [&calls] { ++calls.asleep; };
        hooks.stepStarts = [&calls] { ++calls.steps; };
        hooks.quitTaken = [&calls, quitTaken] {
            ++calls.quits;
            return quitTaken();
        };
        hooks.frameChecked = [&calls](DWORD dwFrame, bool bDrawn) {
            calls.checked.push_back(dwFrame);
            if (!bDrawn) calls.late.push_back(dwFrame);
        };
        hooks.frameShown = [&calls](DWORD dwFrame) { calls.shown.push_back(dwFrame); };
        hooks.gameEnds = [&calls] {
            ++calls.ends;
            calls.stepsAtEnd = calls.steps;
        };
        SetLoopHooks(std::move(hooks));
        plat::headless::Config config;
        std::string error;
        auto events = plat::replay::ParseKeyScript(kRun, error);
        EXPECT_TRUE(events) << error;
        config.events = std::move(*events);
        config.untilMs = 20000;
        config.progress = GameProgressNow;
        plat::headless::Configure(std::move(config));
        EXPECT_EQ(::chdir(TYVOK_DATA_DIR), 0);
        m_turnsBefore = uLoopTurns;
        m_drawnBefore = dwFramesDrawn;
        m_lateBefore = dwFramesLate;
        return WinMain();
    }

    std::uint64_t m_turnsBefore = 0;
    DWORD m_drawnBefore = 0;
    DWORD m_lateBefore = 0;
};

TEST_F(LoopHooksTest, EachHookIsCalledAtItsStep) {
    Calls calls;
    EXPECT_EQ(Run(calls, [] { return false; }), 0);
    EXPECT_EQ(plat::headless::EndReason(), plat::headless::End::Quit);
    // The first Esc on the title quits: the program did not take it.
    EXPECT_EQ(calls.quits, 1);
    EXPECT_LT(plat::headless::VirtualMs(), 12000u);
    EXPECT_EQ(static_cast<std::uint64_t>(calls.steps), uLoopTurns - m_turnsBefore);
    EXPECT_GT(calls.turns, calls.steps);  // the turns that handled a message or slept too
    EXPECT_GT(calls.asleep, 0);           // paused
    EXPECT_EQ(calls.checked.size(), std::size_t{dwFramesDrawn - m_drawnBefore + dwFramesLate - m_lateBefore});
    EXPECT_EQ(calls.late, (std::vector<DWORD>{60, 61}));
    EXPECT_EQ(calls.shown.size(), std::size_t{dwFramesDrawn - m_drawnBefore});
    ASSERT_FALSE(calls.checked.empty());
    for (std::size_t i = 0; i < calls.checked.size(); ++i) EXPECT_EQ(calls.checked[i], i + 1);
    EXPECT_EQ(calls.ends, 1);
    EXPECT_EQ(calls.stepsAtEnd, calls.steps);  // the window's teardown, after the last step
}

TEST_F(LoopHooksTest, AProgramThatTakesTheQuitKeepsTheGameGoing) {
    Calls calls;
    bool bTaken = false;
    // The first quit is taken back to the title menu, as a demo played back does; the second closes.
    EXPECT_EQ(Run(calls,
                  [&bTaken] {
                      if (bTaken) return false;
                      bTaken = true;
                      wTask = TASK_MENU;
                      wMenuTask = MENU_SHOW;
                      return true;
                  }),
              0);
    EXPECT_EQ(calls.quits, 2);
    EXPECT_GE(plat::headless::VirtualMs(), 12000u);
    EXPECT_EQ(calls.ends, 1);
}

}  // namespace
