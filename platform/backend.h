// What a backend (SDL or headless) provides below the shared platform code.
// Exactly one backend is linked into each program.
#pragma once

#include "platform/display.h"
#include "platform/window.h"

namespace plat::backend {

bool OpenWindow(const char* pTitle);
void ShowWindow();   // the window appears; the first activation follows
void BeforeDestroy();
void CloseWindow();
// Turns waiting native events into messages; with bWait, blocks until at least one.
void PumpEvents(bool bWait);
SHORT KeyState(int iVirtKey);
DWORD Ticks();
void ShowMessageBox(const char* pText, const char* pCaption);
bool SetDisplayMode(DWORD dwWidth, DWORD dwHeight);
void RestoreDisplayMode();
void Present(const DirectDrawSurface& front);
void HideCursor();
void FrameWork();

}  // namespace plat::backend

namespace plat::detail {

// Backends post the messages that native events stand for.
void Enqueue(UINT uMsg, WPARAM wParam, LPARAM lParam);
HWND GameWindow();

}  // namespace plat::detail
