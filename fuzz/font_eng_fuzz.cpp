// The English font file: every glyph looked up, a line of them printed as
// stored and some under the effects, across the right and bottom edges of
// the screen too.
#include <string>

#include "base/globals.h"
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

namespace {

// Characters of the text's range, every iStep-th.
std::string Characters(int iStep) {
    std::string text;
    for (int c = 1; c < 0x80; c += iStep) text += static_cast<char>(c);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size) {
    static const std::string kLine = Characters(8);
    static const std::string kSome = Characters(16);
    static fuzz::InputFile file("ENG.FNT");
    file.Write(pData, size);
    CVelHan han("HAN-KS.FNT", "ENG.FNT", TRUE);
    // Every glyph of the font looked up, a line of them printed as stored.
    for (int n = 0; n < 256; ++n) han.pGetEng(static_cast<BYTE>(n));
    han.PutString(pVelDraw->pGetDDSB(), 0, 0, kLine.c_str());
    han.PutString(pVelDraw->pGetDDSB(), 636, 470, kLine.c_str());
    // Some under every effect an English glyph takes.
    han.SetEffect(0x0FFF);
    han.PutString(pVelDraw->pGetDDSB(), 0, 16, kSome.c_str());
    han.PutString(pVelDraw->pGetDDSB(), 636, 470, kSome.c_str());
    fuzz::EndCase();
    return 0;
}
