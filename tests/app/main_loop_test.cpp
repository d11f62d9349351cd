// The task machine's steps that no key script reaches.
#include "app/main_loop.h"
#include "app/title.h"
#include "tests/app/app_fixture.h"

namespace {

class MainLoopTest : public AppTest {};

TEST_F(MainLoopTest, AnUnknownTaskIsReportedAndKept) {
    StartUp();
    // Tasks 4 and 77 fail in the main loop's own choice of task. The third case has a valid task
    // but menu task 0, so the menu's step reports instead.
    struct Case {
        SHORT task;
        SHORT menuTask;
        const char* text;
    } cases[] = {{4, MENU_SHOW, "Main Loop : Invalid Task !!"},
                 {77, MENU_SHOW, "Main Loop : Invalid Task !!"},
                 {TASK_MENU, 0, "SelectMenu : Invalid Task !!"}};
    for (const Case& c : cases) {
        // Reports pile up across cases; clearing them makes the count of 1 below belong to this
        // turn alone.
        plat::headless::Reports().clear();
        wTask = c.task;
        wMenuTask = c.menuTask;
        MainLoop();
        ASSERT_EQ(plat::headless::Reports().size(), 1u);
        EXPECT_EQ(plat::headless::Reports()[0].text, c.text);
        EXPECT_EQ(plat::headless::Reports()[0].caption, "Error !! - Galvane");
        EXPECT_EQ(wTask, c.task);
        EXPECT_TRUE(DrainMessages()) << "the report is fatal";
    }
}

TEST_F(MainLoopTest, QuitAsksTheWindowToCloseUntilItIsGone) {
    StartUp();
    wTask = TASK_QUIT;
    // The close is only queued, so the second turn still finds the window there. It goes when the
    // messages are drained.
    MainLoop();
    MainLoop();
    plat::MSG m;
    ASSERT_TRUE(plat::PeekMessage(&m));
    EXPECT_EQ(m.message, plat::WM_CLOSE);
    EXPECT_TRUE(DrainMessages());
    EXPECT_EQ(pVelWin, nullptr);
}

}  // namespace
