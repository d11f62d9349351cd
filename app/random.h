// The game's random numbers: one linear congruential generator for the run.
#pragma once

#include <cstdint>

void SeedRandom(std::uint32_t uSeed);
// 0 to 32767.
int iRandom();
