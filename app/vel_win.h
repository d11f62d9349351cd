// CVelWin: holds the game window.
#pragma once

#include "platform/types.h"
#include "platform/window.h"

class CVelWin {
public:
    CVelWin();

    BOOL bRegisterClass(const char* pClassName);
    plat::HWND hCreateWindow(const char* pClassName);
    plat::HWND hGetWnd() const { return m_hWnd; }
    // There is no input-method status window to move out of the way here.
    void HideImeStatus();
    void RestoreImeStatus();

private:
    plat::HWND m_hWnd;
    // Original: where the input-method status window was before it was moved
    // away; kept with the class though nothing here moves it.
    [[maybe_unused]] POINT m_ptImeStatus;
};
