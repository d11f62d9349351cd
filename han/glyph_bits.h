// A 1-bit glyph's bytes (up to 32) as four 64-bit words, byte i in word
// i / 8 from bit 8 * (i % 8) whatever the machine's byte order: effects and
// jamo composition work on whole words instead of looping over the bytes.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/types.h"

struct GlyphBits {
    std::uint64_t a, b, c, d;
};

constexpr GlyphBits operator|(GlyphBits x, GlyphBits y) { return {x.a | y.a, x.b | y.b, x.c | y.c, x.d | y.d}; }
constexpr GlyphBits operator&(GlyphBits x, GlyphBits y) { return {x.a & y.a, x.b & y.b, x.c & y.c, x.d & y.d}; }
constexpr GlyphBits operator^(GlyphBits x, GlyphBits y) { return {x.a ^ y.a, x.b ^ y.b, x.c ^ y.c, x.d ^ y.d}; }

inline std::uint64_t LittleEndian(std::uint64_t w) {
    if constexpr (std::endian::native == std::endian::big) return __builtin_bswap64(w);
    return w;
}

// The first iBytes bytes at p; the words' bytes past them are 0.
template <int iBytes>
GlyphBits LoadGlyphBits(const BYTE* p) {
    static_assert(iBytes > 0 && iBytes <= static_cast<int>(sizeof(GlyphBits)));
    GlyphBits x{};
    std::memcpy(&x, p, iBytes);
    return {LittleEndian(x.a), LittleEndian(x.b), LittleEndian(x.c), LittleEndian(x.d)};
}

// The first iBytes bytes of x to p.
template <int iBytes>
void StoreGlyphBits(BYTE* p, GlyphBits x) {
    static_assert(iBytes > 0 && iBytes <= static_cast<int>(sizeof(GlyphBits)));
    x = {LittleEndian(x.a), LittleEndian(x.b), LittleEndian(x.c), LittleEndian(x.d)};
    std::memcpy(p, &x, iBytes);
}
