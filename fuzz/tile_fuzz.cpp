// Tile (TIL) files: load a set, then draw a map over it at the stage-2 start,
// so that the tiles the set claims to hold are copied.
#include "app/globals.h"
#include "draw/tile_map.h"
#include "draw/vel_draw.h"
#include "fuzz/fuzz_engine.h"
#include "platform/display.h"

namespace {
LPDIRECTDRAWSURFACE pWork = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv) {
    fuzz::StartEngine(pArgc, pArgv, {});
    pWork = pVelDraw->pCreateOffScreen(672, 512);
    fuzz::Require(pWork != nullptr, "the work surface is not made");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size) {
    fuzz::WriteFile("TYVOK02.TIL", pData, size);
    pTile = pVelDraw->pLoadTile("TYVOK02.TIL");
    if (pTile != nullptr) {
        // The map names every tile of the set in turn; made again only for another count.
        static WORD wMapTiles = 0;
        if (pTile->wNum != wMapTiles) {
            fuzz::WriteFile("TYVOK02.MAP", fuzz::MapFile(32, 100, pTile->wNum));
            wMapTiles = pTile->wNum;
        }
        pMap = pVelDraw->pLoadMap("TYVOK02.MAP");
        if (pMap != nullptr) {
            // The stage-2 start, shown by a flip: its cells name tiles all over the set.
            pVelDraw->PutMap(pWork, 384, 2720, TRUE);
            pVelDraw->ReleaseMap(pMap);
            pMap = nullptr;
        }
        pVelDraw->ReleaseTile(pTile);
        pTile = nullptr;
    }
    fuzz::EndCase();
    return 0;
}
