// RestoreRPC into surfaces made by an earlier load, from a file that was
// replaced in between: the title's 640 x 480 and the side panel's 140 x 480,
// both restored after one loss of every surface.
#include "base/globals.h"
#include "draw/vel_draw.h"
#include "fuzz/fuzz_engine.h"
#include "platform/display.h"

namespace {
LPDIRECTDRAWSURFACE pTitle = nullptr;
LPDIRECTDRAWSURFACE pSide = nullptr;
// Rows of a restored surface shown.
constexpr LONG kBand = 16;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv) {
    fuzz::StartEngine(pArgc, pArgv, {});
    pTitle = pVelDraw->pCreateOffScreen(640, 480);
    pSide = pVelDraw->pCreateOffScreen(140, 480);
    fuzz::Require(pTitle != nullptr && pSide != nullptr, "the title's and the side panel's surfaces are not made");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size) {
    fuzz::WriteFile("TYVOK1S.RPC", pData, size);
    byRPCCount = 1;
    // One loss, after which every surface is restored, as the game restores
    // all of its own.
    plat::MarkAllSurfacesLost();
    pVelDraw->pGetDDSP()->Restore();
    for (LPDIRECTDRAWSURFACE pDDS : {pTitle, pSide}) {
        pDDS->Restore();
        pVelDraw->RestoreRPC(pDDS, "TYVOK1S.RPC", 0);
        // Shown through a band of its last rows, its whole width: the copy
        // reads out to the surface's far corner as a copy of all of it would,
        // for a thirtieth of the rows.
        RECT rc{0, 480 - kBand, static_cast<LONG>(pDDS->dwWidth()), 480};
        pVelDraw->pGetDDSB()->BltFast(0, 480 - kBand, pDDS, &rc, plat::DDBLTFAST_WAIT);
        fuzz::EndCase();
    }
    return 0;
}
