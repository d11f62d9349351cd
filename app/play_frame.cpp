#include "app/play_frame.h"

#include "app/frame_clock.h"
#include "app/globals.h"
#include "draw/vel_draw.h"
#include "objects/vel_list.h"
#include "platform/window.h"

void PlayFrame(int iStage) {
    ++dwStageFrame;
    SHORT& sTick = iStage == 2 ? sScrollTick2 : sScrollTick1;
    sTick = static_cast<SHORT>(sTick + 1);
    pVelList->ProcessObject();
    pVelList->ProcessScript();
    plat::FrameWorkPoint();
    if (bCheckFrameClock()) {
        pVelList->PutSpriteObject();
        pVelDraw->Flip();
        WaitFrameClock();
        ++dwFramesDrawn;
    } else {
        ++dwFramesLate;
    }
    AdvanceFrameClock();
}
