// The lines printed over the play field late in stage 1, keyed to the frame.
#pragma once

#include "platform/types.h"

struct SClosingLines {
    const char* pLine60;  // at (0, 60), or null
    const char* pLine80;  // at (0, 80), or null
};

SClosingLines ClosingLinesAt(DWORD dwFrame);
