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

}  // namespace

void RestartFrameClock() {
    iElapsed = 0;
    dwBaseTime = plat::timeGetTime();
}

BOOL bCheckFrameClock() {
    iElapsed = iWrapAdd(iElapsed, iSinceBase());
    return iElapsed < static_cast<int>(wFrameTime) ? TRUE : FALSE;
}

void WaitFrameClock() {
    do {
        iElapsed = iWrapAdd(iElapsed, iSinceBase());
    } while (iElapsed < static_cast<int>(wFrameTime));
}

void AdvanceFrameClock() {
    iElapsed = static_cast<int>(static_cast<std::uint32_t>(wFrameTime) - static_cast<std::uint32_t>(iElapsed));
    dwBaseTime += wFrameTime;
}
