// RestoreSprite of a set loaded from the game's kind of file, from a file
// replaced in between (more frames, fewer, other sizes, cut short).
#include "draw/sprite.h"
#include "base/globals.h"
#include "draw/vel_draw.h"
#include "fuzz/fuzz_engine.h"
#include "platform/display.h"

namespace {
SSpriteDX* pSet = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv) {
    fuzz::StartEngine(pArgc, pArgv, {});
    fuzz::WriteFile("STONE.SPR", fuzz::SpriteFile({{12, 12, 24, 24}, {8, 9, 17, 19}, {0, 0, 1, 1}}));
    pSet = pVelDraw->pLoadSprite("STONE.SPR");
    fuzz::Require(pSet != nullptr, "the hand-made sprite set does not load");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size) {
    fuzz::WriteFile("STONE.SPR", pData, size);
    plat::MarkAllSurfacesLost();
    pVelDraw->pGetDDSP()->Restore();
    pVelDraw->RestoreSprite(pSet, "STONE.SPR");
    for (DWORD f = 0; f < dwSpriteCount(pSet); ++f) {
        RECT rc{0, 0, pSet[f].sWidth, pSet[f].sHeight};
        pVelDraw->pGetDDSB()->BltFast(100, 100, pSet[f].pSurface, &rc,
                                      plat::DDBLTFAST_SRCCOLORKEY | plat::DDBLTFAST_WAIT);
    }
    fuzz::EndCase();
    return 0;
}
