// The word-at-a-time and SSE2 keyed copies give exactly the bytes of the
// plain byte loop, for any key range, width and alignment, and write nothing
// outside the row.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/keyed_copy.h"

namespace {

using CopyFn = void (*)(BYTE*, const BYTE*, std::size_t, BYTE, BYTE);

struct Way {
    const char* name;
    CopyFn copy;
};

std::vector<Way> FastWays() {
    std::vector<Way> ways = {{"words", plat::keyed::CopyWords}, {"chosen", plat::keyed::CopyKeyed}};
#if defined(TYVOK_KEYED_SSE2)
    ways.push_back({"sse2", plat::keyed::CopySse2});
#endif
    return ways;
}

struct Range {
    BYTE lo, hi;
};

// Sprite keys (one value), the second layer's, ranges at both ends of the
// byte, across the middle where the high bit changes, all and none.
constexpr Range kRanges[] = {{253, 253}, {190, 190}, {0, 0},   {255, 255}, {0, 255}, {120, 140},
                             {127, 128}, {0, 127},   {128, 255}, {1, 254}, {200, 100}};

// Runs of keyed and unkeyed bytes, long and short, so that whole blocks are
// keyed, none of them is, or some are.
std::vector<BYTE> Pattern(std::mt19937& rng, std::size_t n, Range key) {
    std::vector<BYTE> out(n);
    std::uniform_int_distribution<int> any(0, 255), run(1, 40), coin(0, 2);
    std::size_t i = 0;
    while (i < n) {
        const bool bKeyRun = coin(rng) == 0 && key.lo <= key.hi;
        const std::size_t len = static_cast<std::size_t>(run(rng));
        for (std::size_t k = 0; k < len && i < n; ++k, ++i) {
            if (bKeyRun) out[i] = static_cast<BYTE>(key.lo + any(rng) % (key.hi - key.lo + 1));
            else out[i] = static_cast<BYTE>(any(rng));
        }
    }
    return out;
}

TEST(KeyedCopyTest, FastWaysMatchTheByteLoopForEveryWidthAlignmentAndRange) {
    std::mt19937 rng(15);
    std::vector<std::size_t> widths;
    for (std::size_t n = 0; n <= 70; ++n) widths.push_back(n);
    for (std::size_t n : {127u, 128u, 129u, 140u, 499u, 500u, 640u, 1001u}) widths.push_back(n);
    constexpr std::size_t kGuard = 32;
    for (const Way& way : FastWays()) {
        for (const Range& key : kRanges) {
            for (std::size_t n : widths) {
                for (std::size_t srcOff : {0u, 1u, 3u, 7u, 8u, 13u}) {
                    for (std::size_t dstOff : {0u, 1u, 5u, 9u, 15u}) {
                        const std::vector<BYTE> src = Pattern(rng, n + srcOff, key);
                        const std::vector<BYTE> before = Pattern(rng, n + dstOff + 2 * kGuard, key);
                        std::vector<BYTE> want = before, got = before;
                        plat::keyed::CopyBytes(want.data() + kGuard + dstOff, src.data() + srcOff, n, key.lo,
                                               key.hi);
                        way.copy(got.data() + kGuard + dstOff, src.data() + srcOff, n, key.lo, key.hi);
                        ASSERT_EQ(got, want) << way.name << " key " << int(key.lo) << "-" << int(key.hi)
                                             << " width " << n << " offsets " << srcOff << "/" << dstOff;
                    }
                }
            }
        }
    }
}

TEST(KeyedCopyTest, ByteLoopKeepsExactlyTheRangeOut) {
    std::vector<BYTE> src(256), dst(256, 7);
    for (int i = 0; i < 256; ++i) src[i] = static_cast<BYTE>(i);
    plat::keyed::CopyBytes(dst.data(), src.data(), 256, 100, 102);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(dst[i], i >= 100 && i <= 102 ? 7 : i) << i;
}

}  // namespace
