// The palette file: read, set on the primary surface, shown by a flip.
#include "base/globals.h"
#include "draw/vel_draw.h"
#include "fuzz/fuzz_engine.h"
#include "platform/display.h"

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv) {
    fuzz::StartEngine(pArgc, pArgv, {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size) {
    fuzz::WriteFile("Tyvok.Pal", pData, size);
    if (pVelDraw->bLoadPalette("Tyvok.Pal")) {
        pVelDraw->hSetPalette();
        pVelDraw->Flip();
    }
    fuzz::EndCase();
    return 0;
}
