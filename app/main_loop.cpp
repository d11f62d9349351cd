#include "app/main_loop.h"

#include "base/error.h"
#include "base/globals.h"
#include "app/lives_at_end.h"
#include "app/loop_hooks.h"
#include "app/stage.h"
#include "app/title.h"
#include "app/vel_win.h"
#include "platform/window.h"

void MainLoop() {
    ++uLoopTurns;
    HookStepStarts();  // Port: the program's (a demo's count of turns)
    switch (wTask) {
    case TASK_INIT:
        InitTitle();
        wTask = TASK_MENU;
        break;
    case TASK_MENU:
        SelectMenu();
        break;
    case TASK_LOAD:
        LoadStage();
        NoteStageStarts();  // Port: the figures of --stats, the harness and a demo's end
        wTask = TASK_PLAY;
        break;
    case TASK_PLAY:
        PlayStage();
        break;
    case TASK_QUIT:
        // Port: a run played back quits, the game does not: the program takes it back to the title menu.
        if (bHookQuitTaken()) break;
        plat::PostMessage(pVelWin->hGetWnd(), plat::WM_CLOSE, 0, 0);
        break;
    default:
        ErrorMsg("Main Loop : Invalid Task !!", kErrorCaption, TRUE);
        break;
    }
}
