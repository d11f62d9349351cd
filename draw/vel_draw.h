// CVelDraw: the display engine. One instance, reached through pVelDraw. It
// owns the display device, the flipping chain and the palette; it creates
// off-screen surfaces and reads the game's picture, sprite, tile and map files.
#pragma once

#include "platform/display.h"
#include "platform/window.h"

// The number of pictures in the RPC file about to be read; set before each read.
extern BYTE byRPCCount;

struct SSpriteDX;
struct STile;
struct SMap;

class CVelDraw {
public:
    CVelDraw(DWORD dwWidth, DWORD dwHeight, DWORD dwBPP);
    ~CVelDraw();

    BOOL bInit(plat::HWND hWindow);
    LPDIRECTDRAWSURFACE pCreateOffScreen(DWORD dwWidth, DWORD dwHeight);
    HRESULT hSetColorKey(LPDIRECTDRAWSURFACE pDDS, DWORD dwLow, DWORD dwHigh);
    BOOL Lock(LPDIRECTDRAWSURFACE pDDS);
    void Unlock(LPDIRECTDRAWSURFACE pDDS);
    plat::DDSURFACEDESC GetDDSD() const { return m_DDSD; }
    BOOL bFillBack(DWORD dwColor);
    void Flip();

    LPDIRECTDRAW pGetDD() const { return m_pDD; }
    LPDIRECTDRAWSURFACE pGetDDSP() const { return m_pDDSP; }
    LPDIRECTDRAWSURFACE pGetDDSB() const { return m_pDDSB; }
    DWORD dwGetWidth() const { return m_dwWidth; }
    DWORD dwGetHeight() const { return m_dwHeight; }

    // Palette file and palette.
    BOOL bLoadPalette(const char* pFileName);
    BOOL bReadPalette(const char* pFileName, BYTE* pBuffer);
    HRESULT hSetPalette();
    const plat::PALETTEENTRY* pGetPalEntry() const { return m_PalEntry; }

    // Picture (RPC) files.
    LPDIRECTDRAWSURFACE pLoadRPC(const char* pFileName, BYTE byNum);
    void RestoreRPC(LPDIRECTDRAWSURFACE pDDS, const char* pFileName, BYTE byNum);

    // Sprite files.
    SSpriteDX* pLoadSprite(const char* pFileName);
    void RestoreSprite(SSpriteDX* pSprite, const char* pFileName);
    void ReleaseSprite(SSpriteDX* pSprite);

    // Tile and map files, scrolling backgrounds.
    STile* pLoadTile(const char* pFileName);
    SMap* pLoadMap(const char* pFileName);
    void ReleaseTile(STile* pTile);
    void ReleaseMap(SMap* pMap);
    void PutMap(LPDIRECTDRAWSURFACE pDDS, int iX, int iY, BOOL bFlip);
    void ScrollMap(LPDIRECTDRAWSURFACE pDDS, SHORT sDX, SHORT sDY, BOOL bFlip);
    void ScrollBack1(LPDIRECTDRAWSURFACE pDDS, SHORT sDX, SHORT sDY, BOOL bFlip);
    void ScrollBack2(LPDIRECTDRAWSURFACE pDDS, SHORT sDX, SHORT sDY, BOOL bFlip);

private:
    DWORD m_dwWidth;
    DWORD m_dwHeight;
    DWORD m_dwBPP;
    plat::DDSURFACEDESC m_DDSD;
    LPDIRECTDRAW m_pDD;
    LPDIRECTDRAWSURFACE m_pDDSP;
    LPDIRECTDRAWSURFACE m_pDDSB;
    LPDIRECTDRAWPALETTE m_pDDPal;
    plat::PALETTEENTRY m_PalEntry[256];
};
