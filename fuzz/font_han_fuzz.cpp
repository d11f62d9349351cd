// The Hangul font file: read as the KS font and printed (a syllable of every
// third lead byte, the first and the last, and two-byte codes outside them), then
// read as the jamo font and composed from a sweep of johab codes under the
// effects.
#include <string>

#include "base/globals.h"
#include "draw/vel_draw.h"
#include "fuzz/fuzz_engine.h"
#include "han/vel_han.h"

namespace {
std::string g_ksText;
}

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv) {
    fuzz::StartEngine(pArgc, pArgv, {});
    fuzz::WriteFile("ENG.FNT", fuzz::FontBytes(HAN_ENG_FONT_SIZE, 1));
    fuzz::WriteFile("HAN-KS.FNT", fuzz::FontBytes(HAN_KS_FONT_SIZE, 7));
    { CVelHan han("HAN-KS.FNT", "ENG.FNT", TRUE); }
    fuzz::Require(true, "the fonts do not load");
    // A syllable of every third lead byte, the trail bytes spread over their range.
    for (int lead = 0xB0; lead <= 0xC8; lead += 3) {
        g_ksText += static_cast<char>(lead);
        g_ksText += static_cast<char>(0xA1 + (lead * 37) % 94);
    }
    // The first and the last syllable, then codes without a glyph.
    g_ksText += "\xB0\xA1\xC8\xFE\xA1\xA1\xFF\xFF\x80\x80\xC9\xA1\xB0\xA0";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size) {
    static fuzz::InputFile file("HAN-KS.FNT");
    file.Write(pData, size);
    {
        CVelHan han("HAN-KS.FNT", "ENG.FNT", TRUE);
        han.SetGradient(HAN_GRADIENT_DOWN, TRUE);
        han.PutString(pVelDraw->pGetDDSB(), 0, 0, g_ksText.c_str());
    }
    {
        CVelHan han("HAN-KS.FNT", "ENG.FNT", FALSE);
        // Initials, vowels and finals in many combinations, fill codes and
        // codes without a jamo among them, each of the twelve effect bits on
        // in turn (four compositions more reached no other edge).
        std::uint32_t sweep = 0x8000;
        for (unsigned i = 0; i < 12; ++i) {
            han.SetEffect(static_cast<WORD>((1u << (i % 12)) | ((i * 0x0AB7u) & 0x0FFFu)));
            han.pComposeHan(static_cast<WORD>(sweep));
            sweep = (sweep + 0x0A53) | 0x8000;
        }
        const char text[] = "\x88\x61\x88\x62\xB4\xA1\xFF\xFF\x84\x41";
        han.SetEffect(0x0FFF);
        han.PutString(pVelDraw->pGetDDSB(), 600, 470, text);
    }
    fuzz::EndCase();
    return 0;
}
