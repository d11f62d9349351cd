// The stage's frame clock: one play frame every wFrameTime milliseconds.
// Differences of the millisecond counter are taken modulo 2^32 and read as
// signed values, so the clock runs on across the counter's wrap.
#pragma once

#include "platform/types.h"

extern WORD wFrameTime;
extern DWORD dwBaseTime;
extern int iElapsed;

void RestartFrameClock();
// Adds the time since the base; TRUE when the frame is on time and is drawn.
BOOL bCheckFrameClock();
// Polls until the period is used up (asleep for most of the wait).
void WaitFrameClock();
void AdvanceFrameClock();
