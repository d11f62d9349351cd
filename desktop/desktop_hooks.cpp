#include "desktop/desktop_hooks.h"

#include "app/demo_lines.h"
#include "desktop/demo_playback.h"
#include "desktop/demo_recorder.h"
#include "desktop/run_stats.h"
#include "base/globals.h"
#include "objects/vel_list.h"

LoopHooks DesktopLoopHooks() {
    LoopHooks hooks;
    // A demo played back that has come to its end gives way to the player.
    hooks.turnStarts = CheckDemoPlayback;
    hooks.loopAsleep = NoteLoopAsleep;
    hooks.stepStarts = NoteDemoTurn;
    // A demo played back quits; the game does not, it goes back to the title menu.
    hooks.quitTaken = [] {
        if (!bDemoPlaybackActive()) return false;
        EndDemoPlayback();
        return true;
    };
    hooks.frameChecked = NoteDemoFrame;
    hooks.frameShown = [](DWORD dwStageFrame) { NoteFrameShown(dwStageFrame); };
    hooks.gameEnds = [] {
        NoteDemoEnd();
        if (pVelList != nullptr) NoteGameEnds(pVelList->cGetLife());
    };
    // A demo being recorded keeps its checkpoints.
    hooks.checkpoint = [](const DemoStanding& standing) {
        if (bDemoRecording()) NoteDemoCheckpoint(CheckpointLine(standing));
    };
    return hooks;
}
