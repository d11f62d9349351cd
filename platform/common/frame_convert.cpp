/*
 * Turns rows of 8-bit indices into 32-bit colours by table lookup, at their own size or enlarged.
 * FrameConverter owns the table: Convert gets it from pColours, which remakes it only for another
 * palette serial, and passes it to ConvertRow for each line. The enlarging functions keep no state
 * and take the table from their caller; ConvertRowSquaresChanged hands the runs that differ to
 * ConvertRowSquares, which builds on the plainer row functions. Source and destination sizes are
 * not checked anywhere here, so the caller must keep them in bounds.
 */
#include "platform/common/frame_convert.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat::common {
namespace {

// Laying the bytes out in memory and copying them into the word gives R, G, B, A on any machine;
// shifts would tie the result to its byte order. On a little-endian one, red 1, green 2, blue 3
// becomes 0xFF030201.
std::uint32_t RgbaBytes(const PALETTEENTRY& c) {
    const BYTE bytes[4] = {c.peRed, c.peGreen, c.peBlue, 0xFF};
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

}  // namespace

const std::uint32_t* FrameConverter::pColours(const DirectDrawPalette* pPalette) {
    const std::uint64_t serial = pPalette != nullptr ? pPalette->uSerial() : 0;
    // The serial alone is not enough: a new converter holds serial 0, the same as no palette, and
    // its table is still all zeros. m_bValid forces the first build.
    if (m_bValid && serial == m_uSerial) return m_colours;
    for (int i = 0; i < 256; ++i) {
        const PALETTEENTRY c = pPalette != nullptr ? pPalette->Entries()[i]
                                                   : PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(i),
                                                                  static_cast<BYTE>(i), 0};
        // For red 0x12, green 0x34, blue 0x56 the word order gives 0xFF123456. Alpha is set to
        // 0xFF in both orders, as the palette entry's fourth byte is not used.
        m_colours[i] = m_Order == ColourOrder::kRgbaBytes
                           ? RgbaBytes(c)
                           : 0xFF000000u | (std::uint32_t{c.peRed} << 16) | (std::uint32_t{c.peGreen} << 8) | c.peBlue;
    }
    m_bValid = true;
    m_uSerial = serial;
    ++m_iTablesMade;
    return m_colours;
}

void ConvertRow(const BYTE* pSrc, int n, const std::uint32_t* pColours, std::uint32_t* pDst) {
    int i = 0;
    // Four at a time: the loads of the table do not wait on each other.
    for (; i + 4 <= n; i += 4) {
        const std::uint32_t a = pColours[pSrc[i]], b = pColours[pSrc[i + 1]];
        const std::uint32_t c = pColours[pSrc[i + 2]], d = pColours[pSrc[i + 3]];
        pDst[i] = a;
        pDst[i + 1] = b;
        pDst[i + 2] = c;
        pDst[i + 3] = d;
    }
    // The one to three indices left over: with n = 10 the loop above ends at i = 8, and 8 and 9
    // are done here.
    for (; i < n; ++i) pDst[i] = pColours[pSrc[i]];
}

void ConvertRowScaled(const BYTE* pSrc, int n, const std::uint32_t* pColours, int iFactor, std::uint32_t* pDst) {
    if (iFactor == 2) {  // the common window: a pair of words a pixel
        int i = 0;
#if defined(__SSE2__)
        // Four colours at a time, each doubled in the register: two stores of 16 bytes.
        for (; i + 4 <= n; i += 4) {
            // _mm_set_epi32 takes the highest lane first, so the indices are listed backwards to
            // put pixel i lowest. For colours A B C D, unpacklo gives A A B B and unpackhi C C D
            // D, which the two stores write in reading order. The unaligned stores ask nothing of
            // pDst's alignment.
            const __m128i v = _mm_set_epi32(static_cast<int>(pColours[pSrc[i + 3]]), static_cast<int>(pColours[pSrc[i + 2]]),
                                            static_cast<int>(pColours[pSrc[i + 1]]), static_cast<int>(pColours[pSrc[i]]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst + 2 * i), _mm_unpacklo_epi32(v, v));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst + 2 * i + 4), _mm_unpackhi_epi32(v, v));
        }
#endif
        // Finishes what the four-wide loop left, or does the whole row where SSE2 is not built in.
        for (; i < n; ++i) {
            const std::uint32_t c = pColours[pSrc[i]];
            pDst[2 * i] = c;
            pDst[2 * i + 1] = c;
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        const std::uint32_t c = pColours[pSrc[i]];
        for (int k = 0; k < iFactor; ++k) *pDst++ = c;
    }
}

void ConvertRowSquares(const BYTE* pSrc, int n, const std::uint32_t* pColours, int iFactor, BYTE* pDst,
                       std::size_t dstPitch) {
    if (iFactor == 1) {
        ConvertRow(pSrc, n, pColours, reinterpret_cast<std::uint32_t*>(pDst));
        return;
    }
#if defined(__SSE2__)
    if (iFactor == 2) {
        int i = 0;
        // Both rows stored from the register: the second is no copy of the first.
        auto* pTop = reinterpret_cast<std::uint32_t*>(pDst);
        // dstPitch counts bytes, so it is added before the cast to 32-bit words.
        auto* pBottom = reinterpret_cast<std::uint32_t*>(pDst + dstPitch);
        for (; i + 4 <= n; i += 4) {
            const __m128i v = _mm_set_epi32(static_cast<int>(pColours[pSrc[i + 3]]), static_cast<int>(pColours[pSrc[i + 2]]),
                                            static_cast<int>(pColours[pSrc[i + 1]]), static_cast<int>(pColours[pSrc[i]]));
            const __m128i lo = _mm_unpacklo_epi32(v, v), hi = _mm_unpackhi_epi32(v, v);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pTop + 2 * i), lo);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pTop + 2 * i + 4), hi);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pBottom + 2 * i), lo);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pBottom + 2 * i + 4), hi);
        }
        for (; i < n; ++i) {
            const std::uint32_t c = pColours[pSrc[i]];
            pTop[2 * i] = pTop[2 * i + 1] = pBottom[2 * i] = pBottom[2 * i + 1] = c;
        }
        return;
    }
#endif
    // Only the top row goes through the table; the rows below are copies of it, hence k starts at
    // 1. With n = 320 and iFactor = 3, rowBytes is 3840 and two copies follow. dstPitch must be at
    // least rowBytes, since memcpy may not overlap.
    ConvertRowScaled(pSrc, n, pColours, iFactor, reinterpret_cast<std::uint32_t*>(pDst));
    const std::size_t rowBytes = static_cast<std::size_t>(n) * static_cast<std::size_t>(iFactor) * 4;
    for (int k = 1; k < iFactor; ++k) std::memcpy(pDst + static_cast<std::size_t>(k) * dstPitch, pDst, rowBytes);
}

// Indices are compared, not colours, so a row with equal indices is skipped even if the table has
// changed. After such a change the caller has to pass a null pBefore to have the row written
// again.
void ConvertRowSquaresChanged(const BYTE* pSrc, const BYTE* pBefore, int n, const std::uint32_t* pColours, int iFactor,
                              BYTE* pDst, std::size_t dstPitch) {
    if (pBefore == nullptr) {
        ConvertRowSquares(pSrc, n, pColours, iFactor, pDst, dstPitch);
        return;
    }
    constexpr int kRun = 16;
    const std::size_t runBytes = static_cast<std::size_t>(kRun) * static_cast<std::size_t>(iFactor) * 4;
    int i = 0;
    // pDst moves on for skipped runs too, so it stays in step with i and points at the tail's
    // first square when the loop ends. For n = 40 and iFactor = 2, runs start at 0 and 16, each
    // 128 bytes wide, and the last 8 indices are left for the test below.
    for (; i + kRun <= n; i += kRun, pDst += runBytes)
        if (std::memcmp(pSrc + i, pBefore + i, kRun) != 0) ConvertRowSquares(pSrc + i, kRun, pColours, iFactor, pDst, dstPitch);
    if (i < n && std::memcmp(pSrc + i, pBefore + i, static_cast<std::size_t>(n - i)) != 0)
        ConvertRowSquares(pSrc + i, n - i, pColours, iFactor, pDst, dstPitch);
}

// lPitch is in bytes but iDstPitch is in colours, unlike the byte pitch of ConvertRowSquares.
void FrameConverter::Convert(const BYTE* pPixels, LONG lPitch, const DirectDrawPalette* pPalette, int iWidth,
                             int iHeight, std::uint32_t* pDst, int iDstPitch) {
    const std::uint32_t* colours = pColours(pPalette);
    for (int y = 0; y < iHeight; ++y)
        ConvertRow(pPixels + static_cast<std::size_t>(y) * lPitch, iWidth, colours,
                   pDst + static_cast<std::size_t>(y) * iDstPitch);
}

void FrameConverter::ConvertAgain(const BYTE* pPixels, LONG lPitch, int iWidth, int iHeight, std::uint32_t* pDst,
                                  int iDstPitch) {
    // Reads the table without asking for a serial, as there is no palette to ask. Before any table
    // exists, pColours(nullptr) makes the grey ramp, which then counts as the cached one.
    const std::uint32_t* colours = m_bValid ? m_colours : pColours(nullptr);
    for (int y = 0; y < iHeight; ++y)
        ConvertRow(pPixels + static_cast<std::size_t>(y) * lPitch, iWidth, colours,
                   pDst + static_cast<std::size_t>(y) * iDstPitch);
}

void FrameConverter::Convert(const DirectDrawSurface& frame, int iWidth, int iHeight, std::uint32_t* pDst,
                             int iDstPitch) {
    Convert(frame.pPixels(), frame.lPitch(), frame.pPalette(), iWidth, iHeight, pDst, iDstPitch);
}

}  // namespace plat::common
