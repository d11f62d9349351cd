#include <cstdio>

#include "base/error.h"
#include "draw/vel_draw.h"
#include "util/file.h"

namespace {
constexpr std::size_t kPaletteBytes = 768;
}

BOOL CVelDraw::bReadPalette(const char* pFileName, BYTE* pBuffer) {
    util::File file(pFileName, "rb");
    if (!file) {
        ErrorMsg(pFileName, "Can't Open Palette !!", FALSE);
        return FALSE;
    }
    // Original: a short file is not an error, and the entries it lacks stay
    // black; a file that cannot be read is.
    for (std::size_t i = 0; i < kPaletteBytes; ++i) pBuffer[i] = 0;
    const std::size_t n = file.Read(pBuffer, kPaletteBytes);
    if (n < kPaletteBytes && std::ferror(file.get())) {
        ErrorMsg(pFileName, "Can't Read Palette !!", FALSE);
        return FALSE;
    }
    // Port: the short file is named on stderr, so that its black colours are explained.
    if (n < kPaletteBytes)
        std::fprintf(stderr, "tyvok: %s holds %zu of the palette's %zu bytes; the colours it lacks are black\n",
                     pFileName, n, kPaletteBytes);
    return TRUE;
}

BOOL CVelDraw::bLoadPalette(const char* pFileName) {
    BYTE buffer[kPaletteBytes];
    if (!bReadPalette(pFileName, buffer)) return FALSE;
    for (int i = 0; i < 256; ++i)
        m_PalEntry[i] = plat::PALETTEENTRY{buffer[3 * i], buffer[3 * i + 1], buffer[3 * i + 2], 0};
    return TRUE;
}

HRESULT CVelDraw::hSetPalette() {
    if (m_pDDPal != nullptr) {
        m_pDDPal->Release();
        m_pDDPal = nullptr;
    }
    if (m_pDD == nullptr ||
        m_pDD->CreatePalette(plat::DDPCAPS_8BIT | plat::DDPCAPS_ALLOW256, m_PalEntry, &m_pDDPal, nullptr) !=
            plat::DD_OK) {
        // Original: this caption differs from every other ("Error !! - Galvane").
        ErrorMsg("Can't Create Palette !!", "Error - Galvane !!", FALSE);
        return 1;
    }
    if (m_pDDSP == nullptr) return plat::DDERR_INVALIDPARAMS;
    return m_pDDSP->SetPalette(m_pDDPal);
}
