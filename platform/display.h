// The display service: one 8-bit primary surface with an attached back buffer,
// off-screen 8-bit surfaces of any size, locking with a pitch, fast copies with
// and without a source colour key, a colour fill, flipping, a 256-entry palette
// and surfaces that can be lost and restored. Surfaces are plain memory; the
// backend only shows the front buffer when the primary flips.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"
#include "platform/window.h"

namespace plat {

inline constexpr HRESULT DD_OK = 0;
inline constexpr HRESULT DDERR_SURFACELOST = MakeResult(0x887601C2);
inline constexpr HRESULT DDERR_WASSTILLDRAWING = MakeResult(0x8876021C);
// Our own codes for the other refusals the game only tests for failure.
inline constexpr HRESULT DDERR_GENERIC = MakeResult(0x88760001);
inline constexpr HRESULT DDERR_INVALIDPARAMS = MakeResult(0x88760002);
inline constexpr HRESULT DDERR_INVALIDRECT = MakeResult(0x88760003);
inline constexpr HRESULT DDERR_OUTOFVIDEOMEMORY = MakeResult(0x88760004);
inline constexpr HRESULT DDERR_OUTOFMEMORY = MakeResult(0x88760005);
inline constexpr HRESULT DDERR_INVALIDMODE = MakeResult(0x88760006);
inline constexpr HRESULT DDERR_SURFACEBUSY = MakeResult(0x88760007);
inline constexpr HRESULT DDERR_NOTLOCKED = MakeResult(0x88760008);
inline constexpr HRESULT DDERR_NOTFLIPPABLE = MakeResult(0x88760009);
inline constexpr HRESULT DDERR_NOEXCLUSIVEMODE = MakeResult(0x8876000A);

inline constexpr DWORD DDSCL_FULLSCREEN = 0x01;
inline constexpr DWORD DDSCL_ALLOWREBOOT = 0x02;
inline constexpr DWORD DDSCL_EXCLUSIVE = 0x10;

inline constexpr DWORD DDSD_CAPS = 0x01;
inline constexpr DWORD DDSD_HEIGHT = 0x02;
inline constexpr DWORD DDSD_WIDTH = 0x04;
inline constexpr DWORD DDSD_PITCH = 0x08;
inline constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x20;

inline constexpr DWORD DDSCAPS_BACKBUFFER = 0x0004;
inline constexpr DWORD DDSCAPS_COMPLEX = 0x0008;
inline constexpr DWORD DDSCAPS_FLIP = 0x0010;
inline constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x0040;
inline constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x0200;
inline constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x0800;
inline constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x4000;

inline constexpr DWORD DDBLTFAST_SRCCOLORKEY = 0x01;
inline constexpr DWORD DDBLTFAST_WAIT = 0x10;
inline constexpr DWORD DDBLT_COLORFILL = 0x00000400;
inline constexpr DWORD DDBLT_WAIT = 0x01000000;
inline constexpr DWORD DDLOCK_WAIT = 0x01;
inline constexpr DWORD DDCKEY_SRCBLT = 0x08;
inline constexpr DWORD DDPCAPS_8BIT = 0x04;
inline constexpr DWORD DDPCAPS_ALLOW256 = 0x40;

struct DDSCAPS {
    DWORD dwCaps;
};

struct DDSURFACEDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    LONG lPitch;
    DWORD dwBackBufferCount;
    void* lpSurface;
    DDSCAPS ddsCaps;
};

struct DDCOLORKEY {
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
};

struct DDBLTFX {
    DWORD dwSize;
    DWORD dwFillColor;
};

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

class DirectDraw;

class DirectDrawPalette {
public:
    const PALETTEENTRY* Entries() const { return m_Entries; }
    // A number no other palette, and no other content of this one, has had:
    // a backend keeps its colour table until the number changes.
    std::uint64_t uSerial() const { return m_uSerial; }
    HRESULT SetEntries(DWORD dwStart, DWORD dwCount, const PALETTEENTRY* pEntries);
    DWORD Release();

private:
    friend class DirectDraw;
    DirectDrawPalette();
    ~DirectDrawPalette() = default;
    PALETTEENTRY m_Entries[256] = {};
    std::uint64_t m_uSerial;
};

class DirectDrawSurface {
public:
    // Copy the source rectangle to (x, y). Refused with DDERR_INVALIDRECT,
    // nothing written, when the rectangle does not lie inside both surfaces.
    HRESULT BltFast(DWORD dwX, DWORD dwY, DirectDrawSurface* pSrc, const RECT* pSrcRect, DWORD dwTrans);
    // Only the colour fill of a whole surface or a rectangle of it.
    HRESULT Blt(const RECT* pDestRect, DirectDrawSurface* pSrc, const RECT* pSrcRect, DWORD dwFlags,
                const DDBLTFX* pFx);
    HRESULT Lock(const RECT* pRect, DDSURFACEDESC* pDesc, DWORD dwFlags, void* hEvent);
    HRESULT Unlock(const void* pRect);
    HRESULT IsLost() const;
    HRESULT Restore();
    HRESULT SetColorKey(DWORD dwFlags, const DDCOLORKEY* pKey);
    HRESULT Flip(DirectDrawSurface* pTarget, DWORD dwFlags);
    HRESULT GetAttachedSurface(const DDSCAPS* pCaps, DirectDrawSurface** ppSurface);
    HRESULT SetPalette(DirectDrawPalette* pPalette);
    DWORD Release();

    // Read-only views for the backends and the tests.
    DWORD dwWidth() const { return m_dwWidth; }
    DWORD dwHeight() const { return m_dwHeight; }
    LONG lPitch() const { return m_lPitch; }
    bool bInVideoMemory() const { return m_bVideo; }
    bool bHasColorKey() const { return m_bHasKey; }
    const BYTE* pPixels() const { return m_pMemory; }
    const DirectDrawPalette* pPalette() const { return m_pPalette; }

private:
    friend class DirectDraw;
    friend void MarkAllSurfacesLost();
    DirectDrawSurface(DirectDraw* pOwner, DWORD dwWidth, DWORD dwHeight, bool bVideo, BYTE* pMemory);
    ~DirectDrawSurface();
    bool bFits(LONG x, LONG y, LONG w, LONG h) const;
    void Scramble();

    DirectDraw* m_pOwner;
    DWORD m_dwWidth;
    DWORD m_dwHeight;
    LONG m_lPitch;
    bool m_bVideo;
    BYTE* m_pMemory;
    bool m_bLost = false;
    bool m_bLocked = false;
    bool m_bHasKey = false;
    DDCOLORKEY m_Key = {};
    bool m_bPrimary = false;
    DirectDrawSurface* m_pBack = nullptr;   // primary only: the attached back buffer
    DirectDrawSurface* m_pFront = nullptr;  // back buffer only: its primary
    DirectDrawPalette* m_pPalette = nullptr;
    DirectDrawSurface* m_pNextLive = nullptr;
    DirectDrawSurface* m_pPrevLive = nullptr;
};

class DirectDraw {
public:
    HRESULT SetCooperativeLevel(HWND hWnd, DWORD dwFlags);
    HRESULT SetDisplayMode(DWORD dwWidth, DWORD dwHeight, DWORD dwBPP);
    HRESULT RestoreDisplayMode();
    HRESULT CreateSurface(DDSURFACEDESC* pDesc, DirectDrawSurface** ppSurface, void* pOuter);
    HRESULT CreatePalette(DWORD dwFlags, const PALETTEENTRY* pEntries, DirectDrawPalette** ppPalette, void* pOuter);
    DWORD Release();

    std::size_t VideoMemoryFree() const { return m_VideoFree; }
    std::size_t SystemMemoryFree() const { return m_SystemFree; }

private:
    friend HRESULT DirectDrawCreate(void* pGuid, DirectDraw** ppDD, void* pOuter);
    friend class DirectDrawSurface;
    DirectDraw();
    ~DirectDraw();

    HWND m_hWnd = nullptr;
    bool m_bExclusive = false;
    bool m_bModeSet = false;
    DWORD m_dwModeWidth = 0;
    DWORD m_dwModeHeight = 0;
    std::size_t m_VideoFree;
    std::size_t m_SystemFree;
};

HRESULT DirectDrawCreate(void* pGuid, DirectDraw** ppDD, void* pOuter);

// Every live surface becomes lost, as when another program takes the display.
void MarkAllSurfacesLost();

}  // namespace plat

using LPDIRECTDRAW = plat::DirectDraw*;
using LPDIRECTDRAWSURFACE = plat::DirectDrawSurface*;
using LPDIRECTDRAWPALETTE = plat::DirectDrawPalette*;
