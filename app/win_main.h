// Program entry, the window procedure and its handlers.
#pragma once

#include "platform/types.h"
#include "platform/window.h"

inline constexpr const char* kClassName = "WinTyvoK";
// Port: the window's title says so while the game is paused (its pixels
// stay as they are); otherwise it is the class name, as the original's.
inline constexpr const char* kPausedTitle = "WinTyvoK (paused)";

// Port: the exit status is 1 when start-up failed or a fatal report ended the
// run, and 0 when the player quit; the original returned 0 either way, which
// shells, launchers and packaging checks read as success.
inline constexpr int kExitFailure = 1;
int WinMain();

// WinMain's start-up, in steps that the tests, the fuzz targets, the
// benchmarks and the soak take too.
// One instance of every engine object, in order (the fonts are read here).
void CreateEngines();
// The window class, the window and the display on it, for the pVelWin and
// pVelDraw made before; FALSE (after the display's report) when one fails.
BOOL bOpenDisplay();
// The effects device; without one the game plays silent (bSoundOn FALSE).
void StartSound();
// All of start-up: the engines, the display, the effects device.
BOOL bStartUp();

// One turn of the message loop: a waiting message is dispatched; else the
// game takes a step while active and not paused (the title menu then waits a
// moment for the next event); else pWait waits for the next message. FALSE once the quit message is taken, with the program's exit
// status in iExitCode.
BOOL bLoopTurn(int& iExitCode, void (*pWait)() = plat::WaitMessage);

LRESULT WndProc(plat::HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
void OnActivateApp(BOOL bActivate);
void OnKeyDown();
void OnKeyUp();
void OnDestroy();
// Port: the window's title for bPause, told to the window.
void ShowPauseInTitle();
