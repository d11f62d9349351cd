/*
 * Brings up a full-screen DirectDraw display as a front surface with one back buffer, and wraps
 * the surface calls the drawing code builds on. bInit has to succeed first: it makes the device
 * and both surfaces, after which a frame is drawn into the back buffer and shown by Flip. Surface
 * creation and locking share the one description m_DDSD, so each such call overwrites what the
 * previous one left there.
 */
#include "draw/vel_draw.h"

#include <cstring>

#include "base/error.h"

namespace {
const char* const kInitCaption = "Galvane - CVelDraw Error !!";

void ClearDesc(plat::DDSURFACEDESC& desc) {
    // DirectDraw checks dwSize before it reads a description, and the zeroing drops flags and caps
    // left from an earlier use.
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
}
}  // namespace

CVelDraw::CVelDraw(DWORD dwWidth, DWORD dwHeight, DWORD dwBPP)
    : m_dwWidth(dwWidth), m_dwHeight(dwHeight), m_dwBPP(dwBPP), m_DDSD{}, m_pDD(nullptr), m_pDDSP(nullptr),
      m_pDDSB(nullptr), m_pDDPal(nullptr), m_PalEntry{} {}

CVelDraw::~CVelDraw() {
    if (m_pDD == nullptr) return;
    if (m_pDDSP != nullptr) {
        m_pDDSP->Release();
        m_pDDSP = nullptr;
        // The back buffer was created with the primary as one complex surface and goes with it, so
        // its pointer is only cleared.
        m_pDDSB = nullptr;
    }
    if (m_pDDPal != nullptr) {
        m_pDDPal->Release();
        m_pDDPal = nullptr;
    }
    m_pDD->Release();
    m_pDD = nullptr;
}

// The cooperative level must come before the mode change, and both before the flipping chain. The
// first failing step shows its call text, destroys the window and returns FALSE.
BOOL CVelDraw::bInit(plat::HWND hWindow) {
    auto fail = [hWindow](const char* pCall) {
        plat::MessageBox(hWindow, pCall, kInitCaption, plat::MB_OK);
        plat::DestroyWindow(hWindow);
        return FALSE;
    };
    if (plat::Failed(plat::DirectDrawCreate(nullptr, &m_pDD, nullptr)))
        return fail("DirectDrawCreate(NULL, &m_pDD, NULL)");
    if (plat::Failed(m_pDD->SetCooperativeLevel(
            hWindow, plat::DDSCL_EXCLUSIVE | plat::DDSCL_FULLSCREEN | plat::DDSCL_ALLOWREBOOT)))
        return fail("m_pDD->SetCooperativeLevel(hWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)");
    if (plat::Failed(m_pDD->SetDisplayMode(m_dwWidth, m_dwHeight, m_dwBPP)))
        return fail("m_pDD->SetDisplayMode(m_dwWidth, m_dwHeight, m_dwBPP)");

    ClearDesc(m_DDSD);
    m_DDSD.dwFlags = plat::DDSD_CAPS | plat::DDSD_BACKBUFFERCOUNT;
    m_DDSD.ddsCaps.dwCaps = plat::DDSCAPS_PRIMARYSURFACE | plat::DDSCAPS_FLIP | plat::DDSCAPS_COMPLEX;
    m_DDSD.dwBackBufferCount = 1;
    if (plat::Failed(m_pDD->CreateSurface(&m_DDSD, &m_pDDSP, nullptr)))
        return fail("m_pDD->CreateSurface(&m_DDSD, &m_pDDSP, NULL)");

    plat::DDSCAPS ddscaps{plat::DDSCAPS_BACKBUFFER};
    if (plat::Failed(m_pDDSP->GetAttachedSurface(&ddscaps, &m_pDDSB)))
        return fail("m_pDDSP->GetAttachedSurface(&ddscaps, &m_pDDSB)");
    return TRUE;
}

// Tries video memory first and falls back to system memory; only when both passes fail, or there
// is no device, is the error reported and null returned.
LPDIRECTDRAWSURFACE CVelDraw::pCreateOffScreen(DWORD dwWidth, DWORD dwHeight) {
    LPDIRECTDRAWSURFACE pDDS = nullptr;
    const DWORD memories[] = {plat::DDSCAPS_VIDEOMEMORY, plat::DDSCAPS_SYSTEMMEMORY};
    for (DWORD memory : memories) {
        ClearDesc(m_DDSD);
        m_DDSD.dwFlags = plat::DDSD_CAPS | plat::DDSD_HEIGHT | plat::DDSD_WIDTH;
        m_DDSD.dwWidth = dwWidth;
        m_DDSD.dwHeight = dwHeight;
        m_DDSD.ddsCaps.dwCaps = plat::DDSCAPS_OFFSCREENPLAIN | memory;
        if (m_pDD != nullptr && !plat::Failed(m_pDD->CreateSurface(&m_DDSD, &pDDS, nullptr))) return pDDS;
    }
    ErrorMsg("Can't Create Off-screen Surface !!", kErrorCaption, TRUE);
    return nullptr;
}

HRESULT CVelDraw::hSetColorKey(LPDIRECTDRAWSURFACE pDDS, DWORD dwLow, DWORD dwHigh) {
    if (pDDS == nullptr) return plat::DDERR_INVALIDPARAMS;
    // Both ends are inclusive, so 253 and 253 key out just that one value.
    plat::DDCOLORKEY key{dwLow, dwHigh};
    return pDDS->SetColorKey(plat::DDCKEY_SRCBLT, &key);
}

// On success m_DDSD holds the surface's address and pitch; copy it through GetDDSD before another
// Lock or pCreateOffScreen replaces it.
BOOL CVelDraw::Lock(LPDIRECTDRAWSURFACE pDDS) {
    if (m_pDDSP != nullptr && m_pDDSP->IsLost() == plat::DDERR_SURFACELOST) m_pDDSP->Restore();
    ClearDesc(m_DDSD);
    if (pDDS == nullptr || plat::Failed(pDDS->Lock(nullptr, &m_DDSD, plat::DDLOCK_WAIT, nullptr))) {
        ErrorMsg("pDDS->Lock(NULL, &m_DDSD, DDLOCK_WAIT, NULL);", kErrorCaption, TRUE);
        return FALSE;
    }
    return TRUE;
}

void CVelDraw::Unlock(LPDIRECTDRAWSURFACE pDDS) {
    if (pDDS == nullptr || plat::Failed(pDDS->Unlock(nullptr)))
        ErrorMsg("void CVelDraw::Unlock(LPDIRECTDRAWSURFACE pDDS)", kErrorCaption, TRUE);
}

BOOL CVelDraw::bFillBack(DWORD dwColor) {
    if (m_pDDSB == nullptr) return FALSE;
    plat::DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = dwColor;
    return plat::Failed(m_pDDSB->Blt(nullptr, nullptr, nullptr, plat::DDBLT_COLORFILL | plat::DDBLT_WAIT, &fx)) ? FALSE
                                                                                                              : TRUE;
}

void CVelDraw::Flip() {
    if (m_pDDSP == nullptr) return;
    // Repeats only while the previous flip or blit is still pending; other failures drop the
    // frame, so the loop cannot spin on a lasting error.
    for (;;) {
        const HRESULT h = m_pDDSP->Flip(nullptr, 0);
        if (h == plat::DD_OK) return;
        if (h == plat::DDERR_SURFACELOST) {
            m_pDDSP->Restore();  // this frame is not shown
            return;
        }
        if (h != plat::DDERR_WASSTILLDRAWING) return;
    }
}
