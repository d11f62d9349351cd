#include "app/stage.h"

#include "app/error.h"
#include "app/frame_clock.h"
#include "app/globals.h"
#include "app/play_frame.h"
#include "objects/vel_list.h"

namespace {

void LoadStage1() {}
void LoadStage2() {}
void RestoreStage1() {}
void RestoreStage2() {}

}  // namespace

void LoadStage() {
    byLoadedStage = byStage;
    dwStageFrame = 0;
    dwScore = 0;
    pVelList->SetScriptPos(0);
    pVelList->SetPlayState(TRUE, 2, 100);
    switch (byStage) {
    case 1:
        LoadStage1();
        break;
    case 2:
        LoadStage2();
        break;
    default:
        ErrorMsg("Invalid Stage Number : void LoadStage(void)", kErrorCaption, TRUE);
        break;
    }
    RestartFrameClock();
}

void RestoreStage() {
    switch (byStage) {
    case 1:
        RestoreStage1();
        break;
    case 2:
        RestoreStage2();
        break;
    default:
        ErrorMsg("Invalid Stage Number : void RestoreStage(void)", kErrorCaption, TRUE);
        break;
    }
    RestartFrameClock();
}

void PlayStage() {
    switch (byStage) {
    case 1:
        PlayFrame(1);
        break;
    case 2:
        PlayFrame(2);
        break;
    default:
        ErrorMsg("Invalid Stage Number : void PlayStage(void)", kErrorCaption, TRUE);
        break;
    }
}

void ReleaseStage() {
    switch (byLoadedStage) {
    case 1:
    case 2:
        if (pVelList != nullptr) pVelList->RemoveAllObject();
        break;
    default:
        ErrorMsg("Invalid Stage Number : void ReleaseStage(void)", kErrorCaption, TRUE);
        break;
    }
}

void ReleaseStageOnExit() {
    if (wTask == TASK_PLAY) ReleaseStage();
}
