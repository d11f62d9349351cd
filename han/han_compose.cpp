// Glyph lookup: the English glyphs and the jamo composition of a johab code.
#include <cstring>

#include "han/glyph_bits.h"
#include "han/glyph_effect.h"
#include "han/vel_han.h"

namespace {

// 5-bit johab codes to jamo indices (0: fill or no jamo).
constexpr BYTE kInitialIndex[32] = {0,  0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                    15, 16, 17, 18, 19, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0};
constexpr BYTE kVowelIndex[32] = {0, 0, 0, 1,  2,  3,  4,  5,  0,  0,  6,  7,  8,  9,  10, 11,
                                  0, 0, 12, 13, 14, 15, 16, 17, 0, 0, 18, 19, 20, 21, 0,  0};
constexpr BYTE kFinalIndex[32] = {0,  0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                  15, 16, 0,  17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 0,  0};

// Shape variant of each jamo, by its neighbours.
constexpr BYTE kInitialSet[2][22] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 3, 3, 1, 2, 4, 4, 4, 2, 1, 3, 0},  // no final, by vowel
    {0, 5, 5, 5, 5, 5, 5, 5, 5, 6, 7, 7, 7, 6, 6, 7, 7, 7, 6, 6, 7, 5},  // with a final
};
constexpr BYTE kVowelSet[2][20] = {
    {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1},  // no final, by initial
    {0, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3},  // with a final
};
constexpr BYTE kFinalSet[22] = {0, 0, 2, 0, 2, 1, 2, 1, 2, 3, 0, 2, 1, 3, 3, 1, 2, 1, 3, 3, 1, 1};

constexpr int kGlyphBytes = 32;
constexpr int kVowelBlock = 5120;
constexpr int kFinalBlock = 7936;

// The jamo are OR-ed a word at a time.
GlyphBits GlyphAt(const BYTE* p) { return LoadGlyphBits<kGlyphBytes>(p); }

}  // namespace

BYTE* CVelHan::pComposeHan(WORD wCode) {
    const int i = kInitialIndex[(wCode >> 10) & 0x1F];
    const int v = kVowelIndex[(wCode >> 5) & 0x1F];
    const int f = kFinalIndex[wCode & 0x1F];
    const int withFinal = f != 0 ? 1 : 0;
    GlyphBits glyph{};
    if (m_pHanFont != nullptr) {
        if (i != 0) glyph = GlyphAt(m_pHanFont + (kInitialSet[withFinal][v] * 20 + i) * kGlyphBytes);
        if (v != 0)
            glyph = glyph | GlyphAt(m_pHanFont + kVowelBlock + (kVowelSet[withFinal][i] * 22 + v) * kGlyphBytes);
        if (f != 0) glyph = glyph | GlyphAt(m_pHanFont + kFinalBlock + (kFinalSet[v] * 28 + f) * kGlyphBytes);
    }
    StoreGlyphBits<kGlyphBytes>(m_byHanGlyph, glyph);
    ApplyGlyphEffects(m_byHanGlyph, kGlyphBytes, m_wEffect);
    return m_byHanGlyph;
}

BYTE* CVelHan::pGetEng(BYTE byCode) {
    if (m_pEngFont != nullptr) std::memcpy(m_byEngGlyph, m_pEngFont + byCode * 16, sizeof m_byEngGlyph);
    ApplyGlyphEffects(m_byEngGlyph, 16, static_cast<WORD>(m_wEffect & 0x01FF));
    return m_byEngGlyph;
}
