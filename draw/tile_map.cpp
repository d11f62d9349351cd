// Tile (TIL) and map (MAP) files. Both are checked against what the drawing
// reads: a file that does not hold what its header promises is refused.
#include "draw/tile_map.h"

#include <cstdio>
#include <memory>
#include <new>

#include "app/error.h"
#include "app/globals.h"
#include "draw/vel_draw.h"

const WORD* pMapCell = nullptr;
const WORD* pMapCellDrawn = nullptr;

namespace {

constexpr const char* kTileError = "STile *pLoadTile(char *pFileName)\n- Can't Load the Tile File !!";
constexpr const char* kMapError = "SMap *pLoadMap(char *pFileName)\n- Can't Load the Map File !!";

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool bRead(std::FILE* f, void* p, std::size_t n) { return n == 0 || std::fread(p, 1, n, f) == n; }

WORD wLittle(const BYTE* b) { return static_cast<WORD>(b[0] | (b[1] << 8)); }

// What the file holds after the current position. A header that promises more
// is refused before anything of its size is allocated: a damaged header would
// otherwise ask for gigabytes.
std::size_t BytesLeft(std::FILE* f) {
    const long at = std::ftell(f);
    if (at < 0 || std::fseek(f, 0, SEEK_END) != 0) return 0;
    const long end = std::ftell(f);
    if (end < at || std::fseek(f, at, SEEK_SET) != 0) return 0;
    return static_cast<std::size_t>(end - at);
}

}  // namespace

STile* CVelDraw::pLoadTile(const char* pFileName) {
    File f(std::fopen(pFileName, "rb"));
    BYTE header[4];
    if (!f || !bRead(f.get(), header, 4)) {
        ErrorMsg(kTileError, kErrorCaption, TRUE);
        return nullptr;
    }
    auto* pTileSet = new (std::nothrow) STile{header[0], header[1], wLittle(header + 2), nullptr, nullptr};
    const std::size_t pixels = static_cast<std::size_t>(header[0]) * header[1] * wLittle(header + 2);
    bool ok = pTileSet != nullptr && header[0] == kTileSide && header[1] == kTileSide && pTileSet->wNum > 0 &&
              BytesLeft(f.get()) >= pixels + pTileSet->wNum;
    if (ok) {
        pTileSet->pData = new (std::nothrow) BYTE[pixels];
        pTileSet->pAttr = new (std::nothrow) BYTE[pTileSet->wNum];
        ok = pTileSet->pData != nullptr && pTileSet->pAttr != nullptr && bRead(f.get(), pTileSet->pData, pixels) &&
             bRead(f.get(), pTileSet->pAttr, pTileSet->wNum);
    }
    if (!ok) {
        ReleaseTile(pTileSet);
        ErrorMsg(kTileError, kErrorCaption, TRUE);
        return nullptr;
    }
    return pTileSet;
}

SMap* CVelDraw::pLoadMap(const char* pFileName) {
    File f(std::fopen(pFileName, "rb"));
    BYTE header[4];
    if (!f || !bRead(f.get(), header, 4)) {
        ErrorMsg(kMapError, kErrorCaption, TRUE);
        return nullptr;
    }
    auto* pTileMap = new (std::nothrow) SMap{wLittle(header), wLittle(header + 2), nullptr};
    bool ok = pTileMap != nullptr && pTileMap->wWidth >= kMinMapWidth && pTileMap->wHeight >= kMinMapHeight;
    const std::size_t cells = ok ? static_cast<std::size_t>(pTileMap->wWidth) * pTileMap->wHeight : 0;
    ok = ok && BytesLeft(f.get()) >= cells * 2;
    if (ok) {
        pTileMap->pData = new (std::nothrow) WORD[cells];
        std::unique_ptr<BYTE[]> raw(new (std::nothrow) BYTE[cells * 2]);
        ok = pTileMap->pData != nullptr && raw && bRead(f.get(), raw.get(), cells * 2);
        // Every cell must name a tile of the stage's set.
        for (std::size_t i = 0; ok && i < cells; ++i) {
            pTileMap->pData[i] = wLittle(raw.get() + 2 * i);
            ok = pTile == nullptr || pTileMap->pData[i] < pTile->wNum;
        }
    }
    if (!ok) {
        ReleaseMap(pTileMap);
        ErrorMsg(kMapError, kErrorCaption, TRUE);
        return nullptr;
    }
    pMapCell = pTileMap->pData;
    pMapCellDrawn = nullptr;
    return pTileMap;
}

void CVelDraw::ReleaseTile(STile* pTileSet) {
    if (pTileSet == nullptr) return;
    delete[] pTileSet->pData;
    delete[] pTileSet->pAttr;
    delete pTileSet;
}

void CVelDraw::ReleaseMap(SMap* pTileMap) {
    if (pTileMap == nullptr) return;
    // A map refused while loading has no cells, and the view cannot point into them.
    if (pTileMap->pData != nullptr && pMapCell >= pTileMap->pData &&
        pMapCell < pTileMap->pData + pTileMap->wWidth * pTileMap->wHeight) {
        pMapCell = nullptr;
        pMapCellDrawn = nullptr;
    }
    delete[] pTileMap->pData;
    delete pTileMap;
}
