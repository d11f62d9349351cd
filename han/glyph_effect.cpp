#include "han/glyph_effect.h"

#include <cstdint>

#include "han/glyph_bits.h"
#include "han/vel_han.h"

namespace {

constexpr int kRows = 16;

// Each effect is a few operations on the glyph's words (han/glyph_bits.h).
// Bytes past the glyph stay 0 (an English glyph takes the first 16).

// The bits of byteAt(i) for each byte i of the 32.
template <class F>
constexpr GlyphBits Make(F byteAt) {
    std::uint64_t w[4] = {};
    for (int i = 0; i < 32; ++i) w[i / 8] |= std::uint64_t{static_cast<BYTE>(byteAt(i))} << (8 * (i % 8));
    return {w[0], w[1], w[2], w[3]};
}

// Bytes lo to hi - 1 all set.
constexpr GlyphBits Range(int lo, int hi) {
    return Make([=](int i) { return i >= lo && i < hi ? 0xFF : 0x00; });
}

// Byte i takes byte i - s (s bytes on: s rows down for s bytes a row).
template <int s>
GlyphBits Later(GlyphBits x) {
    constexpr int k = 8 * s;
    return {x.a << k, x.b << k | x.a >> (64 - k), x.c << k | x.b >> (64 - k), x.d << k | x.c >> (64 - k)};
}

// Byte i takes byte i + s.
template <int s>
GlyphBits Earlier(GlyphBits x) {
    constexpr int k = 8 * s;
    return {x.a >> k | x.b << (64 - k), x.b >> k | x.c << (64 - k), x.c >> k | x.d << (64 - k), x.d >> k};
}

// Every byte shifted by one bit on its own, as a BYTE shifts: one pixel right or left.
GlyphBits PixelRight(GlyphBits x) {
    constexpr std::uint64_t m = 0x7F7F7F7F7F7F7F7Full;
    return {(x.a >> 1) & m, (x.b >> 1) & m, (x.c >> 1) & m, (x.d >> 1) & m};
}
GlyphBits PixelLeft(GlyphBits x) {
    constexpr std::uint64_t m = 0xFEFEFEFEFEFEFEFEull;
    return {(x.a << 1) & m, (x.b << 1) & m, (x.c << 1) & m, (x.d << 1) & m};
}

// r is the glyph's bytes a row: 2 for Hangul, 1 for English.
template <int r>
void Apply(BYTE* p, WORD wEffect) {
    constexpr int n = kRows * r;
    constexpr GlyphBits kGlyph = Range(0, n);
    constexpr GlyphBits kLowHalf = Range(8 * r, n);
    // Even rows take 0xAA, odd rows 0x55: a checkerboard of ink.
    constexpr GlyphBits kChecker = Make([](int i) { return i >= n ? 0x00 : (i / r) % 2 == 0 ? 0xAA : 0x55; });
    if (wEffect == 0) return;  // most text: the glyph as the font has it
    GlyphBits g = LoadGlyphBits<n>(p);
    if (wEffect & HAN_EFFECT_INVERT) g = g ^ kGlyph;
    if (wEffect & HAN_EFFECT_INVERT_LOW) g = g ^ kLowHalf;
    if (wEffect & HAN_EFFECT_SHADE) g = g | kChecker;
    if (wEffect & HAN_EFFECT_SHADE_LOW) g = g | (kChecker & kLowHalf);
    if (wEffect & HAN_EFFECT_OUTLINE) {
        // Hollow outline: the glyph spread by one pixel all round, then the
        // original taken out again. The row ranges keep every write inside
        // the glyph: spread down into rows 1 to 14 (English 13), up into rows
        // 0 to 13 (12), the original taken out of rows 0 to 14 (12).
        constexpr GlyphBits kDown = Range(r, (r == 2 ? 15 : 14) * r);
        constexpr GlyphBits kUp = Range(0, (r == 2 ? 14 : 13) * r);
        constexpr GlyphBits kClear = Range(0, (r == 2 ? 15 : 13) * r);
        const GlyphBits t = g;
        g = g | PixelRight(t) | PixelLeft(t);
        g = g | (Later<r>(t) & kDown);
        g = g | (Earlier<r>(t) & kUp);
        g = g ^ (t & kClear);
    }
    if (wEffect & HAN_EFFECT_SHADOW) {
        // Shadow rim: the glyph spread right and down by one pixel, less the glyph.
        const GlyphBits t = g;
        g = g | PixelRight(t) | (Later<r>(t) & kGlyph);
        g = g ^ t;
    }
    if (wEffect & HAN_EFFECT_BOLD) g = g | PixelRight(g);
    constexpr GlyphBits kLastRow = Range((kRows - 1) * r, n);
    if (wEffect & HAN_EFFECT_UNDERLINE) g = g | kLastRow;
    if (wEffect & HAN_EFFECT_HALFTONE) g = g & kChecker;
    if constexpr (r == 2) {
        // Frames of a Hangul cell: top and bottom rows replaced (left and
        // right byte), the rows between given side bars or inverted.
        constexpr GlyphBits kInside = Range(2, 30);
        constexpr GlyphBits kSquare = Make([](int i) { return i < 2 || i >= 30 ? 0xFF : 0x00; });
        constexpr GlyphBits kRound = Make([](int i) { return i < 2 || i >= 30 ? (i % 2 == 0 ? 0x7F : 0xFE) : 0x00; });
        constexpr GlyphBits kSideBars = Make([](int i) { return i < 2 || i >= 30 ? 0x00 : i % 2 == 0 ? 0x80 : 0x01; });
        if (wEffect & HAN_EFFECT_FRAME) g = (g & kInside) | kSquare | kSideBars;
        if (wEffect & HAN_EFFECT_ROUND_FRAME) g = (g & kInside) | kRound | kSideBars;
        if (wEffect & HAN_EFFECT_BUTTON) g = ((g & kInside) ^ kInside) | kRound;
    }
    StoreGlyphBits<n>(p, g);
}

}  // namespace

void ApplyGlyphEffects(BYTE* g, int iBytes, WORD wEffect) {
    if (iBytes == 2 * kRows) Apply<2>(g, wEffect);
    else Apply<1>(g, wEffect);
}
