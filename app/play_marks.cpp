/*
 * Looks at the craft once a frame and keeps two records of what it finds, one for the run and one
 * for the stage; a mark once set stays until its record is cleared.
 */
#include "app/play_marks.h"

#include "base/globals.h"
#include "base/keys.h"
#include "objects/kinds.h"
#include "objects/pelox.h"
#include "objects/vel_list.h"

namespace {

PlayMarks g_run;
PlayMarks g_stage;

const CPelox* pCraftInPlay() {
    if (pVelList == nullptr) return nullptr;
    for (const CVelObj* p = pVelList->pGetHead(); p != nullptr; p = p->pGetNext())
        if (p->wGetID() >= kCraftFirst && p->wGetID() <= kCraftLast) return dynamic_cast<const CPelox*>(p);
    return nullptr;
}

}  // namespace

void NotePlayFrameMarks() {
    // PlayFrame counts from 1, so g_stage starts afresh here while g_run carries over.
    if (dwStageFrame == 1) g_stage = PlayMarks{};  // a stage's first frame
    const CPelox* pCraft = pCraftInPlay();
    // With no craft in play, F12 held is not counted.
    if (pCraft == nullptr) return;
    // The craft reads F12 at every frame it is in play (CPelox::Process).
    if (bKeyDown(plat::VK_F12)) g_stage.bInvincible = g_run.bInvincible = true;
    if (pCraft->sGetSpeed() != kPeloxStartSpeed) g_stage.bSpeedChanged = g_run.bSpeedChanged = true;
}

PlayMarks RunMarks() { return g_run; }
PlayMarks StageMarks() { return g_stage; }
void ResetPlayMarks() { g_run = g_stage = PlayMarks{}; }
