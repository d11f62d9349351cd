// Esc and F1 with their shared latch, as every key-down message polls them.
#include "app/frame_clock.h"
#include "app/loop_rules.h"
#include "tests/app/app_fixture.h"

namespace {

using plat::VK_ESCAPE;
using plat::VK_F1;
using plat::VK_LEFT;

class KeyHandlerTest : public AppTest {
protected:
    // The list is made after the base SetUp and gone before the base TearDown; the tests read the
    // life count through this global.
    void SetUp() override {
        AppTest::SetUp();
        pVelList = new CVelList();
    }
    void TearDown() override {
        // Key states belong to the headless backend, not to this object, so a test that ends with
        // F1 down must let it go here.
        for (int vk : {VK_ESCAPE, VK_F1, VK_LEFT}) plat::headless::SetKey(vk, false);
        delete pVelList;
        pVelList = nullptr;
        AppTest::TearDown();
    }
};

TEST_F(KeyHandlerTest, HeldF1TogglesOnceAndASecondPressNeedsAnotherKeyFirst) {
    SetLoopRules(LoopRules::Original);  // and under the mended rules when no key-up comes
    Key(VK_F1, true);
    EXPECT_TRUE(bPause);
    OnKeyDown();  // auto-repeat
    OnKeyDown();
    EXPECT_TRUE(bPause);
    Key(VK_F1, false);
    // The latch set by the first press survives the release here, so this press is ignored and the
    // pause stays on.
    Key(VK_F1, true);  // a second press with nothing in between
    EXPECT_TRUE(bPause);
    Key(VK_F1, false);
    Key(VK_LEFT, true);  // any other key re-arms the latch
    Key(VK_LEFT, false);
    Key(VK_F1, true);
    EXPECT_FALSE(bPause);
}

TEST_F(KeyHandlerTest, EscWinsOverF1AndEndsThePause) {
    bPause = TRUE;
    // SetKey changes the state without a poll, so Esc's key-down message is the first to find both
    // keys held.
    plat::headless::SetKey(VK_F1, true);
    Key(VK_ESCAPE, true);
    EXPECT_FALSE(bPause);
    EXPECT_TRUE(bKeyPressed);
    EXPECT_EQ(pVelList->cGetLife(), 0);
}

TEST_F(KeyHandlerTest, EscOnTheMenuQuitsAndElsewhereEndsPlay) {
    // On the selection menu Esc changes the task itself; during play the task stays TASK_PLAY and
    // only the life drops to 0.
    struct Case {
        SHORT menuTask;
        SHORT taskBefore;
        SHORT taskAfter;
    } cases[] = {{MENU_SELECT, TASK_MENU, TASK_QUIT}, {MENU_SHOW, TASK_PLAY, TASK_PLAY}};
    for (const Case& c : cases) {
        wMenuTask = c.menuTask;
        wTask = c.taskBefore;
        // Esc sets this latch, and if it stayed set it would swallow the next case's press.
        bKeyPressed = FALSE;
        pVelList->SetPlayState(TRUE, 2, 100);
        Key(VK_ESCAPE, true);
        Key(VK_ESCAPE, false);
        EXPECT_EQ(wTask, c.taskAfter);
        EXPECT_EQ(pVelList->cGetLife(), 0);
    }
}

// A key let go, as the backends send it.
void Release(int iVirtKey) {
    // The state must change before the message: the key-up handler clears the latch only when it
    // finds neither Esc nor F1 held.
    plat::headless::SetKey(iVirtKey, false);
    OnKeyUp();
}

TEST_F(KeyHandlerTest, UnderTheMendedRulesLettingEscOrF1GoReArmsTheLatch) {
    // Under the mended rules F1 pauses, its release clears the latch and the second F1 ends the
    // pause, hence false. Under the original rules the latch outlives the release, the second F1
    // does nothing and the pause stays, hence true.
    struct Case {
        LoopRules rules;
        bool bPausedAfterSecondF1;
    } cases[] = {{LoopRules::Mended, false}, {LoopRules::Original, true}};
    for (const Case& c : cases) {
        SetLoopRules(c.rules);
        bPause = FALSE;
        bKeyPressed = FALSE;
        Key(VK_F1, true);
        OnKeyDown();  // auto-repeat
        EXPECT_TRUE(bPause);
        Release(VK_F1);
        Key(VK_F1, true);
        EXPECT_EQ(bPause != FALSE, c.bPausedAfterSecondF1) << static_cast<int>(c.rules);
        Release(VK_F1);
    }
}

TEST_F(KeyHandlerTest, WithEscAndF1HeldLettingOneGoReArmsNothing) {
    SetLoopRules(LoopRules::Mended);
    plat::headless::SetKey(VK_F1, true);
    Key(VK_ESCAPE, true);  // Esc acts
    EXPECT_FALSE(bPause);
    Release(VK_F1);
    EXPECT_TRUE(bKeyPressed) << "Esc is still held";
    Key(VK_F1, true);  // Esc still held: the Esc branch, latched
    EXPECT_FALSE(bPause);
    // Were the latch cleared here, the next auto-repeat of the F1 still held would count as a
    // fresh press and pause the game.
    Release(VK_ESCAPE);
    EXPECT_TRUE(bKeyPressed) << "F1 is still held";
    Release(VK_F1);
    EXPECT_FALSE(bKeyPressed);
    Key(VK_F1, true);
    EXPECT_TRUE(bPause);
}

TEST_F(KeyHandlerTest, TheEndOfAPauseRestartsTheFrameClockUnderTheMendedRulesOnly) {
    for (LoopRules rules : {LoopRules::Mended, LoopRules::Original}) {
        SetLoopRules(rules);
        for (int vk : {VK_F1, VK_ESCAPE}) {  // F1 again, or Esc, ends the pause
            bKeyPressed = FALSE;
            bPause = FALSE;
            // 5 and 7 are marker values: a restart replaces both, so finding them unchanged proves
            // that none took place.
            dwBaseTime = 5;
            iElapsed = 7;
            Key(VK_F1, true);
            Release(VK_F1);
            EXPECT_EQ(dwBaseTime, 5u) << "the pause's start leaves the clock";
            bKeyPressed = FALSE;  // as another key does under either rule
            // The jump puts a restarted base at 10000 or later, well clear of the marker 5.
            plat::headless::AdvanceMs(10000);
            Key(vk, true);
            Release(vk);
            EXPECT_FALSE(bPause);
            if (rules == LoopRules::Mended) {
                EXPECT_EQ(iElapsed, 0) << vk;
                EXPECT_GE(dwBaseTime, 10000u) << vk;
            } else {
                EXPECT_EQ(iElapsed, 7) << vk;
                EXPECT_EQ(dwBaseTime, 5u) << vk;
            }
        }
    }
}

}  // namespace
