// The shown frame's 8-bit palette indices turned into 32-bit colours, opaque,
// as a window or a page shows them: 0xAARRGGBB words (SDL textures), or the
// bytes R, G, B, A in memory order (a canvas's image data). The colour table
// is made again only when the palette has changed since the last frame.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/display.h"

namespace plat::common {

enum class ColourOrder {
    kArgbWords,  // 0xAARRGGBB
    kRgbaBytes,  // R, G, B, A in memory, whatever the machine's byte order
};

class FrameConverter {
public:
    explicit FrameConverter(ColourOrder order = ColourOrder::kArgbWords) : m_Order(order) {}

    // The table for this palette (a grey ramp without one).
    const std::uint32_t* pColours(const DirectDrawPalette* pPalette);

    // Writes width x height colours, dstPitch colours apart, from the surface's
    // top-left corner; width and height must lie within the surface.
    void Convert(const DirectDrawSurface& frame, int iWidth, int iHeight, std::uint32_t* pDst, int iDstPitch);
    // The same for rows lPitch bytes apart, through the given palette.
    void Convert(const BYTE* pPixels, LONG lPitch, const DirectDrawPalette* pPalette, int iWidth, int iHeight,
                 std::uint32_t* pDst, int iDstPitch);

    // The same through the table as last made (a grey ramp before any),
    // for a frame shown before: its palette may be gone since.
    void ConvertAgain(const BYTE* pPixels, LONG lPitch, int iWidth, int iHeight, std::uint32_t* pDst,
                      int iDstPitch);

    // How many times the table was made (for the tests).
    int iTablesMade() const { return m_iTablesMade; }

private:
    ColourOrder m_Order;
    std::uint32_t m_colours[256] = {};
    bool m_bValid = false;
    std::uint64_t m_uSerial = 0;  // 0: the grey ramp
    int m_iTablesMade = 0;
};

// One row through a table: dst[i] = colours[src[i]].
void ConvertRow(const BYTE* pSrc, int n, const std::uint32_t* pColours, std::uint32_t* pDst);
// The same, each colour written iFactor times side by side (n x iFactor colours).
void ConvertRowScaled(const BYTE* pSrc, int n, const std::uint32_t* pColours, int iFactor, std::uint32_t* pDst);
// The enlarged row iFactor times, lDstPitch bytes apart from pDst down: a
// square of iFactor x iFactor colours for each index.
void ConvertRowSquares(const BYTE* pSrc, int n, const std::uint32_t* pColours, int iFactor, BYTE* pDst,
                       std::size_t dstPitch);
// The same where the row differs from pBefore, the row whose squares the
// destination holds already (through the same table), sixteen indices at a
// time: an unchanged run is not written again. pBefore null: the whole row.
void ConvertRowSquaresChanged(const BYTE* pSrc, const BYTE* pBefore, int n, const std::uint32_t* pColours, int iFactor,
                              BYTE* pDst, std::size_t dstPitch);

}  // namespace plat::common
