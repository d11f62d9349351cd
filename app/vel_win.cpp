#include "app/vel_win.h"

#include "app/win_main.h"

CVelWin::CVelWin() : m_hWnd(nullptr), m_ptImeStatus{0, 0} {}

BOOL CVelWin::bRegisterClass(const char* pClassName) { return plat::RegisterWindowClass(pClassName, WndProc); }

plat::HWND CVelWin::hCreateWindow(const char* pClassName) {
    m_hWnd = plat::CreateGameWindow(pClassName, pClassName);
    if (m_hWnd != nullptr) plat::ShowGameWindow(m_hWnd);
    return m_hWnd;
}

// Linux has no input-method status window on the game's screen: nothing to
// move away at start-up or to put back at teardown.
void CVelWin::HideImeStatus() {}

void CVelWin::RestoreImeStatus() {}
