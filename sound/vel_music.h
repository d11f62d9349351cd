// CVelMusic: MIDI music through command strings. (Placeholder until the music
// code lands: every command fails quietly.)
#pragma once

#include "platform/types.h"
#include "platform/window.h"

class CVelMusic {
public:
    CVelMusic() = default;
    ~CVelMusic() = default;
    BOOL bOpen(const char* pFileName) {
        (void)pFileName;
        return FALSE;
    }
    BOOL bPlay(plat::HWND hWnd) {
        (void)hWnd;
        return FALSE;
    }
    BOOL bStop() { return FALSE; }
    BOOL bResume(plat::HWND hWnd) {
        (void)hWnd;
        return FALSE;
    }
    BOOL bClose() { return FALSE; }
};
