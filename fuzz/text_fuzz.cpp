// Text printing with the fuzzed bytes as the string. The first ten bytes
// choose how: the surface (back buffer, side panel, a small odd one), x, y,
// effects, ramp, reset flag, colour, KS or jamo font; the rest is the text.
#include <string>

#include "base/globals.h"
#include "draw/vel_draw.h"
#include "fuzz/fuzz_engine.h"
#include "han/vel_han.h"
#include "platform/display.h"

namespace {
CVelHan* pKS = nullptr;
CVelHan* pJamo = nullptr;
LPDIRECTDRAWSURFACE pSide = nullptr;
LPDIRECTDRAWSURFACE pSmall = nullptr;
constexpr std::size_t kHead = 10;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv) {
    fuzz::StartEngine(pArgc, pArgv, {});
    fuzz::WriteFile("HAN-KS.FNT", fuzz::FontBytes(HAN_KS_FONT_SIZE, 3));
    fuzz::WriteFile("HAN-JM.FNT", fuzz::FontBytes(HAN_JAMO_FONT_SIZE, 4));
    fuzz::WriteFile("ENG.FNT", fuzz::FontBytes(HAN_ENG_FONT_SIZE, 5));
    pKS = new CVelHan("HAN-KS.FNT", "ENG.FNT", TRUE);
    pJamo = new CVelHan("HAN-JM.FNT", "ENG.FNT", FALSE);
    pSide = pVelDraw->pCreateOffScreen(140, 480);
    pSmall = pVelDraw->pCreateOffScreen(17, 19);
    fuzz::Require(pSide != nullptr && pSmall != nullptr, "the fonts or the surfaces do not load");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size) {
    if (size < kHead) return 0;
    const BYTE byHow = pData[0];
    const WORD wX = static_cast<WORD>(pData[1] | (pData[2] << 8));
    const WORD wY = static_cast<WORD>(pData[3] | (pData[4] << 8));
    const WORD wEffect = static_cast<WORD>(pData[5] | (pData[6] << 8));
    CVelHan* pHan = (byHow & 0x10) != 0 ? pJamo : pKS;
    const LPDIRECTDRAWSURFACE surfaces[] = {pVelDraw->pGetDDSB(), pSide, pSmall, pVelDraw->pGetDDSB()};
    const LPDIRECTDRAWSURFACE pDDS = surfaces[byHow & 0x03];
    const std::string text(reinterpret_cast<const char*>(pData + kHead), size - kHead);

    pHan->SetEffect(wEffect);
    pHan->SetGradient(pData[7], (byHow & 0x20) != 0 ? FALSE : TRUE);
    pHan->SetColor(pData[8]);
    const BYTE byBefore = pHan->byGetColor();
    if ((byHow & 0x40) != 0) pHan->Printf(pDDS, wX, wY, "%s%u", text.c_str(), pData[9]);
    else pHan->PutString(pDDS, wX, wY, text.c_str());
    if (pHan->byGetColor() != byBefore) __builtin_trap();  // printing leaves the colour as it found it
    fuzz::EndCase();
    return 0;
}
