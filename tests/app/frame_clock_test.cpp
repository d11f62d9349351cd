// The frame clock on early, late and wrapped times.
#include <gtest/gtest.h>

#include "app/frame_clock.h"
#include "platform/testing/headless.h"
#include "platform/window.h"

namespace {

struct ClockCase {
    const char* name;
    std::uint32_t start;
};

class FrameClockTest : public ::testing::TestWithParam<ClockCase> {
protected:
    void SetUp() override {
        plat::headless::Config c;
        c.clockStartMs = GetParam().start;
        plat::headless::Configure(c);
        RestartFrameClock();
    }
};

TEST_P(FrameClockTest, AnEarlyFrameIsDrawnAndWaitsOutThePeriod) {
    const DWORD t0 = dwBaseTime;
    EXPECT_TRUE(bCheckFrameClock());
    EXPECT_LT(iElapsed, 15);
    WaitFrameClock();
    EXPECT_GE(iElapsed, 15);
    AdvanceFrameClock();
    EXPECT_EQ(dwBaseTime, t0 + 15);
    EXPECT_LE(iElapsed, 0);
}

TEST_P(FrameClockTest, ALateFrameIsSkippedAndTheClockStillAdvances) {
    const DWORD t0 = dwBaseTime;
    plat::headless::AdvanceMs(40);
    EXPECT_FALSE(bCheckFrameClock());
    EXPECT_GE(iElapsed, 40);
    AdvanceFrameClock();
    EXPECT_EQ(dwBaseTime, t0 + 15);
    // Behind the real time: the next frame is drawn and does not wait.
    EXPECT_TRUE(bCheckFrameClock());
    const DWORD before = plat::timeGetTime();
    WaitFrameClock();
    EXPECT_LE(plat::timeGetTime() - before, 1u);
}

TEST_P(FrameClockTest, AfterARestartTheFramesAverageFifteenMilliseconds) {
    int drawn = 0;
    const DWORD t0 = plat::timeGetTime();
    for (int i = 0; i < 200; ++i) {
        if (bCheckFrameClock()) {
            ++drawn;
            WaitFrameClock();
        }
        AdvanceFrameClock();
    }
    const int spent = static_cast<int>(plat::timeGetTime() - t0);
    EXPECT_EQ(drawn, 200);
    EXPECT_NEAR(spent, 200 * 15, 30);
}

TEST_P(FrameClockTest, TheWaitSleepsUntilThePollsWouldEndIt) {
    // Polled without pause, a wait that begins d ms before the base ends d ms
    // after it, one that begins in the base's millisecond as the next begins,
    // one that begins later at once; the program sleeps until then.
    struct Case {
        int d;       // the base, in ms after the wait's first poll
        int until;   // the sleep's end, in ms after the base; kNow: no sleep
    };
    constexpr int kNow = 1000;
    const Case cases[] = {{14, 14}, {5, 5}, {1, 1}, {0, 1}, {30, 30}, {-1, kNow}, {-9, kNow}, {31, kNow}};
    for (const Case& c : cases) {
        const plat::headless::Waits before = plat::headless::WaitsAsked();
        const DWORD now = plat::timeGetTime();
        dwBaseTime = now + static_cast<DWORD>(c.d);
        iElapsed = -100;  // far from the period: the first poll does not end the wait
        WaitFrameClock();
        EXPECT_GE(iElapsed, 15);
        const plat::headless::Waits& w = plat::headless::WaitsAsked();
        ASSERT_EQ(w.sleeps, before.sleeps + 1) << c.d;
        const DWORD from = w.dwLastSleepFrom;
        const DWORD base = now + static_cast<DWORD>(c.d);
        // The virtual clock is the same at every run: the wait's first poll
        // falls in the same millisecond as the test's read.
        ASSERT_EQ(from, now) << c.d;
        if (c.until == kNow) EXPECT_EQ(w.dwLastSleepUntil, from) << c.d;
        else EXPECT_EQ(w.dwLastSleepUntil, base + static_cast<DWORD>(c.until)) << c.d;
    }
}

TEST_P(FrameClockTest, AWaitThatItsFirstPollEndsAsksForNoSleep) {
    const int sleeps = plat::headless::WaitsAsked().sleeps;
    iElapsed = 20;
    WaitFrameClock();
    EXPECT_EQ(plat::headless::WaitsAsked().sleeps, sleeps);
}

INSTANTIATE_TEST_SUITE_P(Clock, FrameClockTest,
                         ::testing::Values(ClockCase{"zero", 0}, ClockCase{"wrap", 4294967000u},
                                           ClockCase{"edge", 4294967290u}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
