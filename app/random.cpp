/*
 * Draws repeatable numbers from a wrapping 32-bit state: seed 10 gives 71 first.
 */
#include "app/random.h"

namespace {
std::uint32_t g_uState = 1;
}

void SeedRandom(std::uint32_t uSeed) { g_uState = uSeed; }

int iRandom() {
    g_uState = g_uState * 214013u + 2531011u;
    return static_cast<int>((g_uState >> 16) & 0x7FFF);
}
