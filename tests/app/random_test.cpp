/*
 * Checks the generator against its recurrence computed alongside, 1000 values from seed 10, then
 * against one fixed number.
 */
#include <gtest/gtest.h>

#include "app/random.h"

namespace {

// state := state * 214013 + 2531011 (mod 2^32), value = bits 16..30.
TEST(RandomTest, SeededWithTenGivesTheGeneratorsSequence) {
    SeedRandom(10);
    std::uint32_t state = 10;
    for (int i = 0; i < 1000; ++i) {
        state = state * 214013u + 2531011u;
        ASSERT_EQ(iRandom(), static_cast<int>((state >> 16) & 0x7FFF)) << i;
    }
    // Seeding again starts the sequence over: 2140130 + 2531011 = 4671141, which is 71 * 65536 +
    // 18085.
    SeedRandom(10);
    EXPECT_EQ(iRandom(), 71);  // (10 * 214013 + 2531011) >> 16
}

}  // namespace
