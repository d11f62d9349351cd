// Tile (TIL) files: load a set, then draw a map over it at the stage-2 start,
// so that the tiles the set claims to hold are copied.
#include "base/globals.h"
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
        // The map names every tile of the set in turn; made and loaded again
        // only for another count. Kept, it must be composed afresh for the
        // new tiles, as the game composes it after a loss.
        static SMap* pKept = nullptr;
        static WORD wMapTiles = 0;
        if (pKept == nullptr || pTile->wNum != wMapTiles) {
            pVelDraw->ReleaseMap(pKept);
            fuzz::WriteFile("TYVOK02.MAP", fuzz::MapFile(32, 100, pTile->wNum));
            pKept = pVelDraw->pLoadMap("TYVOK02.MAP");
            wMapTiles = pTile->wNum;
        }
        if (pKept != nullptr) {
            // The stage-2 start, shown by a flip: its cells name tiles all over the set.
            pMap = pKept;
            pMapCellDrawn = nullptr;
            pVelDraw->PutMap(pWork, 384, 2720, TRUE);
            pMap = nullptr;
        }
        pVelDraw->ReleaseTile(pTile);
        pTile = nullptr;
    }
    fuzz::EndCase();
    return 0;
}
