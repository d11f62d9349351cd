#include "han/glyph_effect.h"

#include <cstring>

#include "han/vel_han.h"

namespace {

constexpr int kRows = 16;

// Even rows take 0xAA, odd rows 0x55: a checkerboard of ink.
BYTE Checker(int iRow) { return (iRow & 1) == 0 ? 0xAA : 0x55; }

BYTE ShiftLeft(BYTE b) { return static_cast<BYTE>(b << 1); }

// Hollow outline: the glyph spread by one pixel all round, then the original
// taken out again. The row ranges keep every write inside the glyph.
void Outline(BYTE* g, int r) {
    BYTE t[32];
    std::memcpy(t, g, static_cast<std::size_t>(kRows * r));
    for (int i = 0; i < kRows * r; ++i) g[i] = static_cast<BYTE>(g[i] | (t[i] >> 1) | ShiftLeft(t[i]));
    const int lastDown = r == 2 ? 13 : 12;
    const int lastUp = r == 2 ? 14 : 13;
    const int lastClear = r == 2 ? 14 : 12;
    for (int k = 0; k <= lastDown; ++k)
        for (int b = 0; b < r; ++b) g[(k + 1) * r + b] |= t[k * r + b];
    for (int k = 1; k <= lastUp; ++k)
        for (int b = 0; b < r; ++b) g[(k - 1) * r + b] |= t[k * r + b];
    for (int k = 0; k <= lastClear; ++k)
        for (int b = 0; b < r; ++b) g[k * r + b] ^= t[k * r + b];
}

// Shadow rim: the glyph spread right and down by one pixel, less the glyph.
void Shadow(BYTE* g, int r) {
    BYTE t[32];
    const int n = kRows * r;
    std::memcpy(t, g, static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) g[i] |= static_cast<BYTE>(t[i] >> 1);
    for (int k = 0; k < kRows - 1; ++k)
        for (int b = 0; b < r; ++b) g[(k + 1) * r + b] |= t[k * r + b];
    for (int i = 0; i < n; ++i) g[i] ^= t[i];
}

// Frames of a Hangul cell: top and bottom rows replaced, the rows between
// given side bars or inverted.
void Frame(BYTE* g, BYTE byLeftEdge, BYTE byRightEdge, bool bInvertInside) {
    g[0] = g[30] = byLeftEdge;
    g[1] = g[31] = byRightEdge;
    for (int k = 1; k < kRows - 1; ++k) {
        if (bInvertInside) {
            g[2 * k] = static_cast<BYTE>(~g[2 * k]);
            g[2 * k + 1] = static_cast<BYTE>(~g[2 * k + 1]);
        } else {
            g[2 * k] |= 0x80;
            g[2 * k + 1] |= 0x01;
        }
    }
}

}  // namespace

void ApplyGlyphEffects(BYTE* g, int iBytes, WORD wEffect) {
    const int r = iBytes / kRows;
    const int n = kRows * r;
    const int lowHalf = 8 * r;
    if (wEffect & HAN_EFFECT_INVERT)
        for (int i = 0; i < n; ++i) g[i] = static_cast<BYTE>(~g[i]);
    if (wEffect & HAN_EFFECT_INVERT_LOW)
        for (int i = lowHalf; i < n; ++i) g[i] = static_cast<BYTE>(~g[i]);
    if (wEffect & HAN_EFFECT_SHADE)
        for (int i = 0; i < n; ++i) g[i] |= Checker(i / r);
    if (wEffect & HAN_EFFECT_SHADE_LOW)
        for (int i = lowHalf; i < n; ++i) g[i] |= Checker(i / r);
    if (wEffect & HAN_EFFECT_OUTLINE) Outline(g, r);
    if (wEffect & HAN_EFFECT_SHADOW) Shadow(g, r);
    if (wEffect & HAN_EFFECT_BOLD)
        for (int i = 0; i < n; ++i) g[i] |= static_cast<BYTE>(g[i] >> 1);
    if (wEffect & HAN_EFFECT_UNDERLINE)
        for (int b = 0; b < r; ++b) g[(kRows - 1) * r + b] = 0xFF;
    if (wEffect & HAN_EFFECT_HALFTONE)
        for (int i = 0; i < n; ++i) g[i] &= Checker(i / r);
    if (r != 2) return;
    if (wEffect & HAN_EFFECT_FRAME) Frame(g, 0xFF, 0xFF, false);
    if (wEffect & HAN_EFFECT_ROUND_FRAME) Frame(g, 0x7F, 0xFE, false);
    if (wEffect & HAN_EFFECT_BUTTON) Frame(g, 0x7F, 0xFE, true);
}
