// The colour-keyed row copy behind BltFast: every source byte outside the key
// range [lo, hi] is written, every byte inside it leaves the destination as
// it was. Three ways of doing it give the same bytes: one byte at a time (the
// reference), eight bytes at a time in a 64-bit word (any machine), sixteen
// at a time with SSE2 (every x86-64). CopyKeyed is the fastest this build has.
// Source and destination must not overlap.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace plat::keyed {

void CopyBytes(BYTE* pDst, const BYTE* pSrc, std::size_t n, BYTE lo, BYTE hi);
void CopyWords(BYTE* pDst, const BYTE* pSrc, std::size_t n, BYTE lo, BYTE hi);
#if defined(__SSE2__)
#define TYVOK_KEYED_SSE2 1
void CopySse2(BYTE* pDst, const BYTE* pSrc, std::size_t n, BYTE lo, BYTE hi);
#endif

inline void CopyKeyed(BYTE* pDst, const BYTE* pSrc, std::size_t n, BYTE lo, BYTE hi) {
#if defined(TYVOK_KEYED_SSE2)
    CopySse2(pDst, pSrc, n, lo, hi);
#else
    CopyWords(pDst, pSrc, n, lo, hi);
#endif
}

}  // namespace plat::keyed
