// Map (MAP) files over a tile set large enough for every cell the seeds and
// the stage-2 map name: drawn at the stage-2 start, at both corners, and
// while scrolling, across tile edges and inside a tile. The input's length
// also picks the surface: the work surface of the game's size, one smaller
// than the view (a card that gave less), or the work surface lost, so that
// its lock fails (then restored for the next input).
#include <climits>

#include "base/globals.h"
#include "draw/tile_map.h"
#include "draw/vel_draw.h"
#include "fuzz/fuzz_engine.h"
#include "platform/display.h"

namespace {
LPDIRECTDRAWSURFACE pWork = nullptr;
LPDIRECTDRAWSURFACE pSmall = nullptr;  // smaller than the view in both directions
// Cells below this load; 256 and above are refused.
constexpr int kTiles = 256;

// The stage-2 start with a flip, then scrolling by steps of 11 and 7 pixels:
// back from the far corner (where the view is held) across a tile's edges,
// then out from the top-left one inside a tile, where the view is not
// composed again.
void DrawMap(LPDIRECTDRAWSURFACE pTo) {
    pVelDraw->PutMap(pTo, 384, 2720, TRUE);
    iBack1X = INT_MAX / 2;
    iBack1Y = INT_MAX / 2;
    for (int i = 0; i < 2; ++i) pVelDraw->ScrollMap(pTo, -11, -7, FALSE);
    iBack1X = 0;
    iBack1Y = 0;
    for (int i = 0; i < 2; ++i) pVelDraw->ScrollMap(pTo, 11, static_cast<SHORT>(i * 7), FALSE);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv) {
    fuzz::StartEngine(pArgc, pArgv, {});
    pWork = pVelDraw->pCreateOffScreen(672, 512);
    pSmall = pVelDraw->pCreateOffScreen(96, 40);
    fuzz::WriteFile("TYVOK02.TIL", fuzz::TileFile(kTiles));
    pTile = pVelDraw->pLoadTile("TYVOK02.TIL");
    fuzz::Require(pWork != nullptr && pSmall != nullptr && pTile != nullptr,
                  "the work surfaces or the tile set do not load");
    // A map of the stage's size must load and draw, or every input would be refused.
    fuzz::WriteFile("TYVOK02.MAP", fuzz::MapFile(32, 100, kTiles));
    pMap = pVelDraw->pLoadMap("TYVOK02.MAP");
    fuzz::Require(pMap != nullptr, "a map over the tile set does not load");
    DrawMap(pWork);
    fuzz::Require(pMapCellDrawn != nullptr, "a map over the tile set is not drawn");
    pVelDraw->ReleaseMap(pMap);
    pMap = nullptr;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size) {
    fuzz::WriteFile("TYVOK02.MAP", pData, size);
    pMap = pVelDraw->pLoadMap("TYVOK02.MAP");
    if (pMap != nullptr) {
        switch (size % 3) {
        case 0: DrawMap(pWork); break;
        case 1: DrawMap(pSmall); break;
        default:
            plat::MarkAllSurfacesLost();
            DrawMap(pWork);
            pWork->Restore();
            pSmall->Restore();
            break;
        }
        pVelDraw->ReleaseMap(pMap);
        pMap = nullptr;
    }
    fuzz::EndCase();
    return 0;
}
