#include "app/main_loop.h"

#include "desktop/demo_playback.h"
#include "desktop/demo_recorder.h"
#include "base/error.h"
#include "base/globals.h"
#include "app/lives_at_end.h"
#include "app/stage.h"
#include "app/title.h"
#include "app/vel_win.h"
#include "platform/window.h"

void MainLoop() {
    ++uLoopTurns;
    NoteDemoTurn();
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
        // Port: the run played back quits; the game does not, it goes back to the title menu.
        if (bDemoPlaybackActive()) {
            EndDemoPlayback();
            break;
        }
        plat::PostMessage(pVelWin->hGetWnd(), plat::WM_CLOSE, 0, 0);
        break;
    default:
        ErrorMsg("Main Loop : Invalid Task !!", kErrorCaption, TRUE);
        break;
    }
}
