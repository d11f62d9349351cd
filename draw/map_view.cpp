// Drawing the tile map: the work surface holds 21 x 16 tiles from the view's
// top-left cell and is composed again only when that cell changes; every
// frame copies the 640 x 480 window inside it to the back buffer.
#include <cstdint>
#include <cstring>

#include "base/globals.h"
#include "draw/tile_map.h"
#include "draw/vel_draw.h"

namespace {

constexpr int kViewTilesX = 21;
constexpr int kViewTilesY = 16;

// Keeps a view of the display's size inside the map.
void Clamp(const SMap& map, int iDisplayW, int iDisplayH, int& x, int& y) {
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (x + iDisplayW > map.wWidth * kTileSide) x = map.wWidth * kTileSide - iDisplayW;
    if (y + iDisplayH > map.wHeight * kTileSide) y = map.wHeight * kTileSide - iDisplayH;
}

// A tile's lines onto the surface, eight bytes at a time: under the
// sanitizers a copy call for every line costs more than the line.
void PutTile(BYTE* pTo, LONG lPitch, const BYTE* pFrom) {
    for (int line = 0; line < kTileSide; ++line, pTo += lPitch, pFrom += kTileSide) {
        for (int i = 0; i < kTileSide; i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, pFrom + i, sizeof word);
            std::memcpy(pTo + i, &word, sizeof word);
        }
    }
}

void Compose(CVelDraw& draw, LPDIRECTDRAWSURFACE pDDS, const STile& tiles, const SMap& map, int col0, int row0) {
    if (!draw.Lock(pDDS)) return;
    const plat::DDSURFACEDESC d = draw.GetDDSD();
    BYTE* pBits = static_cast<BYTE*>(d.lpSurface);
    const int surfaceTilesX = static_cast<int>(d.dwWidth) / kTileSide;
    const int surfaceTilesY = static_cast<int>(d.dwHeight) / kTileSide;
    for (int r = 0; r < kViewTilesY && r < surfaceTilesY && row0 + r < map.wHeight; ++r) {
        for (int c = 0; c < kViewTilesX && c < surfaceTilesX && col0 + c < map.wWidth; ++c) {
            const WORD tile = map.pData[(row0 + r) * map.wWidth + col0 + c];
            if (tile >= tiles.wNum) continue;  // never drawn from outside the set
            PutTile(pBits + static_cast<std::size_t>(r * kTileSide) * d.lPitch + c * kTileSide, d.lPitch,
                    tiles.pData + static_cast<std::size_t>(tile) * kTileSide * kTileSide);
        }
    }
    draw.Unlock(pDDS);
}

}  // namespace

void CVelDraw::PutMap(LPDIRECTDRAWSURFACE pDDS, int iX, int iY, BOOL bFlip) {
    if (pDDS == nullptr || pMap == nullptr || pTile == nullptr || pTile->byWidth != kTileSide ||
        pTile->byHeight != kTileSide)
        return;
    const int w = static_cast<int>(m_dwWidth);
    const int h = static_cast<int>(m_dwHeight);
    Clamp(*pMap, w, h, iX, iY);
    const int col0 = iX / kTileSide;
    const int row0 = iY / kTileSide;
    pMapCell = pMap->pData + row0 * pMap->wWidth + col0;
    if (pMapCell != pMapCellDrawn) {
        Compose(*this, pDDS, *pTile, *pMap, col0, row0);
        pMapCellDrawn = pMapCell;
    }
    RECT rc{iX % kTileSide, iY % kTileSide, iX % kTileSide + w, iY % kTileSide + h};
    if (m_pDDSB != nullptr) m_pDDSB->BltFast(0, 0, pDDS, &rc, plat::DDBLTFAST_WAIT);
    if (bFlip) Flip();
}

void CVelDraw::ScrollMap(LPDIRECTDRAWSURFACE pDDS, SHORT sDX, SHORT sDY, BOOL bFlip) {
    if (pMap == nullptr) return;
    iBack1X += sDX;
    iBack1Y += sDY;
    Clamp(*pMap, static_cast<int>(m_dwWidth), static_cast<int>(m_dwHeight), iBack1X, iBack1Y);
    PutMap(pDDS, iBack1X, iBack1Y, bFlip);
}
