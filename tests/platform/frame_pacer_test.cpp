#include "platform/common/frame_pacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

using plat::common::FramePacer;

// The game's play frames as the original's clock lets them go: in pairs,
// both flipped early in the first half of a 30 ms stretch; frame k is due at
// its base plus one period, (k + 1) x 15 ms.
constexpr std::uint32_t kPeriodMs = 15;
std::uint32_t FlipMs(int k) { return static_cast<std::uint32_t>(k / 2 * 30 + (k % 2) * 2); }
std::uint32_t DueMs(int k) { return static_cast<std::uint32_t>((k + 1) * kPeriodMs); }

struct Showing {
    int presented = 0;
    int repeats = 0;
    int repeatsWhileNewerDue = 0;
    unsigned long neverShown = 0;
    int refreshes = 0;
    std::vector<int> flipAtMs;  // when the game flipped each frame: the display never moves it
};

// A display at hz whose present blocks until the next refresh: at every
// refresh it takes the newest frame due, or shows the one before again. The
// game flips on its own clock, which nothing here waits on.
Showing ShowAtRefresh(int hz, int frames) {
    FramePacer pacer;
    Showing s;
    std::vector<int> shownFrame(FramePacer::kSlots, -1);
    int next = 0;
    // Until the last frame has been shown or overtaken.
    for (int r = 1; r < 1000 && static_cast<unsigned long>(s.presented) + pacer.NeverShown() < static_cast<unsigned long>(frames);
         ++r) {
        const std::uint32_t refreshMs = static_cast<std::uint32_t>(r * 1000 / hz);
        while (next < frames && FlipMs(next) <= refreshMs) {
            shownFrame[pacer.Flip(FlipMs(next), DueMs(next))] = next;
            s.flipAtMs.push_back(static_cast<int>(FlipMs(next)));
            ++next;
        }
        ++s.refreshes;
        const std::optional<std::size_t> slot = pacer.Take(refreshMs);
        if (slot) {
            ++s.presented;
        } else {
            ++s.repeats;
            // A refresh repeats only when no frame waits that is due by then.
            const std::optional<std::uint32_t> due = pacer.NextDueMs();
            if (due && *due <= refreshMs) ++s.repeatsWhileNewerDue;
        }
    }
    s.neverShown = pacer.NeverShown();
    return s;
}

struct RefreshCase {
    int hz;
    int refreshes;  // until the tenth frame, due at 150 ms, is on the screen
    int presented;
    unsigned long neverShown;
    int repeats;
};

class RefreshTest : public testing::TestWithParam<RefreshCase> {};

TEST_P(RefreshTest, ShowsTheNewestDueFrameAtEachRefresh) {
    const RefreshCase& c = GetParam();
    const Showing s = ShowAtRefresh(c.hz, 10);
    EXPECT_EQ(s.refreshes, c.refreshes);
    EXPECT_EQ(s.presented, c.presented);
    EXPECT_EQ(s.neverShown, c.neverShown);
    EXPECT_EQ(s.repeats, c.repeats);
    EXPECT_EQ(s.repeatsWhileNewerDue, 0);
    EXPECT_EQ(static_cast<unsigned long>(s.presented) + s.neverShown, 10u);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(s.flipAtMs[static_cast<std::size_t>(k)], static_cast<int>(FlipMs(k)));
}

// At 60 Hz ten frames meet nine refreshes (one is never shown); at 120 and
// 144 Hz every frame is shown, and the refreshes between repeat the frame on the screen.
INSTANTIATE_TEST_SUITE_P(Displays, RefreshTest,
                         testing::Values(RefreshCase{60, 9, 9, 1, 0}, RefreshCase{120, 18, 10, 0, 8},
                                         RefreshCase{144, 22, 10, 0, 12}),
                         [](const testing::TestParamInfo<RefreshCase>& info) {
                             return std::to_string(info.param.hz) + "Hz";
                         });

TEST(FramePacerTest, HoldsAFrameFlippedEarlyUntilItIsDue) {
    FramePacer pacer;
    const std::size_t slot = pacer.Flip(2, 30);
    EXPECT_FALSE(pacer.Take(29));
    EXPECT_EQ(pacer.NextDueMs(), std::optional<std::uint32_t>(30));
    EXPECT_EQ(pacer.Take(30), std::optional<std::size_t>(slot));
    EXPECT_FALSE(pacer.bWaiting());
    EXPECT_EQ(pacer.NeverShown(), 0u);
}

TEST(FramePacerTest, AFrameWithoutADueTimeIsDueAtOnceAndOvertakesOlderOnes) {
    FramePacer pacer;
    pacer.Flip(0, 15);
    const std::size_t title = pacer.Flip(1, std::nullopt);
    EXPECT_EQ(pacer.Take(1), std::optional<std::size_t>(title));
    EXPECT_EQ(pacer.NeverShown(), 1u);
    EXPECT_FALSE(pacer.bWaiting());
}

TEST(FramePacerTest, TakeNewestShowsTheLastFlipWhateverItsTime) {
    FramePacer pacer;
    pacer.Flip(0, 15);
    const std::size_t last = pacer.Flip(1, 30);
    EXPECT_EQ(pacer.TakeNewest(), std::optional<std::size_t>(last));
    EXPECT_EQ(pacer.NeverShown(), 1u);
}

TEST(FramePacerTest, AFourthFlipReusesTheOldestSlotAndCountsItsFrame) {
    FramePacer pacer;
    const std::size_t first = pacer.Flip(0, 100);
    pacer.Flip(0, 115);
    pacer.Flip(0, 130);
    EXPECT_EQ(pacer.Flip(0, 145), first);
    EXPECT_EQ(pacer.NeverShown(), 1u);
    EXPECT_EQ(pacer.NextDueMs(), std::optional<std::uint32_t>(115));
}

TEST(FramePacerTest, DueTimesCompareAcrossTheCountersWrap) {
    FramePacer pacer;
    const std::size_t slot = pacer.Flip(0xFFFFFFF0u, 0x00000005u);
    EXPECT_FALSE(pacer.Take(0xFFFFFFFFu));
    EXPECT_EQ(pacer.Take(0x00000005u), std::optional<std::size_t>(slot));
}

}  // namespace
