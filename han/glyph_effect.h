// The glyph effects of CVelHan, applied in place to one 1-bit glyph.
#pragma once

#include "platform/types.h"

// iBytes is 32 for a 16 x 16 Hangul glyph (two bytes a row) or 16 for an
// 8 x 16 English glyph (one byte a row). The frame effects (bits 9 to 11)
// only exist for Hangul glyphs and are ignored on English ones.
void ApplyGlyphEffects(BYTE* pGlyph, int iBytes, WORD wEffect);
