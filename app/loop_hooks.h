// Port: what the program that runs the game does at the steps of its loop.
// The game names none of its programs: the desktop program (recording and
// playing back demos, the figures of --stats), the browser's start-up and the
// harness fill this one table before WinMain(); a hook left empty does
// nothing. Nothing the game decides depends on a hook, but a demo played
// back ending (turnStarts, quitTaken), which hands the game to the player.
#pragma once

#include <functional>

#include "platform/types.h"

struct DemoStanding;

struct LoopHooks {
    // Every turn of the message loop, before its message.
    std::function<void()> turnStarts;
    // A turn of the loop that sleeps (paused, switched away).
    std::function<void()> loopAsleep;
    // MainLoop, before every step of the task machine.
    std::function<void()> stepStarts;
    // The task is to quit: true when the program takes that itself (a demo
    // played back ends, and the game goes on), false to close the window.
    std::function<bool()> quitTaken;
    // A play frame after the frame clock's check: drawn or late.
    std::function<void(DWORD dwStageFrame, bool bDrawn)> frameChecked;
    // A play frame has been shown.
    std::function<void(DWORD dwStageFrame)> frameShown;
    // The window is being torn down (WM_DESTROY), before the engines go.
    std::function<void()> gameEnds;
    // A play frame at a checkpoint (app/demo_checkpoint.h): where the play stands.
    std::function<void(const DemoStanding&)> checkpoint;
};

// Replaces the table (an empty one does nothing).
void SetLoopHooks(LoopHooks hooks);

// The game calls them.
void HookTurnStarts();
void HookLoopAsleep();
void HookStepStarts();
bool bHookQuitTaken();
void HookFrameChecked(DWORD dwStageFrame, bool bDrawn);
void HookFrameShown(DWORD dwStageFrame);
void HookGameEnds();
bool bHookWantsCheckpoint();
void HookCheckpoint(const DemoStanding& standing);
