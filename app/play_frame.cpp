#include "app/play_frame.h"

#include "app/closing_lines.h"
#include "app/demo_checkpoint.h"
#include "app/frame_clock.h"
#include "base/geometry.h"
#include "base/globals.h"
#include "app/lives_at_end.h"
#include "app/loop_hooks.h"
#include "app/play_marks.h"
#include "app/win_main.h"
#include "draw/vel_draw.h"
#include "han/vel_han.h"
#include "objects/vel_list.h"
#include "platform/present.h"
#include "platform/window.h"

namespace {

const RECT rcSide{0, 0, kPanelWidth, kScreenHeight};

void DrawBackgrounds(int iStage, SHORT sTick) {
    const bool bStep1 = sTick % 8 == 0;
    const bool bStep2 = sTick % 3 == 0;
    const SHORT dx1 = bStep1 ? sBack1DX : 0;
    const SHORT dy1 = bStep1 ? sBack1DY : 0;
    if (iStage == 2) pVelDraw->ScrollMap(pDDSOBack1, dx1, dy1, FALSE);
    else pVelDraw->ScrollBack1(pDDSOBack1, dx1, dy1, FALSE);
    pVelDraw->ScrollBack2(pDDSOBack2, bStep2 ? sBack2DX : 0, bStep2 ? sBack2DY : 0, FALSE);
    LPDIRECTDRAWSURFACE pBack = pVelDraw->pGetDDSB();
    if (pBack != nullptr && pDDSOSide != nullptr) pBack->BltFast(kPanelX, 0, pDDSOSide, &rcSide, plat::DDBLTFAST_WAIT);
}

void DrawTexts(int iStage) {
    LPDIRECTDRAWSURFACE pBack = pVelDraw->pGetDDSB();
    pVelHan->SetColor(15);
    pVelHan->SetGradient(2, TRUE);
    pVelHan->Printf(pBack, 0, 0, "* %s, Stage %02d, %03d, %09lu *", kClassName, byStage, iElapsed,
                    static_cast<unsigned long>(dwStageFrame));
    pVelHan->SetColor(104);
    pVelHan->SetGradient(0, TRUE);
    pVelHan->Printf(pBack, 555, 26, "%08lu", static_cast<unsigned long>(dwScore));
    pVelHan->Printf(pBack, 575, 86, "%d", pVelList->cGetLife());
    if (iStage != 1) return;
    const SClosingLines lines = ClosingLinesAt(dwStageFrame);
    if (lines.pLine60 != nullptr) pVelHan->PutString(pBack, 0, 60, lines.pLine60);
    if (lines.pLine80 != nullptr) pVelHan->PutString(pBack, 0, 80, lines.pLine80);
}

}  // namespace

void DrawPlayFrame(int iStage, SHORT sTick) {
    DrawBackgrounds(iStage, sTick);
    pVelList->PutSpriteObject();
    DrawTexts(iStage);
}

void PlayFrame(int iStage) {
    ++dwStageFrame;
    SHORT& sTick = iStage == 2 ? sScrollTick2 : sScrollTick1;
    // Original: the tick wraps from 32767 to -32768, and the backgrounds' steps
    // (tick % 8, tick % 3) follow its sign. Port: the wrap by unsigned
    // arithmetic, so that it is no signed overflow.
    sTick = static_cast<SHORT>(static_cast<WORD>(sTick) + 1);
    pVelList->ProcessObject();
    pVelList->ProcessScript();
    BOOL bDraw = bCheckFrameClock();
    // Port: a run played back is late exactly where the recorded one was.
    switch (plat::ImposedFrameVerdict(dwStageFrame)) {
    case plat::FrameVerdict::Late:
        // On time by the clock, it first spends the rest of its period, as
        // the recorded frame did: the clock then runs on as it did there.
        if (bDraw) WaitFrameClock();
        bDraw = FALSE;
        break;
    case plat::FrameVerdict::OnTime: bDraw = TRUE; break;
    case plat::FrameVerdict::Clock: break;
    }
    HookFrameChecked(dwStageFrame, bDraw != FALSE);  // Port: the program's (a demo's late frames)
    if (bDraw) {
        bDrawingPlayFrame = TRUE;
        DrawPlayFrame(iStage, sTick);
        // Port: the frame is shown when its period ends, not when the clock's
        // wait lets it go (that comes in pairs): the frames reach the screen evenly.
        plat::ShowNextFlipAt(dwBaseTime + wFrameTime);
        pVelDraw->Flip();
        HookFrameShown(dwStageFrame);  // Port: the program's (the figures of --stats)
        bDrawingPlayFrame = FALSE;
        WaitFrameClock();
        ++dwFramesDrawn;
    } else {
        ++dwFramesLate;
    }
    AdvanceFrameClock();
    NotePlayFrameLives(pVelList->cGetLife());  // Port: the figures of --stats, the harness and a demo's end
    NotePlayFrameMarks();   // Port: the marks of the harness's summary and a demo's end
    NoteCheckpointFrame();  // Port: a demo's checkpoints
}
