#include "app/frame_clock.h"

#include <cstdint>

#include "platform/window.h"

WORD wFrameTime = 15;
DWORD dwBaseTime = 0;
int iElapsed = 0;

namespace {

// Signed sums in two's-complement wrap-around, as the counter itself wraps.
int iWrapAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

int iSinceBase() { return static_cast<int>(plat::timeGetTime() - dwBaseTime); }

// Original: every poll of the wait adds the whole time since the base, so a
// wait that begins D ms before the base and polls without pause sums as much
// below zero until the base as it then needs above it: it ends D ms after the
// base (the frames come in pairs, one short interval and one long). A wait
// that begins in the base's own millisecond ends as the next begins; one that
// begins later ends at once.
// Port: the program sleeps until then and polls from there, where the wait
// ends within a few polls. Past twice the period something is amiss with the
// counter, and the polls are left to it.
DWORD dwWaitEnd(DWORD dwNow) {
    const int d = static_cast<int>(dwBaseTime - dwNow);
    if (d < 0 || d > 2 * static_cast<int>(wFrameTime)) return dwNow;
    return dwBaseTime + static_cast<DWORD>(d > 0 ? d : 1);
}

}  // namespace

void RestartFrameClock() {
    iElapsed = 0;
    dwBaseTime = plat::timeGetTime();
}

BOOL bCheckFrameClock() {
    iElapsed = iWrapAdd(iElapsed, iSinceBase());
    return iElapsed < static_cast<int>(wFrameTime) ? TRUE : FALSE;
}

// Original: a busy wait, and every poll adds the whole time since the base,
// not the time since the previous poll.
void WaitFrameClock() {
    const DWORD dwNow = plat::timeGetTime();
    iElapsed = iWrapAdd(iElapsed, static_cast<int>(dwNow - dwBaseTime));
    if (iElapsed >= static_cast<int>(wFrameTime)) return;
    plat::SleepUntil(dwWaitEnd(dwNow));
    while (iElapsed < static_cast<int>(wFrameTime)) iElapsed = iWrapAdd(iElapsed, iSinceBase());
}

// Original: the base moves on by exactly one period per play frame, whatever
// happened meanwhile; switching away and back restarts the clock. Port: the
// end of a pause restarts it too (OnKeyDown), under the mended rules of the
// loop (app/loop_rules.h); under the original's, which a demo recorded before
// follows, it does not, and after a pause the first frame is skipped as late
// and the next ones follow each other until the base has caught up.
void AdvanceFrameClock() {
    iElapsed = static_cast<int>(static_cast<std::uint32_t>(wFrameTime) - static_cast<std::uint32_t>(iElapsed));
    dwBaseTime += wFrameTime;
}
