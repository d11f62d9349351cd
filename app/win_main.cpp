#include "app/win_main.h"

#include "base/error.h"
#include "base/geometry.h"
#include "app/frame_clock.h"
#include "base/globals.h"
#include "base/keys.h"
#include "app/lives_at_end.h"
#include "app/loop_hooks.h"
#include "app/loop_rules.h"
#include "app/main_loop.h"
#include "app/stage.h"
#include "app/title.h"
#include "app/vel_win.h"
#include "draw/vel_draw.h"
#include "han/vel_han.h"
#include "objects/vel_list.h"
#include "objects/vel_trig.h"
#include "sound/vel_music.h"
#include "sound/vel_sound.h"

namespace {

constexpr DWORD kMenuIdleMs = 10;

template <typename T>
void DestroyEngine(T*& p) {
    delete p;
    p = nullptr;
}

}  // namespace

void CreateEngines() {
    pVelWin = new CVelWin();
    pVelDraw = new CVelDraw(kScreenWidth, kScreenHeight, 8);
    pVelSound = new CVelSound();
    pVelMusic = new CVelMusic();
    pVelList = new CVelList();
    pVelTrig = new CVelTrig();
    pVelHan = new CVelHan("HAN-KS.FNT", "ENG.FNT", TRUE);
}

BOOL bOpenDisplay() {
    if (!pVelWin->bRegisterClass(kClassName)) return FALSE;
    plat::HWND hWnd = pVelWin->hCreateWindow(kClassName);
    if (hWnd == nullptr) return FALSE;
    return pVelDraw->bInit(hWnd);
}

void StartSound() {
    if (!pVelSound->bInit(pVelWin->hGetWnd())) bSoundOn = FALSE;
}

BOOL bStartUp() {
    CreateEngines();
    if (!bOpenDisplay()) return FALSE;
    StartSound();
    pVelWin->HideImeStatus();
    return TRUE;
}

BOOL bLoopTurn(int& iExitCode, void (*pWait)()) {
    HookTurnStarts();  // Port: the program's (a demo played back that has come to its end gives way to the player)
    plat::MSG msg;
    if (plat::PeekMessage(&msg)) {
        if (!plat::GetMessage(&msg)) {
            iExitCode = bFatalReport ? kExitFailure : static_cast<int>(msg.wParam);
            return FALSE;
        }
        plat::TranslateMessage(&msg);
        plat::DispatchMessage(&msg);
    } else if (bActive && !bPause) {
        MainLoop();
        // Port: the title menu only polls keys, and keys change by events:
        // it waits for the next event (or a short while) instead of
        // turning again at once.
        if (wTask == TASK_MENU && wMenuTask == MENU_SELECT) plat::WaitMessageTimeout(kMenuIdleMs);
    } else {
        HookLoopAsleep();  // Port: the program's (the figures of --stats)
        pWait();
    }
    return TRUE;
}

int WinMain() {
    if (!bStartUp()) return kExitFailure;
    int iExitCode = 0;
    while (bLoopTurn(iExitCode)) {
    }
    return iExitCode;
}

LRESULT WndProc(plat::HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case plat::WM_DESTROY:
        OnDestroy();
        return 0;
    case plat::WM_ACTIVATEAPP:
        OnActivateApp(wParam != 0 ? TRUE : FALSE);
        return 0;
    case plat::WM_SETCURSOR:
        plat::SetCursor(nullptr);
        return TRUE;
    case plat::WM_KEYDOWN:
        OnKeyDown();
        return 0;
    case plat::WM_KEYUP:  // Port: a key let go, for the latch of Esc and F1
        OnKeyUp();
        return 0;
    default:
        return plat::DefWindowProc(hWnd, uMsg, wParam, lParam);
    }
}

void OnActivateApp(BOOL bActivate) {
    bActive = bActivate;
    if (!bActivate) {
        if (pVelMusic != nullptr) pVelMusic->bStop();
        return;
    }
    if (bFirstActivate) {
        bFirstActivate = FALSE;
        return;
    }
    LPDIRECTDRAWSURFACE pPrimary = pVelDraw != nullptr ? pVelDraw->pGetDDSP() : nullptr;
    if (pPrimary != nullptr && pPrimary->IsLost() == plat::DDERR_SURFACELOST && plat::Failed(pPrimary->Restore()))
        ErrorMsg("pVelDraw->pGetDDSP()->Restore()", kErrorCaption, TRUE);
    RestoreTitle();
    RestoreStage();
    if (pVelMusic != nullptr) pVelMusic->bResume(pVelWin->hGetWnd());
}

// Original: Esc and F1 share one latch, cleared by a key-down while neither
// is held: holding F1 (its auto-repeats) toggles the pause once, and with both
// held, Esc acts. Port: under the mended rules (app/loop_rules.h) a key-up
// clears it too (OnKeyUp), so that F1 pressed again ends the pause and Esc
// pressed again quits; and the end of a pause restarts the frame clock, as
// switching back does, so that the stage does not race to make up the pause.
void OnKeyDown() {
    if (bKeyDown(plat::VK_ESCAPE)) {
        if (bKeyPressed) return;
        if (wMenuTask == MENU_SELECT) {
            ReleaseTitle();
            wTask = TASK_QUIT;
        }
        // Port: the craft Esc finds, for --stats, the harness and a demo's end.
        if (wTask == TASK_PLAY && pVelList != nullptr) NoteStageLeft(pVelList->cGetLife());
        if (pVelList != nullptr) pVelList->SetPlayState(FALSE, 0, 1);
        if (bPause) {
            bPause = FALSE;
            if (bMendedLoop()) RestartFrameClock();  // Port: the pause ends, the clock starts afresh
            ShowPauseInTitle();                      // Port: the title says the pause has ended
        }
        bKeyPressed = TRUE;
    } else if (bKeyDown(plat::VK_F1)) {
        if (bKeyPressed) return;
        bPause = !bPause;
        if (!bPause && bMendedLoop()) RestartFrameClock();  // Port: the pause ends, the clock starts afresh
        ShowPauseInTitle();                                 // Port: the title says whether the game is paused
        bKeyPressed = TRUE;
    } else {
        bKeyPressed = FALSE;
    }
}

// Port: under the mended rules, a key let go while neither Esc nor F1 is held
// re-arms the latch; with one of them still held it stays, so that an
// auto-repeat never toggles twice and, both held, Esc has acted alone.
void OnKeyUp() {
    if (!bMendedLoop()) return;
    if (!bKeyDown(plat::VK_ESCAPE) && !bKeyDown(plat::VK_F1)) bKeyPressed = FALSE;
}

void ShowPauseInTitle() {
    if (pVelWin != nullptr && pVelWin->hGetWnd() != nullptr)
        plat::SetWindowText(pVelWin->hGetWnd(), bPause ? kPausedTitle : kClassName);
}

void OnDestroy() {
    HookGameEnds();  // Port: the program's (a demo's end line, the figures of --stats)
    if (pVelDraw != nullptr && pVelDraw->pGetDD() != nullptr) pVelDraw->pGetDD()->RestoreDisplayMode();
    // The title picture and a stage still loaded hold surfaces of the display:
    // they go before the display does.
    ReleaseTitle();
    ReleaseStageOnExit();
    DestroyEngine(pVelDraw);
    DestroyEngine(pVelMusic);
    DestroyEngine(pVelSound);
    if (pVelWin != nullptr) pVelWin->RestoreImeStatus();
    DestroyEngine(pVelWin);
    DestroyEngine(pVelHan);
    DestroyEngine(pVelList);
    DestroyEngine(pVelTrig);
    plat::PostQuitMessage(0);
}
