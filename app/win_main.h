// Program entry, the window procedure and its handlers.
#pragma once

#include "platform/types.h"
#include "platform/window.h"

inline constexpr const char* kClassName = "WinTyvoK";

// Port: the exit status is 1 when start-up failed or a fatal report ended the
// run, and 0 when the player quit; the original returned 0 either way, which
// shells, launchers and packaging checks read as success.
inline constexpr int kExitFailure = 1;
int WinMain();
// Start-up's first step: one instance of every engine object, in order.
void CreateEngines();
LRESULT WndProc(plat::HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
void OnActivateApp(BOOL bActivate);
void OnKeyDown();
void OnDestroy();
