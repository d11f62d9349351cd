// Picture (RPC) files: load picture 0 as the game does, show it, lose the
// surfaces and restore it from the same file; then picture 1 of the same bytes
// taken as a two-picture file, which skips the first record by its size.
#include "base/globals.h"
#include "draw/vel_draw.h"
#include "fuzz/fuzz_engine.h"
#include "platform/display.h"

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv) {
    fuzz::StartEngine(pArgc, pArgv, {});
    return 0;
}

namespace {

// Rows of a picture shown, its last ones.
constexpr LONG kBand = 16;

void Show(LPDIRECTDRAWSURFACE pDDS) {
    // As the title and the side panel are copied: the whole picture, and a
    // window of the play field's size; each through a band of its last rows,
    // its whole width, which reads out to the far corner as a copy of all of
    // it would, and fits where that copy fits.
    const LONG w = static_cast<LONG>(pDDS->dwWidth());
    const LONG h = static_cast<LONG>(pDDS->dwHeight());
    const LONG top = h > kBand ? h - kBand : 0;
    RECT rcAll{0, top, w, h};
    pVelDraw->pGetDDSB()->BltFast(0, static_cast<DWORD>(top), pDDS, &rcAll, plat::DDBLTFAST_WAIT);
    RECT rcSide{0, 480 - kBand, 140, 480};
    pVelDraw->pGetDDSB()->BltFast(500, 480 - kBand, pDDS, &rcSide, plat::DDBLTFAST_WAIT);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size) {
    fuzz::WriteFile("TYVOK0.RPC", pData, size);
    byRPCCount = 1;
    if (LPDIRECTDRAWSURFACE pDDS = pVelDraw->pLoadRPC("TYVOK0.RPC", 0)) {
        Show(pDDS);
        plat::MarkAllSurfacesLost();
        pVelDraw->pGetDDSP()->Restore();
        pDDS->Restore();
        pVelDraw->RestoreRPC(pDDS, "TYVOK0.RPC", 0);
        Show(pDDS);
        pDDS->Release();
    }
    fuzz::EndCase();
    byRPCCount = 2;
    if (LPDIRECTDRAWSURFACE pDDS = pVelDraw->pLoadRPC("TYVOK0.RPC", 1)) {
        Show(pDDS);
        pDDS->Release();
    }
    byRPCCount = 1;
    fuzz::EndCase();
    return 0;
}
