/*
 * Reports an error in a message box and, when asked, ends the program through a quit message;
 * ErrorVar formats its text first and always asks for the quit.
 */
#include "base/error.h"

#include <cstdarg>
#include <cstdio>
#include <new>

#include "base/globals.h"
#include "app/vel_win.h"
#include "platform/window.h"

namespace {
constexpr std::size_t kErrorVarBuffer = 100;
}

BOOL ErrorMsg(const char* pMsg, const char* pCaption, BOOL bQuit) {
    // Without a window there is no box, but the quit below still goes ahead.
    if (pVelWin != nullptr) plat::MessageBox(pVelWin->hGetWnd(), pMsg, pCaption, plat::MB_OK);
    if (bQuit) {
        bFatalReport = TRUE;
        plat::PostQuitMessage(0);
    }
    return bQuit;
}

void ErrorVar(const char* pFormat, ...) {
    char* pBuffer = new (std::nothrow) char[kErrorVarBuffer];
    if (pBuffer == nullptr) {
        ErrorMsg("Memory allocation error : ErrorVar", kErrorCaption, TRUE);
        return;
    }
    // A longer text is cut at the buffer's end, never written past it.
    va_list args;
    va_start(args, pFormat);
    std::vsnprintf(pBuffer, kErrorVarBuffer, pFormat, args);
    va_end(args);
    ErrorMsg(pBuffer, kErrorCaption, TRUE);
    delete[] pBuffer;
}
