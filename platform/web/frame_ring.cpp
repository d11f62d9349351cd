/*
 * Copies shown frames with their colours into a ring of slots, and turns a slot into RGBA pixels
 * on request. Put fills the next slot and returns its number; pDraw brings one lasting picture up
 * to date with a slot, converting only what changed where it can; pCopy converts a slot whole into
 * a buffer of its own and leaves that picture alone. m_drawn holds the indices and colours behind
 * m_picture, so the two must change together. Resize gives all buffers their size and has to come
 * first. A slot is overwritten once Put has gone round the ring.
 */
#include "platform/web/frame_ring.h"

#include <algorithm>
#include <cstring>

// The web build has WebAssembly's SIMD, in SSE2's form (web/CMakeLists.txt).
#if !defined(__SSE2__)
#error "frame_ring.cpp needs SSE2 (Emscripten: -msimd128 -msse2)"
#endif
#include <emmintrin.h>

namespace plat::web {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;  // RGBA bytes, opaque
constexpr std::size_t kBlock = 16;             // indices taken at a time
constexpr std::size_t kSpan = 4 * kBlock;      // indices looked at first, at a time

// A block of the new frame's indices into the picture's, if it differs
// (most of a frame is as it was): whether it did. One comparison, one store.
bool bTakeBlock(const BYTE* pNew, BYTE* pOld) {
    const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pNew));
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pOld));
    // The mask has one bit for each of the 16 bytes, set where they are equal; 0xFFFF means the
    // whole block is the same.
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(now, before)) == 0xFFFF) return false;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pOld), now);
    return true;
}

// Whether a span of the new frame's indices is the picture's (the most of
// a frame is as it was: one test for four blocks).
bool bSameSpan(const BYTE* pNew, const BYTE* pOld) {
    // XOR leaves zero where two indices agree, and OR gathers the four blocks, so a single
    // differing index among the 64 leaves a nonzero byte.
    __m128i differ = _mm_setzero_si128();
    for (std::size_t i = 0; i < kSpan; i += kBlock)
        differ = _mm_or_si128(differ, _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pNew + i)),
                                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(pOld + i))));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) == 0xFFFF;
}

}  // namespace

void FrameRing::Resize(int iWidth, int iHeight) {
    m_iWidth = iWidth;
    m_iHeight = iHeight;
    const std::size_t pixels = static_cast<std::size_t>(iWidth) * iHeight;
    for (Frame& frame : m_ring) frame = Frame{std::vector<BYTE>(pixels, 0), {}, 0, 0};
    // The size of -1 matches no frame, so the first pDraw after a resize converts everything.
    m_drawn = Frame{std::vector<BYTE>(pixels, 0), {}, -1, -1};
    m_picture.assign(pixels, kBlack);
    m_copy.assign(pixels, kBlack);
    m_next = 0;
}

int FrameRing::Put(const DirectDrawSurface& front) {
    const std::size_t slot = m_next;
    m_next = (m_next + 1) % m_ring.size();
    Frame& frame = m_ring[slot];
    // A surface larger than the ring's size is cut off at the right and the bottom; a smaller one
    // fills only the top left corner of the slot.
    frame.iWidth = std::min<int>(m_iWidth, static_cast<int>(front.dwWidth()));
    frame.iHeight = std::min<int>(m_iHeight, static_cast<int>(front.dwHeight()));
    const auto width = static_cast<std::size_t>(frame.iWidth);
    // One copy will do only when the rows lie without gaps on both sides. Otherwise each has its
    // own step: with a width of 640 and a pitch of 672, row 2 is read at 1344 and written at 1280.
    if (front.lPitch() == m_iWidth && frame.iWidth == m_iWidth) {
        std::memcpy(frame.indices.data(), front.pPixels(), width * frame.iHeight);
    } else {
        for (int y = 0; y < frame.iHeight; ++y)
            std::memcpy(frame.indices.data() + static_cast<std::size_t>(y) * m_iWidth,
                        front.pPixels() + static_cast<std::size_t>(y) * front.lPitch(), width);
    }
    // The colours are kept with the frame, so a palette change after this leaves the slot as it
    // was shown.
    const std::uint32_t* pColours = m_converter.pColours(front.pPalette());
    std::copy(pColours, pColours + frame.colours.size(), frame.colours.begin());
    return static_cast<int>(slot);
}

void FrameRing::ConvertWhole(const Frame& frame, std::vector<std::uint32_t>& rgba) const {
    for (int y = 0; y < frame.iHeight; ++y) {
        std::uint32_t* pRow = rgba.data() + static_cast<std::size_t>(y) * m_iWidth;
        common::ConvertRow(frame.indices.data() + static_cast<std::size_t>(y) * m_iWidth, frame.iWidth,
                           frame.colours.data(), pRow);
        // Black covers what the frame does not reach, so no pixels of an earlier, larger frame
        // remain there.
        std::fill(pRow + frame.iWidth, pRow + m_iWidth, kBlack);
    }
    std::fill(rgba.begin() + static_cast<std::ptrdiff_t>(frame.iHeight) * m_iWidth, rgba.end(), kBlack);
}

const std::uint8_t* FrameRing::pDraw(int iSlot) {
    if (iSlot < 0 || static_cast<std::size_t>(iSlot) >= m_ring.size()) return nullptr;
    const Frame& frame = m_ring[static_cast<std::size_t>(iSlot)];
    // Equal indices mean equal pixels only under the same colours, so a palette change alone calls
    // for a whole conversion. The blockwise way also needs both frames to fill the full size.
    const bool bWhole = frame.iWidth != m_iWidth || frame.iHeight != m_iHeight || m_drawn.iWidth != m_iWidth ||
                        m_drawn.iHeight != m_iHeight || frame.colours != m_drawn.colours;
    if (bWhole) {
        ConvertWhole(frame, m_picture);
        m_drawn = frame;
        m_changed = Rows{0, m_iHeight};
    } else {
        // Only the blocks of indices that differ from the picture's.
        const std::uint32_t* pColours = frame.colours.data();
        const BYTE* pNew = frame.indices.data();
        BYTE* pOld = m_drawn.indices.data();
        std::uint32_t* pRgba = m_picture.data();
        const std::size_t n = frame.indices.size();
        // Starting from n and 0, an end still at 0 says that nothing changed. Blocks are visited
        // in rising order, so the end can simply be overwritten.
        std::size_t first = n, end = 0;  // the indices changed, [first, end)
        std::size_t i = 0;
        for (; i + kSpan <= n; i += kSpan) {
            if (bSameSpan(pNew + i, pOld + i)) continue;
            for (std::size_t b = i; b < i + kSpan; b += kBlock) {
                if (!bTakeBlock(pNew + b, pOld + b)) continue;
                // bTakeBlock has already updated the old indices; the pixels have to follow here,
                // or the next comparison would take a stale block for current.
                for (std::size_t k = b; k < b + kBlock; ++k) pRgba[k] = pColours[pNew[k]];
                first = std::min(first, b);
                end = b + kBlock;
            }
        }
        // The last indices, fewer than 64, one by one: the vector loads must not run past the end.
        for (; i < n; ++i) {
            if (pOld[i] == pNew[i]) continue;
            pOld[i] = pNew[i];
            pRgba[i] = pColours[pNew[i]];
            first = std::min(first, i);
            end = i + 1;
        }
        // At least 1, so that a width of zero does not divide by zero.
        const auto width = static_cast<std::size_t>(std::max(m_iWidth, 1));
        // With a width of 640, changes in [1296, 2000) begin in row 2 and end in row 3, since 1999
        // / 640 is 3: first row 2, count 2.
        m_changed = end == 0 ? Rows{} : Rows{static_cast<int>(first / width),
                                            static_cast<int>((end - 1) / width - first / width + 1)};
    }
    return reinterpret_cast<const std::uint8_t*>(m_picture.data());
}

const std::uint8_t* FrameRing::pCopy(int iSlot) {
    if (iSlot < 0 || static_cast<std::size_t>(iSlot) >= m_ring.size()) return nullptr;
    // m_drawn and m_changed stay as they are, so a copy taken between two draws does not upset the
    // next comparison.
    ConvertWhole(m_ring[static_cast<std::size_t>(iSlot)], m_copy);
    return reinterpret_cast<const std::uint8_t*>(m_copy.data());
}

}  // namespace plat::web
