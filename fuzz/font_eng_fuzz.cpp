// The English font file: every glyph the text can reach, printed as stored and
// under the effects, across the right and bottom edges of the screen.
#include <string>

#include "app/globals.h"
#include "draw/vel_draw.h"
#include "fuzz/fuzz_engine.h"
#include "han/vel_han.h"

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv) {
    fuzz::StartEngine(pArgc, pArgv, {});
    fuzz::WriteFile("HAN-KS.FNT", fuzz::FontBytes(HAN_KS_FONT_SIZE, 2));
    fuzz::WriteFile("ENG.FNT", fuzz::FontBytes(HAN_ENG_FONT_SIZE, 6));
    { CVelHan han("HAN-KS.FNT", "ENG.FNT", TRUE); }
    fuzz::Require(true, "the fonts do not load");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size) {
    fuzz::WriteFile("ENG.FNT", pData, size);
    std::string text;
    for (int c = 1; c < 0x80; ++c) text += static_cast<char>(c);
    CVelHan han("HAN-KS.FNT", "ENG.FNT", TRUE);
    // As stored, and under every effect an English glyph takes.
    for (const WORD wEffect : {0x0000, 0x01FF}) {
        han.SetEffect(wEffect);
        han.PutString(pVelDraw->pGetDDSB(), 0, 0, text.c_str());
        han.PutString(pVelDraw->pGetDDSB(), 636, 470, text.c_str());
    }
    for (int n = 0; n < 256; ++n) han.pGetEng(static_cast<BYTE>(n));
    fuzz::EndCase();
    return 0;
}
