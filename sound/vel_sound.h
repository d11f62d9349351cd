// CVelSound: sound effects. (Placeholder until the sound code lands: the
// device never starts, as on a machine without sound.)
#pragma once

#include "platform/types.h"
#include "platform/window.h"

class CVelSound {
public:
    CVelSound() = default;
    ~CVelSound() = default;
    BOOL bInit(plat::HWND hWnd) {
        (void)hWnd;
        return FALSE;
    }
};
