#include "han/vel_han.h"

#include <cstdio>
#include <new>

#include "base/error.h"
#include "util/file.h"

namespace {

// Per-row colour steps, added modulo 256 (255 steps one colour down).
constexpr BYTE kFlatRamp[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr BYTE kUpRamp[16] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr BYTE kDownRamp[16] = {0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};

}  // namespace

CVelHan::CVelHan(const char* pHanFont, const char* pEngFont, BOOL bKS) {
    m_dwHanFontSize = bKS ? HAN_KS_FONT_SIZE : HAN_JAMO_FONT_SIZE;
    // Zeroed, so that glyphs a short font file lacks are blank.
    m_pHanFont = new (std::nothrow) BYTE[m_dwHanFontSize]();
    m_pEngFont = new (std::nothrow) BYTE[HAN_ENG_FONT_SIZE]();
    if (m_pHanFont == nullptr || m_pEngFont == nullptr) {
        ErrorMsg("Memory Alloction Error !!\n: void CVelHan::CVelHan(char *han_font, char *eng_font)", kErrorCaption,
                 TRUE);
    } else {
        LoadFont(pHanFont, bKS ? 1 : 0);
        LoadFont(pEngFont, 2);
    }
    m_bKS = bKS;
    m_byColor = 15;
    m_wEffect = 0;
    m_pGradient = kFlatRamp;
    m_bResetColor = TRUE;
}

CVelHan::~CVelHan() {
    if (m_pHanFont != nullptr) {
        delete[] m_pHanFont;
        m_pHanFont = nullptr;
    }
    if (m_pEngFont != nullptr) {
        delete[] m_pEngFont;
        m_pEngFont = nullptr;
    }
}

void CVelHan::LoadFont(const char* pFontName, signed char cKind) {
    util::File file(pFontName, "rb");
    if (!file) {
        ErrorMsg("File Open Error !!\n: void CVelHan::LoadFont(char *han_font, char cKind)", kErrorCaption, TRUE);
        return;
    }
    BYTE* pBuffer = nullptr;
    DWORD dwSize = 0;
    switch (cKind) {
    case 0:
        pBuffer = m_pHanFont;
        dwSize = HAN_JAMO_FONT_SIZE;
        break;
    case 1:
        pBuffer = m_pHanFont;
        dwSize = HAN_KS_FONT_SIZE;
        break;
    case 2:
        pBuffer = m_pEngFont;
        dwSize = HAN_ENG_FONT_SIZE;
        break;
    default:
        file.Close();
        ErrorMsg("Invalid Parameter !!", kErrorCaption, TRUE);
        return;
    }
    // A kind that does not match the buffer chosen at construction never
    // reads past that buffer.
    if (pBuffer == m_pHanFont && dwSize > m_dwHanFontSize) dwSize = m_dwHanFontSize;
    // Original: a short file (or one that cannot be read to its end) is not
    // reported; what it lacks stays blank.
    const std::size_t n = pBuffer != nullptr ? file.Read(pBuffer, dwSize) : dwSize;
    // Port: it is named on stderr, so that the blank glyphs are explained.
    if (n < dwSize)
        std::fprintf(stderr, "tyvok: %s holds %zu of the font's %lu bytes; the glyphs it lacks are blank\n",
                     pFontName, n, static_cast<unsigned long>(dwSize));
}

void CVelHan::SetGradient(WORD wType, BOOL bReset) {
    m_bResetColor = bReset;
    switch (wType) {
    case HAN_GRADIENT_UP:
        m_pGradient = kUpRamp;
        break;
    case HAN_GRADIENT_DOWN:
        m_pGradient = kDownRamp;
        break;
    default:
        m_pGradient = kFlatRamp;
        break;
    }
}
