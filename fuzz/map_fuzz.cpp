// Map (MAP) files over a fixed tile set: drawn at the stage-2 start, at both
// corners, and while scrolling across tile edges in every direction.
#include <climits>

#include "app/globals.h"
#include "draw/tile_map.h"
#include "draw/vel_draw.h"
#include "fuzz/fuzz_engine.h"
#include "platform/display.h"

namespace {
LPDIRECTDRAWSURFACE pWork = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartEngine({});
    pWork = pVelDraw->pCreateOffScreen(672, 512);
    fuzz::WriteFile("TYVOK02.TIL", fuzz::TileFile(6));
    pTile = pVelDraw->pLoadTile("TYVOK02.TIL");
    return pTile != nullptr ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size) {
    fuzz::WriteFile("TYVOK02.MAP", pData, size);
    pMap = pVelDraw->pLoadMap("TYVOK02.MAP");
    if (pMap != nullptr) {
        pVelDraw->PutMap(pWork, 384, 2720, TRUE);
        pVelDraw->PutMap(pWork, 0, 0, FALSE);
        pVelDraw->PutMap(pWork, INT_MAX / 2, INT_MAX / 2, FALSE);
        // From the far corner back toward the start, then out again.
        iBack1X = INT_MAX / 2;
        iBack1Y = INT_MAX / 2;
        for (int i = 0; i < 70; ++i) pVelDraw->ScrollMap(pWork, -1, -1, FALSE);
        iBack1X = 0;
        iBack1Y = 0;
        for (int i = 0; i < 70; ++i) pVelDraw->ScrollMap(pWork, 1, static_cast<SHORT>(i % 2), FALSE);
        pVelDraw->ReleaseMap(pMap);
        pMap = nullptr;
    }
    fuzz::EndCase();
    return 0;
}
