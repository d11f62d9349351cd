// CVelMusic: the stage's MIDI music through five command strings under the
// device name "MEDIA". Every failure is silent.
#pragma once

#include "platform/types.h"
#include "platform/window.h"

class CVelMusic {
public:
    CVelMusic() = default;
    ~CVelMusic() = default;  // the device stays as it is
    CVelMusic(const CVelMusic&) = delete;
    CVelMusic& operator=(const CVelMusic&) = delete;

    // Closes whatever is open first; a name too long for the command is refused.
    BOOL bOpen(const char* pFileName);
    BOOL bClose();
    BOOL bPlay(plat::HWND hWindow);
    BOOL bStop();
    BOOL bResume(plat::HWND hWindow);
};
