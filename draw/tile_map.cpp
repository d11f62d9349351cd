// Tile (TIL) and map (MAP) files. Both are checked against what the drawing
// reads: a file that does not hold what its header promises is refused.
#include "draw/tile_map.h"

#include <cstdio>
#include <memory>
#include <new>

#include "base/error.h"
#include "base/globals.h"
#include "draw/vel_draw.h"
#include "util/file.h"
#include "util/little_endian.h"

// Both point into the cells of a loaded map and own nothing, so they must be cleared before those
// cells are freed.
const WORD* pMapCell = nullptr;
const WORD* pMapCellDrawn = nullptr;

namespace {

constexpr const char* kTileError = "STile *pLoadTile(char *pFileName)\n- Can't Load the Tile File !!";
constexpr const char* kMapError = "SMap *pLoadMap(char *pFileName)\n- Can't Load the Map File !!";


}  // namespace

// The caller owns the returned set and gives it back through ReleaseTile. Null comes back only
// after a report.
STile* CVelDraw::pLoadTile(const char* pFileName) {
    util::File f(pFileName, "rb");
    BYTE header[4];
    if (!f || !f.bRead(header, 4)) {
        ErrorMsg(kTileError, kErrorCaption, TRUE);
        return nullptr;
    }
    auto* pTileSet = new (std::nothrow) STile{header[0], header[1], util::Le16(header + 2), nullptr, nullptr};
    // Taken from the header bytes, not from pTileSet, which may be null here. For 100 tiles of 32
    // x 32 this is 102400, and the file must hold another 100 attribute bytes.
    const std::size_t pixels = static_cast<std::size_t>(header[0]) * header[1] * util::Le16(header + 2);
    // The size is checked before the arrays are allocated, so a header promising too much costs no
    // large allocation. Extra bytes at the end are accepted.
    bool ok = pTileSet != nullptr && header[0] == kTileSide && header[1] == kTileSide && pTileSet->wNum > 0 &&
              util::BytesLeft(f.get()) >= pixels + pTileSet->wNum;
    if (ok) {
        pTileSet->pData = new (std::nothrow) BYTE[pixels];
        pTileSet->pAttr = new (std::nothrow) BYTE[pTileSet->wNum];
        ok = pTileSet->pData != nullptr && pTileSet->pAttr != nullptr && f.bRead(pTileSet->pData, pixels) &&
             f.bRead(pTileSet->pAttr, pTileSet->wNum);
    }
    // One exit for every failure: ReleaseTile accepts a null set and arrays that were not
    // allocated.
    if (!ok) {
        ReleaseTile(pTileSet);
        ErrorMsg(kTileError, kErrorCaption, TRUE);
        return nullptr;
    }
    return pTileSet;
}

// Load the tile set and store it in pTile first: with pTile null the cell check below is skipped.
// The map is returned to the caller, not stored in pMap.
SMap* CVelDraw::pLoadMap(const char* pFileName) {
    util::File f(pFileName, "rb");
    BYTE header[4];
    if (!f || !f.bRead(header, 4)) {
        ErrorMsg(kMapError, kErrorCaption, TRUE);
        return nullptr;
    }
    auto* pTileMap = new (std::nothrow) SMap{util::Le16(header), util::Le16(header + 2), nullptr};
    // A smaller map would break the view's clamping: 19 tiles are 608 pixels, and 608 - 640 puts
    // the left edge at -32, column -1, outside the cells.
    bool ok = pTileMap != nullptr && pTileMap->wWidth >= kMinMapWidth && pTileMap->wHeight >= kMinMapHeight;
    const std::size_t cells = ok ? static_cast<std::size_t>(pTileMap->wWidth) * pTileMap->wHeight : 0;
    // Each cell is a two-byte little-endian number, so the smallest map, 20 x 15, needs 600 bytes
    // after its header.
    ok = ok && util::BytesLeft(f.get()) >= cells * 2;
    if (ok) {
        pTileMap->pData = new (std::nothrow) WORD[cells];
        std::unique_ptr<BYTE[]> raw(new (std::nothrow) BYTE[cells * 2]);
        ok = pTileMap->pData != nullptr && raw && f.bRead(raw.get(), cells * 2);
        // Every cell must name a tile of the stage's set.
        for (std::size_t i = 0; ok && i < cells; ++i) {
            pTileMap->pData[i] = util::Le16(raw.get() + 2 * i);
            ok = pTile == nullptr || pTileMap->pData[i] < pTile->wNum;
        }
    }
    if (!ok) {
        ReleaseMap(pTileMap);
        ErrorMsg(kMapError, kErrorCaption, TRUE);
        return nullptr;
    }
    pMapCell = pTileMap->pData;
    // Null forces a compose at the next draw. The new cells may lie at the address of an older
    // map's, where comparing pointers alone would keep the old picture.
    pMapCellDrawn = nullptr;
    return pTileMap;
}

void CVelDraw::ReleaseTile(STile* pTileSet) {
    if (pTileSet == nullptr) return;
    delete[] pTileSet->pData;
    delete[] pTileSet->pAttr;
    delete pTileSet;
}

// The view cache is cleared only when pMapCell lies inside this map, so releasing a refused map
// leaves the view of the current one alone.
void CVelDraw::ReleaseMap(SMap* pTileMap) {
    if (pTileMap == nullptr) return;
    // A map refused while loading has no cells, and the view cannot point into them.
    if (pTileMap->pData != nullptr && pMapCell >= pTileMap->pData &&
        pMapCell < pTileMap->pData + pTileMap->wWidth * pTileMap->wHeight) {
        pMapCell = nullptr;
        pMapCellDrawn = nullptr;
    }
    // The cells go last, since the range test above compares against their address.
    delete[] pTileMap->pData;
    delete pTileMap;
}
