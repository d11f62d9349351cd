// Knobs on the display service for the tests and the harness: they make the
// rare situations of a real display happen on demand.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/display.h"
#include "platform/types.h"

namespace plat::control {

// Video memory a new device offers, in bytes (a card of the game's era).
inline constexpr std::size_t kDefaultVideoMemory = 4u << 20;
void SetVideoMemory(std::size_t bytes);
// System memory a new device may take for surfaces that do not fit in video
// memory, in bytes; beyond it a surface creation fails as on a machine out of
// memory. Unlimited unless set.
inline constexpr std::size_t kUnlimitedSystemMemory = static_cast<std::size_t>(-1);
void SetSystemMemory(std::size_t bytes);

// DirectDrawCreate fails.
void SetCreateFails(bool bFails);
// The display refuses every mode.
void SetModeRefused(bool bRefused);
// The next n flips find the display still drawing.
void SetStillDrawingFlips(int n);
// Restore fails on every surface.
void SetRestoreFails(bool bFails);
// Number of live surfaces (primary and back buffer included).
int LiveSurfaces();
// Every copy BltFast makes from here on, appended to *pLog (null: none):
// where it read and wrote, so that a benchmark can move the same bytes.
struct BlitRecord {
    LONG lSrcPitch;
    std::size_t srcOffset;  // of the rectangle's first byte in its surface
    LONG lDstPitch;
    std::size_t dstOffset;
    LONG lWidth;
    LONG lHeight;
    bool bKeyed;
};
void SetBlitLog(std::vector<BlitRecord>* pLog);
// Restore every knob to its default.
void ResetDisplay();

// A surface's memory, to be written directly (fixtures). The memory is the
// surface's own and never const, only its public view is.
inline BYTE* pPixelsForTest(DirectDrawSurface* pSurface) { return const_cast<BYTE*>(pSurface->pPixels()); }

}  // namespace plat::control
