#include "platform/keyed_copy.h"

#include <cstdint>
#include <cstring>

#if defined(TYVOK_KEYED_SSE2)
#include <emmintrin.h>
#endif

namespace plat::keyed {

void CopyBytes(BYTE* pDst, const BYTE* pSrc, std::size_t n, BYTE lo, BYTE hi) {
    for (std::size_t i = 0; i < n; ++i)
        if (pSrc[i] < lo || pSrc[i] > hi) pDst[i] = pSrc[i];
}

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHigh = 0x8080808080808080ull;
constexpr std::uint64_t kLow = 0x7F7F7F7F7F7F7F7Full;

// Per byte, the high bit set where a >= b (unsigned). The low seven bits are
// compared by a subtraction that cannot borrow across bytes; the high bits
// then decide where they differ.
std::uint64_t AtLeast(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t lowGe = (a | kHigh) - (b & kLow);
    return ((a & ~b) | (~(a ^ b) & lowGe)) & kHigh;
}

}  // namespace

void CopyWords(BYTE* pDst, const BYTE* pSrc, std::size_t n, BYTE lo, BYTE hi) {
    const std::uint64_t los = kOnes * lo;
    const std::uint64_t his = kOnes * hi;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t s;
        std::memcpy(&s, pSrc + i, 8);
        // 0xFF in each byte that the key keeps out.
        const std::uint64_t keyed = ((AtLeast(s, los) & AtLeast(his, s)) >> 7) * 0xFF;
        if (keyed == ~std::uint64_t{0}) continue;
        if (keyed != 0) {
            std::uint64_t d;
            std::memcpy(&d, pDst + i, 8);
            s = (d & keyed) | (s & ~keyed);
        }
        std::memcpy(pDst + i, &s, 8);
    }
    CopyBytes(pDst + i, pSrc + i, n - i, lo, hi);
}

#if defined(TYVOK_KEYED_SSE2)

namespace {

// One block of sixteen: a byte is keyed where (s - lo) mod 256 <= hi - lo.
inline void Block(BYTE* pDst, const BYTE* pSrc, __m128i vLo, __m128i vSpan) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc));
    const __m128i off = _mm_sub_epi8(s, vLo);
    const __m128i keyed = _mm_cmpeq_epi8(_mm_min_epu8(off, vSpan), off);
    const int mask = _mm_movemask_epi8(keyed);
    if (mask == 0xFFFF) return;
    __m128i out = s;
    if (mask != 0) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pDst));
        out = _mm_or_si128(_mm_and_si128(keyed, d), _mm_andnot_si128(keyed, s));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst), out);
}

}  // namespace

void CopySse2(BYTE* pDst, const BYTE* pSrc, std::size_t n, BYTE lo, BYTE hi) {
    if (hi < lo) {
        if (n != 0) std::memcpy(pDst, pSrc, n);  // an empty key range keeps nothing out
        return;
    }
    if (n < 16) {
        CopyWords(pDst, pSrc, n, lo, hi);
        return;
    }
    const __m128i vLo = _mm_set1_epi8(static_cast<char>(lo));
    const __m128i vSpan = _mm_set1_epi8(static_cast<char>(hi - lo));
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) Block(pDst + i, pSrc + i, vLo, vSpan);
    // The ragged end as one more block that overlaps the last: bytes copied
    // twice come out the same, since the source is not the destination.
    if (i < n) Block(pDst + n - 16, pSrc + n - 16, vLo, vSpan);
}

#endif

}  // namespace plat::keyed
