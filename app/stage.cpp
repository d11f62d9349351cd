/*
 * Takes a stage through load, play, restore and release by way of the globals that hold its
 * surfaces, sprites, map and sounds. LoadStage resets the counters and fills those globals,
 * PlayStage hands each turn to PlayFrame, RestoreStage refills surfaces that were lost, and
 * ReleaseStage gives the resources back and nulls the pointers. The nulls matter: restore and
 * release take a null surface to mean there is nothing to do. The two stages differ here in their
 * first layer, a picture in stage 1 and a view composed from tiles in stage 2.
 */
#include "app/stage.h"

#include "base/error.h"
#include "app/frame_clock.h"
#include "base/globals.h"
#include "app/play_frame.h"
#include "app/vel_win.h"
#include "draw/sprite.h"
#include "draw/tile_map.h"
#include "draw/vel_draw.h"
#include "han/vel_han.h"
#include "objects/kinds.h"
#include "objects/sprite_sets.h"
#include "objects/player_craft.h"
#include "objects/vel_list.h"
#include "sound/vel_music.h"
#include "sound/vel_sound.h"

namespace {

// ppBuffer points at the global itself, so one table serves to load the buffers and later to
// release and null them.
struct SSoundFile {
    plat::DirectSoundBuffer** ppBuffer;
    const char* pFileName;
};

const SSoundFile kSounds[] = {
    {&pDSBBullet, "SBULLET1.WAV"}, {&pDSBExpSmall, "ExpSmall.WAV"}, {&pDSBExpBig, "ExpBig.WAV"}};

constexpr const char* kBack1Picture = "TYVOK1B1.RPC";
constexpr const char* kBack2Picture = "TYVOK1B2.RPC";
constexpr const char* kSidePicture = "TYVOK1S.RPC";

// The second layer and the side panel, the same in both stages. FALSE when a load failed.
bool bLoadBack2AndSide() {
    pDDSOBack2 = pVelDraw->pLoadRPC(kBack2Picture, 0);
    if (pDDSOBack2 == nullptr) return false;
    pVelDraw->hSetColorKey(pDDSOBack2, 190, 190);
    pDDSOSide = pVelDraw->pLoadRPC(kSidePicture, 0);
    return pDDSOSide != nullptr;
}

// Sprites, music, sounds, script and the craft: the same in both stages.
void LoadCommon() {
    for (int k = 0; k < kKindCount; ++k) {
        SpriteSetOf(k) = pVelDraw->pLoadSprite(kObjectKinds[k].pSpriteFile);
        // A sprite file that fails ends the load: music, sounds, script and craft are then not set
        // up.
        if (SpriteSetOf(k) == nullptr) return;
    }
    pVelMusic->bOpen("TYVOK01.MID");
    pVelMusic->bPlay(pVelWin->hGetWnd());
    if (bSoundOn) {
        for (const SSoundFile& s : kSounds) {
            *s.ppBuffer = pVelSound->pLoadWave(s.pFileName);
            if (*s.ppBuffer == nullptr) return;
        }
    }
    pVelList->LoadScript("STAGE1.SCR");
    pVelList->CreateObjectTail(pNewPlayerCraft());
}

void SetBack2State() {
    iBack2X = 70;
    iBack2Y = 220;
    sBack2DX = 0;
    sBack2DY = -1;
}

void LoadStage1() {
    byRPCCount = 1;
    pVelHan->SetColor(15);
    pVelHan->SetGradient(2, TRUE);
    pDDSOBack1 = pVelDraw->pLoadRPC(kBack1Picture, 0);
    if (pDDSOBack1 == nullptr || !bLoadBack2AndSide()) return;
    iBack1X = 70;
    iBack1Y = 320;
    sBack1DX = 0;
    sBack1DY = -1;
    SetBack2State();
    LoadCommon();
}

void LoadStage2() {
    byRPCCount = 1;
    pVelHan->SetColor(15);
    pVelHan->SetGradient(2, TRUE);
    pTile = pVelDraw->pLoadTile("TYVOK02.TIL");
    if (pTile == nullptr) return;
    pMap = pVelDraw->pLoadMap("TYVOK02.MAP");
    if (pMap == nullptr) return;
    // One tile wider and higher than the screen: a 640 by 480 screen with 32-pixel tiles would
    // give 672 by 512. The tile set must be loaded by now, as its size is read here.
    pDDSOBack1 = pVelDraw->pCreateOffScreen(pVelDraw->dwGetWidth() + pTile->byWidth,
                                            pVelDraw->dwGetHeight() + pTile->byHeight);
    if (pDDSOBack1 == nullptr || !bLoadBack2AndSide()) return;
    iBack1X = 384;
    iBack1Y = 2720;
    sBack1DX = 0;
    sBack1DY = -1;
    pVelDraw->PutMap(pDDSOBack1, 384, 2720, TRUE);
    SetBack2State();
    LoadCommon();
}

// FALSE when the surface was lost and could not be restored (reported).
bool bRestoreSurface(LPDIRECTDRAWSURFACE pDDS, const char* pMessage, bool& bRestored) {
    bRestored = false;
    // True with bRestored false means the surface is null or intact and needs no refill; true with
    // bRestored true means its memory is back but its content must be drawn again.
    if (pDDS == nullptr || pDDS->IsLost() != plat::DDERR_SURFACELOST) return true;
    if (plat::Failed(pDDS->Restore())) {
        ErrorMsg(pMessage, kErrorCaption, TRUE);
        return false;
    }
    bRestored = true;
    return true;
}

void RestorePicture(LPDIRECTDRAWSURFACE pDDS, const char* pFileName, const char* pMessage) {
    bool bRestored = false;
    // A surface that could not be restored is not written into.
    if (bRestoreSurface(pDDS, pMessage, bRestored) && bRestored) pVelDraw->RestoreRPC(pDDS, pFileName, 0);
}

void RestoreSprites() {
    for (int k = 0; k < kKindCount; ++k) pVelDraw->RestoreSprite(SpriteSetOf(k), kObjectKinds[k].pSpriteFile);
}

void RestoreStage1() {
    RestorePicture(pDDSOBack1, kBack1Picture, "pDDSOBack1->Restore()");
    RestorePicture(pDDSOBack2, kBack2Picture, "pDDSOBack2->Restore()");
    RestorePicture(pDDSOSide, kSidePicture, "pDDSOSide->Restore()");
    RestoreSprites();
}

void RestoreStage2() {
    bool bRestored = false;
    if (bRestoreSurface(pDDSOBack1, "pDDSOBack1->Restore()", bRestored) && bRestored) {
        // The work surface's content went with the loss: compose the view again now.
        pMapCellDrawn = nullptr;
        // Composed at the current scroll position, not at the start 384, 2720, so that play goes
        // on where it was.
        pVelDraw->PutMap(pDDSOBack1, iBack1X, iBack1Y, FALSE);
    }
    RestorePicture(pDDSOBack2, kBack2Picture, "pDDSOBack2->Restore()");
    RestorePicture(pDDSOSide, kSidePicture, "pDDSOSide->Restore()");
    RestoreSprites();
}

// Taken by reference, so the global itself becomes null and a second release does nothing.
void ReleaseSurface(LPDIRECTDRAWSURFACE& pDDS) {
    if (pDDS == nullptr) return;
    pDDS->Release();
    pDDS = nullptr;
}

}  // namespace

void LoadStage() {
    // ReleaseStage goes by this copy, so it does not depend on byStage still naming the loaded
    // stage.
    byLoadedStage = byStage;
    // PlayFrame counts up before it does anything else, so the first frame is number 1, which
    // NotePlayFrameMarks relies on.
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
    // Comes last, so that the time spent loading is not taken for lateness to make up.
    RestartFrameClock();
}

// OnActivateApp calls this whatever the task; after a release the null surfaces are passed over.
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
    case 2:
        PlayFrame(byStage);
        break;
    default:
        ErrorMsg("Invalid Stage Number : void PlayStage(void)", kErrorCaption, TRUE);
        break;
    }
}

void ReleaseStage() {
    if (byLoadedStage != 1 && byLoadedStage != 2) {
        ErrorMsg("Invalid Stage Number : void ReleaseStage(void)", kErrorCaption, TRUE);
        return;
    }
    // The objects go while the sprite sets still exist.
    pVelList->RemoveAllObject();
    if (pVelDraw != nullptr) {
        pVelDraw->ReleaseTile(pTile);
        pTile = nullptr;
        pVelDraw->ReleaseMap(pMap);
        pMap = nullptr;
        for (int k = 0; k < kKindCount; ++k) {
            pVelDraw->ReleaseSprite(SpriteSetOf(k));
            SpriteSetOf(k) = nullptr;
        }
        ReleaseSurface(pDDSOBack1);
        ReleaseSurface(pDDSOBack2);
        ReleaseSurface(pDDSOSide);
    }
    pVelMusic->bClose();
    if (pVelSound != nullptr) {
        for (const SSoundFile& s : kSounds) {
            // Null when sound was off or the load stopped early.
            if (*s.ppBuffer == nullptr) continue;
            (*s.ppBuffer)->Release();
            *s.ppBuffer = nullptr;
        }
    }
}

// OnDestroy must call this before it deletes the engines, since ReleaseStage works through
// pVelList, pVelDraw, pVelMusic and pVelSound.
void ReleaseStageOnExit() {
    if (wTask == TASK_PLAY) ReleaseStage();
}
