// Program entry, the window procedure and its handlers.
#pragma once

#include "platform/types.h"
#include "platform/window.h"

inline constexpr const char* kClassName = "WinTyvoK";

int WinMain();
// Start-up's first step: one instance of every engine object, in order.
void CreateEngines();
LRESULT WndProc(plat::HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
void OnActivateApp(BOOL bActivate);
void OnKeyDown();
void OnDestroy();
