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

INSTANTIATE_TEST_SUITE_P(Clock, FrameClockTest,
                         ::testing::Values(ClockCase{"zero", 0}, ClockCase{"wrap", 4294967000u},
                                           ClockCase{"edge", 4294967290u}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
