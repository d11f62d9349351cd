// Printing EUC-KR text onto surfaces: the loop with its wrap and stop rules,
// and the glyph cells with their per-row colour ramp.
#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "base/globals.h"
#include "draw/vel_draw.h"
#include "han/vel_han.h"

namespace {

constexpr WORD kHanCell = 16;
constexpr WORD kEngCell = 8;
constexpr WORD kLine = 16;
constexpr int kGlyphRows = 16;

// The 2350 syllables of the KS font; other two-byte codes have no glyph.
bool bKSSyllable(BYTE byLead, BYTE byTrail) {
    return byLead >= 0xB0 && byLead <= 0xC8 && byTrail >= 0xA1 && byTrail <= 0xFE;
}

// A glyph cell of kRowBytes bytes a row (8 pixels each, the left-most in the
// top bit) in byColor, which the ramp steps on every row, drawn or clipped.
// A row is laid down whole: the surface's pixels left of the clip copied out,
// the ink put in without a branch per pixel, and copied back.
template <int kRowBytes>
void PutCell(BYTE* pMemory, WORD wX, WORD wY, LONG lPitch, const BYTE* pGlyph, DWORD dwClipWidth, DWORD dwClipHeight,
             const BYTE* pRamp, BYTE& byColor) {
    constexpr int kColumns = 8 * kRowBytes;
    const DWORD dwLeft = wX;
    const DWORD dwColumns = dwLeft < dwClipWidth ? std::min<DWORD>(kColumns, dwClipWidth - dwLeft) : 0;
    BYTE ramp[kGlyphRows];
    std::memcpy(ramp, pRamp, sizeof ramp);
    BYTE glyph[kGlyphRows * kRowBytes];
    std::memcpy(glyph, pGlyph, sizeof glyph);
    for (int k = 0; k < kGlyphRows; ++k) {
        byColor = static_cast<BYTE>(byColor + ramp[k]);
        unsigned bits = 0;
        for (int b = 0; b < kRowBytes; ++b) bits = bits << 8 | glyph[k * kRowBytes + b];
        const DWORD dwY = static_cast<DWORD>(wY) + static_cast<DWORD>(k);
        if (bits == 0 || dwColumns == 0 || dwY >= dwClipHeight) continue;
        BYTE* pRow = pMemory + static_cast<std::ptrdiff_t>(dwY) * lPitch + dwLeft;
        BYTE row[kColumns] = {};
        std::memcpy(row, pRow, dwColumns);
        for (int c = 0; c < kColumns; ++c) {
            const BYTE byInk = static_cast<BYTE>(0u - ((bits >> (kColumns - 1 - c)) & 1u));
            row[c] = static_cast<BYTE>((row[c] & ~byInk) | (byColor & byInk));
        }
        std::memcpy(pRow, row, dwColumns);
    }
}

}  // namespace

void CVelHan::PutString(LPDIRECTDRAWSURFACE pDDS, WORD wX, WORD wY, const char* pString) {
    if (!pVelDraw->Lock(pDDS)) return;
    const plat::DDSURFACEDESC ddsd = pVelDraw->GetDDSD();
    PutText(static_cast<BYTE*>(ddsd.lpSurface), wX, wY, ddsd.lPitch, pString, ddsd.dwWidth, ddsd.dwHeight);
    pVelDraw->Unlock(pDDS);
}

void CVelHan::Printf(LPDIRECTDRAWSURFACE pDDS, WORD wX, WORD wY, const char* pFormat, ...) {
    char buffer[1280];
    va_list args;
    va_start(args, pFormat);
    std::vsnprintf(buffer, sizeof buffer, pFormat, args);  // longer output is cut
    va_end(args);
    PutString(pDDS, wX, wY, buffer);
}

void CVelHan::PutText(BYTE* pMemory, WORD wX, WORD wY, LONG lPitch, const char* pString, DWORD dwClipWidth,
                      DWORD dwClipHeight) {
    const BYTE bySaved = m_byColor;
    const DWORD dwWidth = pVelDraw->dwGetWidth();
    const DWORD dwHeight = pVelDraw->dwGetHeight();
    const auto* p = reinterpret_cast<const BYTE*>(pString);
    while (*p != 0) {
        if (wX >= dwWidth) {
            wX = 0;
            wY = static_cast<WORD>(wY + kLine);
        }
        if (wY >= dwHeight) break;
        if (*p >= 0x80) {
            const BYTE byLead = p[0];
            const BYTE byTrail = p[1];
            if (byTrail == 0) break;  // a lead byte without its pair ends the text
            const BYTE* pGlyph = nullptr;
            if (!m_bKS) pGlyph = pComposeHan(static_cast<WORD>(byLead * 256 + byTrail));
            else if (bKSSyllable(byLead, byTrail) && m_pHanFont != nullptr)
                pGlyph = m_pHanFont + wKSIndex(byLead, byTrail) * 32;
            // A code outside the syllables draws nothing but takes its cell.
            if (pGlyph != nullptr) PutHanGlyph(pMemory, wX, wY, lPitch, pGlyph, dwClipWidth, dwClipHeight);
            p += 2;
            wX = static_cast<WORD>(wX + kHanCell);
        } else {
            PutEngGlyph(pMemory, wX, wY, lPitch, pGetEng(*p), dwClipWidth, dwClipHeight);
            p += 1;
            wX = static_cast<WORD>(wX + kEngCell);
        }
        if (m_bResetColor) m_byColor = bySaved;
    }
    m_byColor = bySaved;
}

void CVelHan::PutHanGlyph(BYTE* pMemory, WORD wX, WORD wY, LONG lPitch, const BYTE* pGlyph, DWORD dwClipWidth,
                          DWORD dwClipHeight) {
    PutGlyph(pMemory, wX, wY, lPitch, pGlyph, 2, dwClipWidth, dwClipHeight);
}

void CVelHan::PutEngGlyph(BYTE* pMemory, WORD wX, WORD wY, LONG lPitch, const BYTE* pGlyph, DWORD dwClipWidth,
                          DWORD dwClipHeight) {
    PutGlyph(pMemory, wX, wY, lPitch, pGlyph, 1, dwClipWidth, dwClipHeight);
}

void CVelHan::PutGlyph(BYTE* pMemory, WORD wX, WORD wY, LONG lPitch, const BYTE* pGlyph, int iRowBytes,
                       DWORD dwClipWidth, DWORD dwClipHeight) {
    if (iRowBytes == 2) PutCell<2>(pMemory, wX, wY, lPitch, pGlyph, dwClipWidth, dwClipHeight, m_pGradient, m_byColor);
    else PutCell<1>(pMemory, wX, wY, lPitch, pGlyph, dwClipWidth, dwClipHeight, m_pGradient, m_byColor);
}
