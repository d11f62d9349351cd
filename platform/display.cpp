/*
 * Implements the DirectDraw calls for 8-bit surfaces in ordinary memory, with memory budgets and
 * failures that can be set from outside. A caller sets the cooperative level, then the display
 * mode, then creates the primary with its one back buffer; each step is refused when the one
 * before is missing. Pictures are copied between surfaces by BltFast, and Flip swaps the chain's
 * two buffers and hands the front to the backend. Every live surface sits in one global list,
 * through which all can be marked lost at once and a dying device can detach its own. Losing a
 * surface blocks drawing until Restore, which does not bring the picture back.
 */
#include "platform/display.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/replay/input_hooks.h"
#include "platform/keyed_copy.h"
#include "platform/testing/display_control.h"

namespace plat {
namespace {

// The two memory sizes are copied into a device when it is constructed, so a change reaches only
// devices created later. The other settings are read at the call they affect.
struct Knobs {
    std::size_t videoMemory = control::kDefaultVideoMemory;
    std::size_t systemMemory = control::kUnlimitedSystemMemory;
    bool bCreateFails = false;
    bool bModeRefused = false;
    int iStillDrawing = 0;
    bool bRestoreFails = false;
    std::vector<control::BlitRecord>* pBlitLog = nullptr;
};
Knobs g_knobs;

// Head of a doubly linked list threaded through the surfaces themselves; the constructor and
// destructor keep it and the count in step.
DirectDrawSurface* g_pLiveHead = nullptr;
int g_iLive = 0;

// The largest surface side we hand out: far beyond any picture, small enough
// that a corrupt size in a data file cannot ask for gigabytes.
constexpr DWORD kMaxSide = 16384;

// Rows are padded past the width so that code stepping by the width instead
// of the pitch shows its fault.
LONG PitchFor(DWORD dwWidth) { return static_cast<LONG>(((dwWidth + 15) & ~15u) + 16); }

// Fills new offscreen surfaces and restored ones, so their pixels must be drawn before they are of
// use.
constexpr BYTE kRestoredFill = 0xCD;

// One counter for all palettes: each new palette and each SetEntries takes the next number, so a
// serial stands for one state of one palette.
std::uint64_t g_uPaletteSerial = 0;


}  // namespace

// ---- palette ----

DirectDrawPalette::DirectDrawPalette() : m_uSerial(++g_uPaletteSerial) {}

HRESULT DirectDrawPalette::SetEntries(DWORD dwStart, DWORD dwCount, const PALETTEENTRY* pEntries) {
    // Testing the count against the room left avoids a wrapping sum: start 250 with count 10
    // fails, since only 6 entries remain.
    if (pEntries == nullptr || dwStart > 256 || dwCount > 256 - dwStart) return DDERR_INVALIDPARAMS;
    std::copy(pEntries, pEntries + dwCount, m_Entries + dwStart);
    m_uSerial = ++g_uPaletteSerial;
    return DD_OK;
}

DWORD DirectDrawPalette::Release() {
    delete this;
    return 0;
}

// ---- surface ----

DirectDrawSurface::DirectDrawSurface(DirectDraw* pOwner, DWORD dwWidth, DWORD dwHeight, bool bVideo, BYTE* pMemory)
    : m_pOwner(pOwner), m_dwWidth(dwWidth), m_dwHeight(dwHeight), m_lPitch(PitchFor(dwWidth)), m_bVideo(bVideo),
      m_pMemory(pMemory) {
    m_pNextLive = g_pLiveHead;
    if (g_pLiveHead != nullptr) g_pLiveHead->m_pPrevLive = this;
    g_pLiveHead = this;
    ++g_iLive;
}

DirectDrawSurface::~DirectDrawSurface() {
    if (m_pPrevLive != nullptr) m_pPrevLive->m_pNextLive = m_pNextLive;
    else g_pLiveHead = m_pNextLive;
    if (m_pNextLive != nullptr) m_pNextLive->m_pPrevLive = m_pPrevLive;
    --g_iLive;
    // Returns the same pitch times height that CreateSurface took, to the same budget. The owner
    // is null when the device went first.
    if (m_pOwner != nullptr)
        (m_bVideo ? m_pOwner->m_VideoFree : m_pOwner->m_SystemFree) += static_cast<std::size_t>(m_lPitch) * m_dwHeight;
    delete[] m_pMemory;
}

bool DirectDrawSurface::bFits(LONG x, LONG y, LONG w, LONG h) const {
    if (x < 0 || y < 0 || w < 0 || h < 0) return false;
    // The sums are made in 64 bits because x + w may overflow a LONG. An empty rectangle on the
    // far edge fits: x 640 with w 0 on a surface 640 wide.
    return static_cast<std::int64_t>(x) + w <= static_cast<std::int64_t>(m_dwWidth) &&
           static_cast<std::int64_t>(y) + h <= static_cast<std::int64_t>(m_dwHeight);
}

void DirectDrawSurface::Scramble() {
    std::memset(m_pMemory, kRestoredFill, static_cast<std::size_t>(m_lPitch) * m_dwHeight);
}

HRESULT DirectDrawSurface::BltFast(DWORD dwX, DWORD dwY, DirectDrawSurface* pSrc, const RECT* pSrcRect,
                                   DWORD dwTrans) {
    if (pSrc == nullptr) return DDERR_INVALIDPARAMS;
    // All the checks come before the log and the copy, so a refused call changes no pixel and
    // leaves no record.
    if (m_bLost || pSrc->m_bLost) return DDERR_SURFACELOST;
    if (m_bLocked || pSrc->m_bLocked) return DDERR_SURFACEBUSY;
    RECT rc = pSrcRect != nullptr ? *pSrcRect
                                  : RECT{0, 0, static_cast<LONG>(pSrc->m_dwWidth), static_cast<LONG>(pSrc->m_dwHeight)};
    const LONG w = rc.right - rc.left;
    const LONG h = rc.bottom - rc.top;
    if (w < 0 || h < 0 || !pSrc->bFits(rc.left, rc.top, w, h)) return DDERR_INVALIDRECT;
    // The limit is tested first so that a huge unsigned position cannot turn negative in the cast
    // to LONG and no sum is made from it.
    if (dwX > kMaxSide || dwY > kMaxSide || !bFits(static_cast<LONG>(dwX), static_cast<LONG>(dwY), w, h))
        return DDERR_INVALIDRECT;

    // The key range in bytes; a range that holds no byte value keys nothing out.
    const DWORD lo = pSrc->m_Key.dwColorSpaceLowValue;
    const DWORD hi = std::min<DWORD>(pSrc->m_Key.dwColorSpaceHighValue, 0xFF);
    // Asking for a keyed copy from a source without a key gives a plain copy. So does a key of
    // 0x100 to 0x1FF: its high end is cut to 0xFF, below the low end.
    const bool bKeyed = (dwTrans & DDBLTFAST_SRCCOLORKEY) != 0 && pSrc->m_bHasKey && lo <= hi;
    // A copy onto itself with overlapping rectangles must read before it writes:
    // rows go bottom-up when the destination lies lower, and a keyed copy
    // within the same rows reads each source row whole first.
    const bool bSame = pSrc == this;
    const bool bSameRows = bSame && static_cast<LONG>(dwY) == rc.top;
    // Port: a keyed copy to the right within the same rows no longer reads the
    // bytes it has just written.
    std::vector<BYTE> row(bKeyed && bSameRows ? static_cast<std::size_t>(w) : 0);
    // Positions are logged as byte offsets from the start of each surface's memory, each reckoned
    // with that surface's own pitch.
    if (g_knobs.pBlitLog != nullptr)
        g_knobs.pBlitLog->push_back(control::BlitRecord{
            pSrc->m_lPitch, static_cast<std::size_t>(rc.top) * pSrc->m_lPitch + rc.left, m_lPitch,
            static_cast<std::size_t>(dwY) * m_lPitch + dwX, w, h, bKeyed});
    for (LONG r = 0; r < h; ++r) {
        // Copying three rows from y 4 to y 5 on one surface goes 6 to 7, 5 to 6, 4 to 5. From the
        // top, row 5 would be overwritten before it was read.
        const LONG sy = bSame && static_cast<LONG>(dwY) > rc.top ? h - 1 - r : r;
        const BYTE* s = pSrc->m_pMemory + static_cast<std::size_t>(rc.top + sy) * pSrc->m_lPitch + rc.left;
        BYTE* d = m_pMemory + static_cast<std::size_t>(dwY + sy) * m_lPitch + dwX;
        if (!bKeyed) {
            // memmove, since source and destination may overlap within a row when a surface is
            // copied onto itself.
            std::memmove(d, s, static_cast<std::size_t>(w));
            continue;
        }
        if (!row.empty()) {
            std::memcpy(row.data(), s, row.size());
            s = row.data();
        }
        keyed::CopyKeyed(d, s, static_cast<std::size_t>(w), static_cast<BYTE>(lo), static_cast<BYTE>(hi));
    }
    return DD_OK;
}

HRESULT DirectDrawSurface::Blt(const RECT* pDestRect, DirectDrawSurface* pSrc, const RECT* pSrcRect, DWORD dwFlags,
                               const DDBLTFX* pFx) {
    (void)pSrcRect;
    // Only a solid fill is supported: a source surface, a missing fill flag or missing effects are
    // refused.
    if (pSrc != nullptr || (dwFlags & DDBLT_COLORFILL) == 0 || pFx == nullptr) return DDERR_INVALIDPARAMS;
    if (m_bLost) return DDERR_SURFACELOST;
    if (m_bLocked) return DDERR_SURFACEBUSY;
    RECT rc = pDestRect != nullptr ? *pDestRect
                                   : RECT{0, 0, static_cast<LONG>(m_dwWidth), static_cast<LONG>(m_dwHeight)};
    const LONG w = rc.right - rc.left;
    const LONG h = rc.bottom - rc.top;
    // Negative widths and heights are turned away here too, before they could become huge sizes in
    // memset.
    if (!bFits(rc.left, rc.top, w, h)) return DDERR_INVALIDRECT;
    // A pixel is one byte, so only the low byte of the fill colour counts.
    const BYTE colour = static_cast<BYTE>(pFx->dwFillColor);
    for (LONG row = 0; row < h; ++row)
        std::memset(m_pMemory + static_cast<std::size_t>(rc.top + row) * m_lPitch + rc.left, colour,
                    static_cast<std::size_t>(w));
    return DD_OK;
}

HRESULT DirectDrawSurface::Lock(const RECT* pRect, DDSURFACEDESC* pDesc, DWORD dwFlags, void* hEvent) {
    (void)dwFlags;
    (void)hEvent;
    // Only the whole surface can be locked.
    if (pDesc == nullptr || pRect != nullptr) return DDERR_INVALIDPARAMS;
    if (m_bLost) return DDERR_SURFACELOST;
    if (m_bLocked) return DDERR_SURFACEBUSY;
    m_bLocked = true;
    pDesc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH;
    pDesc->dwWidth = m_dwWidth;
    pDesc->dwHeight = m_dwHeight;
    pDesc->lPitch = m_lPitch;
    // The caller gets the surface's own memory, not a copy. Until Unlock, BltFast, Blt and Flip
    // answer that the surface is busy. Rows must be stepped by lPitch, which is larger than the
    // width.
    pDesc->lpSurface = m_pMemory;
    return DD_OK;
}

HRESULT DirectDrawSurface::Unlock(const void* pRect) {
    (void)pRect;
    // Loss is not tested here, so a surface lost while locked can still be unlocked.
    if (!m_bLocked) return DDERR_NOTLOCKED;
    m_bLocked = false;
    return DD_OK;
}

HRESULT DirectDrawSurface::IsLost() const { return m_bLost ? DDERR_SURFACELOST : DD_OK; }

HRESULT DirectDrawSurface::Restore() {
    if (g_knobs.bRestoreFails) return DDERR_GENERIC;
    // A back buffer passes the call to its primary, so the chain is restored together whichever
    // half is asked.
    if (m_pFront != nullptr) return m_pFront->Restore();
    auto restoreOne = [](DirectDrawSurface* p) {
        // A surface that was not lost keeps its pixels and its lock; a lost one comes back
        // unlocked and overwritten with the fill.
        if (!p->m_bLost) return;
        p->m_bLost = false;
        p->m_bLocked = false;
        p->Scramble();
    };
    restoreOne(this);
    if (m_pBack != nullptr) restoreOne(m_pBack);
    return DD_OK;
}

HRESULT DirectDrawSurface::SetColorKey(DWORD dwFlags, const DDCOLORKEY* pKey) {
    if ((dwFlags & DDCKEY_SRCBLT) == 0) return DDERR_INVALIDPARAMS;
    // A null key removes the current one, after which keyed copies from this surface are plain.
    if (pKey == nullptr) {
        m_bHasKey = false;
        return DD_OK;
    }
    m_Key = *pKey;
    m_bHasKey = true;
    return DD_OK;
}

HRESULT DirectDrawSurface::Flip(DirectDrawSurface* pTarget, DWORD dwFlags) {
    (void)pTarget;
    (void)dwFlags;
    if (!m_bPrimary || m_pBack == nullptr) return DDERR_NOTFLIPPABLE;
    if (m_bLost || m_pBack->m_bLost) return DDERR_SURFACELOST;
    // Each refused flip uses up one count: with 2 set, two calls report that drawing goes on and
    // the third goes through. Lost surfaces are reported first and use up none.
    if (g_knobs.iStillDrawing > 0) {
        --g_knobs.iStillDrawing;
        return DDERR_WASSTILLDRAWING;
    }
    if (m_bLocked || m_pBack->m_bLocked) return DDERR_SURFACEBUSY;
    // Front and back trade their memory: after a flip the back buffer holds
    // the frame shown before, as on a real flipping chain.
    std::swap(m_pMemory, m_pBack->m_pMemory);
    // Called after the swap, so the front's memory is already the newly drawn frame. A pointer
    // from an earlier Lock of the back buffer now points into the front.
    backend::Present(*this);
    return DD_OK;
}

HRESULT DirectDrawSurface::GetAttachedSurface(const DDSCAPS* pCaps, DirectDrawSurface** ppSurface) {
    // The back buffer is lent, not given: no reference is counted, and it lives only as long as
    // its primary.
    if (pCaps == nullptr || ppSurface == nullptr || (pCaps->dwCaps & DDSCAPS_BACKBUFFER) == 0 || m_pBack == nullptr)
        return DDERR_INVALIDPARAMS;
    *ppSurface = m_pBack;
    return DD_OK;
}

HRESULT DirectDrawSurface::SetPalette(DirectDrawPalette* pPalette) {
    if (!m_bPrimary) return DDERR_INVALIDPARAMS;
    // Only the pointer is kept; the surface's destructor does not delete the palette.
    m_pPalette = pPalette;
    return DD_OK;
}

// There is no reference count: one call on a primary or offscreen surface destroys it. On a back
// buffer the call does nothing and returns 1.
DWORD DirectDrawSurface::Release() {
    // The back buffer belongs to its chain and goes with the primary.
    if (m_pFront != nullptr) return 1;
    if (m_pBack != nullptr) delete m_pBack;
    delete this;
    return 0;
}

// ---- device ----

DirectDraw::DirectDraw() : m_VideoFree(g_knobs.videoMemory), m_SystemFree(g_knobs.systemMemory) {}
DirectDraw::~DirectDraw() {
    // Surfaces that outlive their device no longer give memory back to it.
    for (DirectDrawSurface* p = g_pLiveHead; p != nullptr; p = p->m_pNextLive)
        if (p->m_pOwner == this) p->m_pOwner = nullptr;
}

HRESULT DirectDrawCreate(void* pGuid, DirectDraw** ppDD, void* pOuter) {
    (void)pGuid;
    (void)pOuter;
    if (ppDD == nullptr) return DDERR_INVALIDPARAMS;
    *ppDD = nullptr;
    // The result pointer has been cleared by now, so a failed call leaves the caller with null.
    if (g_knobs.bCreateFails) return DDERR_GENERIC;
    *ppDD = new (std::nothrow) DirectDraw();
    return *ppDD != nullptr ? DD_OK : DDERR_OUTOFMEMORY;
}

HRESULT DirectDraw::SetCooperativeLevel(HWND hWnd, DWORD dwFlags) {
    if (hWnd == nullptr) return DDERR_INVALIDPARAMS;
    m_hWnd = hWnd;
    // SetDisplayMode depends on this flag and fails until the exclusive level is set.
    m_bExclusive = (dwFlags & DDSCL_EXCLUSIVE) != 0;
    return DD_OK;
}

HRESULT DirectDraw::SetDisplayMode(DWORD dwWidth, DWORD dwHeight, DWORD dwBPP) {
    if (!m_bExclusive) return DDERR_NOEXCLUSIVEMODE;
    // The backend is asked last, once the device's own tests have passed, and the mode is recorded
    // only if it agrees.
    if (g_knobs.bModeRefused || dwBPP != 8 || dwWidth == 0 || dwHeight == 0 || dwWidth > kMaxSide ||
        dwHeight > kMaxSide || !backend::SetDisplayMode(dwWidth, dwHeight))
        return DDERR_INVALIDMODE;
    m_bModeSet = true;
    m_dwModeWidth = dwWidth;
    m_dwModeHeight = dwHeight;
    return DD_OK;
}

HRESULT DirectDraw::RestoreDisplayMode() {
    // The backend is called only when this device has a mode set, so a second call does not reach
    // it.
    if (m_bModeSet) backend::RestoreDisplayMode();
    m_bModeSet = false;
    return DD_OK;
}

HRESULT DirectDraw::CreateSurface(DDSURFACEDESC* pDesc, DirectDrawSurface** ppSurface, void* pOuter) {
    (void)pOuter;
    if (pDesc == nullptr || ppSurface == nullptr || (pDesc->dwFlags & DDSD_CAPS) == 0) return DDERR_INVALIDPARAMS;
    *ppSurface = nullptr;
    const DWORD caps = pDesc->ddsCaps.dwCaps;

    if ((caps & DDSCAPS_PRIMARYSURFACE) != 0) {
        // The primary takes its size from the display mode, not from the descriptor, so the mode
        // must be set first.
        if (!m_bModeSet) return DDERR_NOEXCLUSIVEMODE;
        const bool bChain = (caps & DDSCAPS_FLIP) != 0 && (pDesc->dwFlags & DDSD_BACKBUFFERCOUNT) != 0 &&
                            pDesc->dwBackBufferCount == 1;
        if (!bChain) return DDERR_INVALIDPARAMS;
        // For a 640 by 480 mode the pitch is 656, so each buffer takes 314,880 bytes and the chain
        // 629,760.
        const std::size_t bytes = static_cast<std::size_t>(PitchFor(m_dwModeWidth)) * m_dwModeHeight;
        if (bytes * 2 > m_VideoFree) return DDERR_OUTOFVIDEOMEMORY;
        BYTE* pFront = new (std::nothrow) BYTE[bytes]();
        BYTE* pBack = new (std::nothrow) BYTE[bytes]();
        if (pFront == nullptr || pBack == nullptr) {
            // Either allocation may have succeeded; delete[] on the null one does nothing.
            delete[] pFront;
            delete[] pBack;
            return DDERR_OUTOFMEMORY;
        }
        // Taken off the budget only after both allocations worked, so the failures above leave it
        // unchanged.
        m_VideoFree -= bytes * 2;
        auto* pPrimary = new DirectDrawSurface(this, m_dwModeWidth, m_dwModeHeight, true, pFront);
        auto* pBackBuffer = new DirectDrawSurface(this, m_dwModeWidth, m_dwModeHeight, true, pBack);
        pPrimary->m_bPrimary = true;
        pPrimary->m_pBack = pBackBuffer;
        // The links work both ways: the primary finds and deletes its back buffer, and the back
        // buffer knows it belongs to a chain.
        pBackBuffer->m_pFront = pPrimary;
        *ppSurface = pPrimary;
        return DD_OK;
    }

    // Width and height must both be flagged as given; one alone is refused.
    if ((caps & DDSCAPS_OFFSCREENPLAIN) == 0 || (pDesc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT))
        return DDERR_INVALIDPARAMS;
    const DWORD w = pDesc->dwWidth;
    const DWORD h = pDesc->dwHeight;
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return DDERR_INVALIDPARAMS;
    const std::size_t bytes = static_cast<std::size_t>(PitchFor(w)) * h;
    // Without the video memory flag the surface counts against the system budget. The flag picks
    // the budget and the error code; the pixels come from the same heap.
    const bool bVideo = (caps & DDSCAPS_VIDEOMEMORY) != 0;
    if (bVideo && bytes > m_VideoFree) return DDERR_OUTOFVIDEOMEMORY;
    if (!bVideo && bytes > m_SystemFree) return DDERR_OUTOFMEMORY;
    BYTE* pMemory = new (std::nothrow) BYTE[bytes];
    if (pMemory == nullptr) return DDERR_OUTOFMEMORY;
    std::memset(pMemory, kRestoredFill, bytes);
    (bVideo ? m_VideoFree : m_SystemFree) -= bytes;
    *ppSurface = new DirectDrawSurface(this, w, h, bVideo, pMemory);
    return DD_OK;
}

HRESULT DirectDraw::CreatePalette(DWORD dwFlags, const PALETTEENTRY* pEntries, DirectDrawPalette** ppPalette,
                                  void* pOuter) {
    (void)pOuter;
    if (ppPalette == nullptr || pEntries == nullptr || (dwFlags & DDPCAPS_8BIT) == 0) return DDERR_INVALIDPARAMS;
    *ppPalette = new (std::nothrow) DirectDrawPalette();
    if (*ppPalette == nullptr) return DDERR_OUTOFMEMORY;
    // Reads 256 entries whatever the caller has, so the array must be full length.
    std::copy(pEntries, pEntries + 256, (*ppPalette)->m_Entries);
    return DD_OK;
}

DWORD DirectDraw::Release() {
    delete this;
    return 0;
}

void MarkAllSurfacesLost() {
    replay::input::TapLose();
    // Takes in system memory surfaces and back buffers as well. Locks are left as they are;
    // Restore clears them.
    for (DirectDrawSurface* p = g_pLiveHead; p != nullptr; p = p->m_pNextLive) p->m_bLost = true;
}

// ---- knobs ----

namespace control {
void SetVideoMemory(std::size_t bytes) { g_knobs.videoMemory = bytes; }
void SetSystemMemory(std::size_t bytes) { g_knobs.systemMemory = bytes; }
void SetCreateFails(bool bFails) { g_knobs.bCreateFails = bFails; }
void SetModeRefused(bool bRefused) { g_knobs.bModeRefused = bRefused; }
// Sets how many of the coming Flip calls are refused, counted over all surfaces.
void SetStillDrawingFlips(int n) { g_knobs.iStillDrawing = n; }
void SetRestoreFails(bool bFails) { g_knobs.bRestoreFails = bFails; }
// The log stays the caller's and must outlive its use here; passing null stops the logging.
void SetBlitLog(std::vector<BlitRecord>* pLog) { g_knobs.pBlitLog = pLog; }
int LiveSurfaces() { return g_iLive; }
// Puts back the default settings and drops the blit log. Live surfaces, their count and the
// palette serial are untouched, and existing devices keep their budgets.
void ResetDisplay() { g_knobs = Knobs{}; }
}  // namespace control

}  // namespace plat
