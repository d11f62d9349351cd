// Tile (TIL) files: load a set, then draw a map over it at the stage-2 start
// and while scrolling, so that every tile the set claims to hold is copied.
#include "app/globals.h"
#include "draw/tile_map.h"
#include "draw/vel_draw.h"
#include "fuzz/fuzz_engine.h"
#include "platform/display.h"

namespace {
LPDIRECTDRAWSURFACE pWork = nullptr;

std::vector<BYTE> MapFile(WORD wWidth, WORD wHeight, WORD wTiles) {
    std::vector<BYTE> out{static_cast<BYTE>(wWidth), static_cast<BYTE>(wWidth >> 8), static_cast<BYTE>(wHeight),
                          static_cast<BYTE>(wHeight >> 8)};
    for (unsigned i = 0; i < static_cast<unsigned>(wWidth) * wHeight; ++i) {
        const unsigned cell = (i * 7u) % wTiles;
        out.push_back(static_cast<BYTE>(cell));
        out.push_back(static_cast<BYTE>(cell >> 8));
    }
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartEngine({});
    pWork = pVelDraw->pCreateOffScreen(672, 512);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size) {
    fuzz::WriteFile("TYVOK02.TIL", pData, size);
    pTile = pVelDraw->pLoadTile("TYVOK02.TIL");
    if (pTile != nullptr) {
        fuzz::WriteFile("TYVOK02.MAP", MapFile(32, 100, pTile->wNum));
        pMap = pVelDraw->pLoadMap("TYVOK02.MAP");
        if (pMap != nullptr) {
            // The stage-2 start, and a step up across a tile edge (a new composition).
            pVelDraw->PutMap(pWork, 384, 2720, TRUE);
            iBack1X = 384;
            iBack1Y = 2720;
            pVelDraw->ScrollMap(pWork, -1, -1, FALSE);
            pVelDraw->PutMap(pWork, 0, 0, FALSE);
            pVelDraw->ReleaseMap(pMap);
            pMap = nullptr;
        }
        pVelDraw->ReleaseTile(pTile);
        pTile = nullptr;
    }
    fuzz::EndCase();
    return 0;
}
