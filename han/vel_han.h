// CVelHan: the bitmap text renderer. Two fonts (16 x 16 Hangul, 8 x 16
// English), glyph lookup and composition with glyph effects, and printing of
// EUC-KR strings onto 8-bit surfaces in one colour that may step per glyph row.
#pragma once

#include "platform/display.h"
#include "platform/types.h"

// Glyph effect flags, applied in this order (bit 0 first).
inline constexpr WORD HAN_EFFECT_INVERT = 0x0001;
inline constexpr WORD HAN_EFFECT_INVERT_LOW = 0x0002;
inline constexpr WORD HAN_EFFECT_SHADE = 0x0004;
inline constexpr WORD HAN_EFFECT_SHADE_LOW = 0x0008;
inline constexpr WORD HAN_EFFECT_OUTLINE = 0x0010;
inline constexpr WORD HAN_EFFECT_SHADOW = 0x0020;
inline constexpr WORD HAN_EFFECT_BOLD = 0x0040;
inline constexpr WORD HAN_EFFECT_UNDERLINE = 0x0080;
inline constexpr WORD HAN_EFFECT_HALFTONE = 0x0100;
inline constexpr WORD HAN_EFFECT_FRAME = 0x0200;
inline constexpr WORD HAN_EFFECT_ROUND_FRAME = 0x0400;
inline constexpr WORD HAN_EFFECT_BUTTON = 0x0800;

// Colour ramps of SetGradient.
inline constexpr WORD HAN_GRADIENT_FLAT = 0;
inline constexpr WORD HAN_GRADIENT_UP = 1;
inline constexpr WORD HAN_GRADIENT_DOWN = 2;

// Font sizes in bytes.
inline constexpr DWORD HAN_JAMO_FONT_SIZE = 11520;
inline constexpr DWORD HAN_KS_FONT_SIZE = 75200;
inline constexpr DWORD HAN_ENG_FONT_SIZE = 4096;

class CVelHan {
public:
    CVelHan(const char* pHanFont, const char* pEngFont, BOOL bKS);
    ~CVelHan();
    CVelHan(const CVelHan&) = delete;
    CVelHan& operator=(const CVelHan&) = delete;

    // cKind: 0 jamo Hangul font, 1 KS Hangul font, 2 English font.
    void LoadFont(const char* pFontName, signed char cKind);

    void SetEffect(WORD wEffect) { m_wEffect = wEffect; }
    // Jamo mode: the syllable of a johab code, composed, with the effects.
    BYTE* pComposeHan(WORD wCode);
    // English glyph 0 to 255 with effects 0 to 8.
    BYTE* pGetEng(BYTE byCode);
    // Glyph number of a KS syllable (lead 0xB0-0xC8, trail 0xA1-0xFE).
    WORD wKSIndex(BYTE byLead, BYTE byTrail) const { return static_cast<WORD>(byLead * 94 + byTrail - 16705); }

    void SetColor(BYTE byColor) { m_byColor = byColor; }
    void SetGradient(WORD wType, BOOL bReset);
    void PutString(LPDIRECTDRAWSURFACE pDDS, WORD wX, WORD wY, const char* pString);
    void Printf(LPDIRECTDRAWSURFACE pDDS, WORD wX, WORD wY, const char* pFormat, ...)
        __attribute__((format(printf, 5, 6)));

    // The printing loop and the glyph cells on locked memory. The clip size is
    // the size of the surface behind the memory: no pixel at or beyond it is
    // written, so a cell that starts near an edge is cut off there.
    void PutText(BYTE* pMemory, WORD wX, WORD wY, LONG lPitch, const char* pString, DWORD dwClipWidth,
                 DWORD dwClipHeight);
    void PutHanGlyph(BYTE* pMemory, WORD wX, WORD wY, LONG lPitch, const BYTE* pGlyph, DWORD dwClipWidth,
                     DWORD dwClipHeight);
    void PutEngGlyph(BYTE* pMemory, WORD wX, WORD wY, LONG lPitch, const BYTE* pGlyph, DWORD dwClipWidth,
                     DWORD dwClipHeight);

    BYTE byGetColor() const { return m_byColor; }

private:
    void PutGlyph(BYTE* pMemory, WORD wX, WORD wY, LONG lPitch, const BYTE* pGlyph, int iRowBytes,
                  DWORD dwClipWidth, DWORD dwClipHeight);

    BYTE* m_pHanFont = nullptr;
    BYTE* m_pEngFont = nullptr;
    BOOL m_bKS = TRUE;
    BYTE m_byColor = 15;
    WORD m_wEffect = 0;
    const BYTE* m_pGradient = nullptr;
    BOOL m_bResetColor = TRUE;

    DWORD m_dwHanFontSize = 0;  // bytes allocated for m_pHanFont
    BYTE m_byHanGlyph[32] = {};
    BYTE m_byEngGlyph[16] = {};
};
