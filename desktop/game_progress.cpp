/*
 * Copies the game's global counters into one snapshot; the play frame is -1 outside play unless a
 * play frame is being drawn.
 */
#include "desktop/game_progress.h"

#include "base/globals.h"

plat::replay::GameProgress GameProgressNow() {
    plat::replay::GameProgress p;
    p.playFrame = wTask == TASK_PLAY || bDrawingPlayFrame ? static_cast<long long>(dwStageFrame) : -1LL;
    p.updates = static_cast<std::uint64_t>(dwStageFrame);
    p.turns = uLoopTurns;
    p.bDrawingPlayFrame = bDrawingPlayFrame != FALSE;
    return p;
}
