/*
 * Keeps the one table of hooks and calls each through a function that tests it first, since
 * calling an empty std::function throws. SetLoopHooks replaces the whole table, so hooks set
 * earlier do not survive it.
 */
#include "app/loop_hooks.h"

#include <utility>

namespace {

LoopHooks g_hooks;

}  // namespace

void SetLoopHooks(LoopHooks hooks) { g_hooks = std::move(hooks); }

void HookTurnStarts() {
    if (g_hooks.turnStarts) g_hooks.turnStarts();
}

void HookLoopAsleep() {
    if (g_hooks.loopAsleep) g_hooks.loopAsleep();
}

void HookStepStarts() {
    if (g_hooks.stepStarts) g_hooks.stepStarts();
}

// An empty hook counts as false, and MainLoop then asks the window to close.
bool bHookQuitTaken() { return g_hooks.quitTaken && g_hooks.quitTaken(); }

void HookFrameChecked(DWORD dwStageFrame, bool bDrawn) {
    if (g_hooks.frameChecked) g_hooks.frameChecked(dwStageFrame, bDrawn);
}

void HookFrameShown(DWORD dwStageFrame) {
    if (g_hooks.frameShown) g_hooks.frameShown(dwStageFrame);
}

void HookGameEnds() {
    if (g_hooks.gameEnds) g_hooks.gameEnds();
}

bool bHookWantsCheckpoint() { return static_cast<bool>(g_hooks.checkpoint); }

void HookCheckpoint(const DemoStanding& standing) {
    if (g_hooks.checkpoint) g_hooks.checkpoint(standing);
}
