/*
 * Runs the two-item menu as a small state machine on wMenuTask: MENU_SHOW loads the picture and
 * draws once, then MENU_SELECT polls the keys at each call of SelectMenu. Choosing an item
 * releases the picture and sets wTask, which leads out of the menu. bMenuKeyPressed makes one
 * press act once, however long the key is held.
 */
#include "app/title.h"

#include "base/error.h"
#include "app/game_text.h"
#include "base/globals.h"
#include "base/keys.h"
#include "app/random.h"
#include "draw/vel_draw.h"
#include "han/vel_han.h"
#include "objects/vel_trig.h"
#include "platform/window.h"

namespace {

constexpr const char* kTitlePicture = "TYVOK0.RPC";

void ChooseMenuItem() {
    pVelDraw->bFillBack(0);
    pVelHan->SetColor(137);
    pVelHan->Printf(pVelDraw->pGetDDSB(), 248, 224, kLoadingLine, byStage);
    pVelDraw->Flip();
    ReleaseTitle();
    // Makes the next visit load the picture again. It also matters during play: OnKeyDown turns
    // Esc into TASK_QUIT while this is MENU_SELECT.
    wMenuTask = MENU_SHOW;
    if (byMenu == 0) wTask = TASK_LOAD;
    if (byMenu == 1) wTask = TASK_QUIT;
    // Return is still down here, and must not choose again if the menu comes back.
    bMenuKeyPressed = TRUE;
}

void MenuKeyStep() {
    if (bKeyDown(plat::VK_UP) || bKeyDown(plat::VK_DOWN)) {
        if (bMenuKeyPressed) return;
        // With two items, up and down do the same.
        byMenu = byMenu == 0 ? 1 : 0;
        DrawMenu();
        bMenuKeyPressed = TRUE;
    } else if (bKeyDown(plat::VK_RETURN)) {
        if (bMenuKeyPressed) return;
        ChooseMenuItem();
    } else {
        // Reached once up, down and Return are all let go.
        bMenuKeyPressed = FALSE;
    }
}

}  // namespace

void InitTitle() {
    pVelTrig->MakeSin();
    pVelTrig->MakeCos();
    if (!pVelDraw->bLoadPalette("Tyvok.Pal")) ErrorMsg("pVelDraw->bLoadPalette(\"Tyvok.Pal\")", kErrorCaption, TRUE);
    if (plat::Failed(pVelDraw->hSetPalette())) ErrorMsg("pVelDraw->hSetPalette()", kErrorCaption, TRUE);
    pVelHan->SetColor(15);
    pVelHan->SetEffect(0);
    pVelHan->SetGradient(0, TRUE);
    SeedRandom(10);  // Original: the same seed at every start, so every run meets the same enemies
}

void SelectMenu() {
    switch (wMenuTask) {
    case MENU_SHOW:
        ShowTitle();
        pVelHan->SetColor(15);
        DrawMenu();
        wMenuTask = MENU_SELECT;
        break;
    case MENU_SELECT:
        MenuKeyStep();
        break;
    default:
        ErrorMsg("SelectMenu : Invalid Task !!", kErrorCaption, TRUE);
        break;
    }
}

void ShowTitle() {
    byRPCCount = 1;
    pDDSOTitle = pVelDraw->pLoadRPC(kTitlePicture, 0);
}

void ReleaseTitle() {
    if (pDDSOTitle != nullptr) {
        pDDSOTitle->Release();
        pDDSOTitle = nullptr;
    }
}

void DrawMenu() {
    RECT rc{0, 0, static_cast<LONG>(pVelDraw->dwGetWidth()), static_cast<LONG>(pVelDraw->dwGetHeight())};
    LPDIRECTDRAWSURFACE pBack = pVelDraw->pGetDDSB();
    if (pBack != nullptr && pDDSOTitle != nullptr) pBack->BltFast(0, 0, pDDSOTitle, &rc, plat::DDBLTFAST_WAIT);
    pVelHan->PutString(pBack, 290, 400, kStartLabel);
    pVelHan->PutString(pBack, 290, 420, kExitLabel);
    pVelHan->SetColor(137);
    // Drawn again one pixel up and left in colour 137, so that the plain label shows beneath it
    // like a shadow.
    if (byMenu == 0) pVelHan->PutString(pBack, 289, 399, kStartLabel);
    if (byMenu == 1) pVelHan->PutString(pBack, 289, 419, kExitLabel);
    pVelHan->SetColor(15);
    pVelDraw->Flip();
}

void RestoreTitle() {
    if (pDDSOTitle == nullptr || pDDSOTitle->IsLost() != plat::DDERR_SURFACELOST) return;
    if (plat::Failed(pDDSOTitle->Restore())) {
        ErrorMsg("pDDSOTitle->Restore()", kErrorCaption, TRUE);
        return;
    }
    byRPCCount = 1;
    pVelDraw->RestoreRPC(pDDSOTitle, kTitlePicture, 0);
    // In MENU_SHOW the next SelectMenu draws the menu anyway.
    if (wMenuTask == MENU_SELECT) DrawMenu();
}
