// Esc and F1 with their shared latch, as every key-down message polls them.
#include "tests/app/app_fixture.h"

namespace {

using plat::VK_ESCAPE;
using plat::VK_F1;
using plat::VK_LEFT;

class KeyHandlerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        pVelList = new CVelList();
    }
    void TearDown() override {
        for (int vk : {VK_ESCAPE, VK_F1, VK_LEFT}) plat::headless::SetKey(vk, false);
        delete pVelList;
        pVelList = nullptr;
        AppTest::TearDown();
    }
};

TEST_F(KeyHandlerTest, HeldF1TogglesOnceAndASecondPressNeedsAnotherKeyFirst) {
    Key(VK_F1, true);
    EXPECT_TRUE(bPause);
    OnKeyDown();  // auto-repeat
    OnKeyDown();
    EXPECT_TRUE(bPause);
    Key(VK_F1, false);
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
    plat::headless::SetKey(VK_F1, true);
    Key(VK_ESCAPE, true);
    EXPECT_FALSE(bPause);
    EXPECT_TRUE(bKeyPressed);
    EXPECT_EQ(pVelList->cGetLife(), 0);
}

TEST_F(KeyHandlerTest, EscOnTheMenuQuitsAndElsewhereEndsPlay) {
    struct Case {
        SHORT menuTask;
        SHORT taskBefore;
        SHORT taskAfter;
    } cases[] = {{MENU_SELECT, TASK_MENU, TASK_QUIT}, {MENU_SHOW, TASK_PLAY, TASK_PLAY}};
    for (const Case& c : cases) {
        wMenuTask = c.menuTask;
        wTask = c.taskBefore;
        bKeyPressed = FALSE;
        pVelList->SetPlayState(TRUE, 2, 100);
        Key(VK_ESCAPE, true);
        Key(VK_ESCAPE, false);
        EXPECT_EQ(wTask, c.taskAfter);
        EXPECT_EQ(pVelList->cGetLife(), 0);
    }
}

}  // namespace
