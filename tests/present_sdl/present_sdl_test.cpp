// The real SDL backend on a display simulated at 60, 120 and 144 Hz, whose
// present blocks until the next refresh: the game's frame clock runs as in
// play, and each refresh shows the newest frame due by then, from the
// presenting thread, while the game's clock does not move for it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/frame_clock.h"
#include "platform/backend/backend.h"
#include "platform/display.h"
#include "platform/options/video_options.h"
#include "platform/present.h"
#include "platform/sdl/sdl_video.h"
#include "platform/testing/refresh_control.h"
#include "platform/window.h"

namespace {

struct Played {
    std::vector<DWORD> flipAt;  // since the clock's start
    std::vector<DWORD> shownAt;
    int presented = 0;
    int repeats = 0;
    int neverShown = 0;
    int late = 0;
};

// A 640 x 480 frame in system memory, as the game draws into; pFrame is null if refused.
struct FrameSurface {
    plat::DirectDraw* pDD = nullptr;
    plat::DirectDrawSurface* pFrame = nullptr;

    FrameSurface() {
        if (plat::DirectDrawCreate(nullptr, &pDD, nullptr) != plat::DD_OK) return;
        plat::DDSURFACEDESC d{};
        d.dwSize = sizeof d;
        d.dwFlags = plat::DDSD_CAPS | plat::DDSD_WIDTH | plat::DDSD_HEIGHT;
        d.dwWidth = 640;
        d.dwHeight = 480;
        d.ddsCaps.dwCaps = plat::DDSCAPS_OFFSCREENPLAIN | plat::DDSCAPS_SYSTEMMEMORY;
        if (pDD->CreateSurface(&d, &pFrame, nullptr) != plat::DD_OK) pFrame = nullptr;
    }
    ~FrameSurface() {
        if (pFrame != nullptr) pFrame->Release();
        if (pDD != nullptr) pDD->Release();
    }
    FrameSurface(const FrameSurface&) = delete;
    FrameSurface& operator=(const FrameSurface&) = delete;
};

// Plays `frames` play frames' worth of the frame clock, each flipped with its
// due time, then waits for the screen to catch up.
Played Play(int hz, int frames) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    plat::control::SimulateDisplayRefresh(hz);
    plat::VideoOptions video;
    video.bWindowed = true;
    video.vsync = plat::VSync::On;
    plat::SetVideoOptions(video);
    Played run;
    std::mutex m;
    plat::SetPresentObserver([&](plat::PresentEvent event, bool) {
        const std::lock_guard<std::mutex> lock(m);
        if (event == plat::PresentEvent::Shown) {
            ++run.presented;
            run.shownAt.push_back(plat::timeGetTime());
        } else if (event == plat::PresentEvent::Repeat) {
            ++run.repeats;
        } else {
            ++run.neverShown;
        }
    });
    EXPECT_TRUE(plat::backend::OpenWindow("present test"));
    plat::backend::ShowWindow();
    EXPECT_TRUE(plat::backend::SetDisplayMode(640, 480));

    auto surface = std::make_unique<FrameSurface>();
    plat::DirectDrawSurface* pFrame = surface->pFrame;
    EXPECT_NE(pFrame, nullptr);
    if (pFrame == nullptr) return run;

    RestartFrameClock();
    const DWORD start = plat::timeGetTime();
    for (int k = 0; k < frames; ++k) {
        if (bCheckFrameClock()) {
            plat::ShowNextFlipAt(dwBaseTime + wFrameTime);
            plat::backend::Present(*pFrame);
            run.flipAt.push_back(plat::timeGetTime() - start);
            WaitFrameClock();
        } else {
            ++run.late;
        }
        AdvanceFrameClock();
    }
    plat::SleepUntil(plat::timeGetTime() + 100);
    surface.reset();
    plat::backend::CloseWindow();
    plat::SetPresentObserver(nullptr);
    plat::control::SimulateDisplayRefresh(0);
    for (DWORD& t : run.shownAt) t -= start;
    return run;
}

// The number of the first refresh after t ms (refresh n at ceil(n x 1000 / hz)).
long RefreshAfter(int hz, DWORD t) {
    long n = static_cast<long>(t) * hz / 1000;
    while ((n * 1000 + hz - 1) / hz <= static_cast<long>(t)) ++n;
    return n;
}

struct RefreshCase {
    int hz;
    int presented;   // of 60 frames flipped
    int neverShown;  // overtaken before a refresh showed them
    int repeats;     // refreshes that showed the frame before again
};

class SimulatedDisplayTest : public testing::TestWithParam<RefreshCase> {};

TEST_P(SimulatedDisplayTest, EachRefreshShowsTheNewestDueFrameAndTheClockRunsOn) {
    const RefreshCase& c = GetParam();
    constexpr int kFrames = 60;
    const Played run = Play(c.hz, kFrames);
    EXPECT_EQ(run.late, 0);
    ASSERT_EQ(run.flipAt.size(), static_cast<std::size_t>(kFrames));
    EXPECT_EQ(run.presented, c.presented);
    EXPECT_EQ(run.neverShown, c.neverShown);
    EXPECT_EQ(run.repeats, c.repeats);
    EXPECT_EQ(run.presented + run.neverShown, kFrames);
    // The frame clock's own pairs, whatever the display: frame k is flipped
    // no later than its due time, (k + 1) x 15 ms.
    for (int k = 0; k < kFrames; ++k) EXPECT_LE(run.flipAt[static_cast<std::size_t>(k)], static_cast<DWORD>((k + 1) * 15)) << k;
    // Each frame presented is shown by the next refresh; a refresh shows at
    // most one new frame, and the refreshes between repeat the one before.
    int repeats = 0;
    for (std::size_t i = 1; i < run.shownAt.size(); ++i) {
        const long gap = RefreshAfter(c.hz, run.shownAt[i]) - RefreshAfter(c.hz, run.shownAt[i - 1]);
        EXPECT_GE(gap, 1) << i;
        repeats += static_cast<int>(gap - 1);
    }
    EXPECT_EQ(repeats, run.repeats);
    // At 60 Hz a newer frame is always due: every refresh shows one.
    if (c.hz == 60) {
        EXPECT_EQ(RefreshAfter(60, run.shownAt.back()) - RefreshAfter(60, run.shownAt.front()) + 1, run.presented);
    }
}

// At 60 Hz ten frames meet nine refreshes: one in ten is never shown and no
// refresh repeats; at 120 and 144 Hz every frame is shown, and the refreshes
// between repeat the frame on the screen.
INSTANTIATE_TEST_SUITE_P(Displays, SimulatedDisplayTest,
                         testing::Values(RefreshCase{60, 55, 5, 0}, RefreshCase{120, 60, 0, 48},
                                         RefreshCase{144, 60, 0, 68}),
                         [](const testing::TestParamInfo<RefreshCase>& info) {
                             return std::to_string(info.param.hz) + "Hz";
                         });

TEST(SimulatedDisplayTest, TheDisplaysRateDoesNotMoveTheGamesClock) {
    const Played at60 = Play(60, 40);
    const Played at144 = Play(144, 40);
    EXPECT_EQ(at60.flipAt, at144.flipAt);
    // The original's arithmetic, untouched: the waits end in pairs, 30 ms apart.
    ASSERT_GE(at60.flipAt.size(), 4u);
    EXPECT_EQ(std::vector<DWORD>(at60.flipAt.begin(), at60.flipAt.begin() + 4), (std::vector<DWORD>{0, 1, 29, 31}));
    for (std::size_t k = 4; k < at60.flipAt.size(); ++k) EXPECT_EQ(at60.flipAt[k], at60.flipAt[k - 2] + 30) << k;
    EXPECT_EQ(at60.late, 0);
    EXPECT_EQ(at144.late, 0);
}

// Frames that change in places, then what the window's surface holds: the
// last frame's grey ramp (no palette) in every pixel, at each scale, drawn by
// the game's waits (vsync off) and by the presenting thread (on).
struct SurfaceCase {
    int iScale;
    plat::VSync vsync;
};

class WindowSurfaceTest : public testing::TestWithParam<SurfaceCase> {
protected:
    void TearDown() override {
        plat::backend::CloseWindow();
        plat::control::SimulateDisplayRefresh(0);
    }
};

TEST_P(WindowSurfaceTest, HoldsTheLastFrameWhereverItChanged) {
    const SurfaceCase& c = GetParam();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    plat::control::SimulateDisplayRefresh(c.vsync == plat::VSync::On ? 60 : 0);
    plat::VideoOptions video;
    video.bWindowed = true;
    video.vsync = c.vsync;
    plat::SetVideoOptions(video);
    ASSERT_TRUE(plat::backend::OpenWindow("surface test"));
    plat::backend::ShowWindow();
    // The offscreen driver's desktop is smaller than 1280 x 960, which the window's first size keeps to.
    SDL_SetWindowSize(plat::sdl::pWindow(), 640 * c.iScale, 480 * c.iScale);
    plat::backend::PumpEvents(false);
    ASSERT_TRUE(plat::backend::SetDisplayMode(640, 480));
    FrameSurface surface;
    plat::DirectDrawSurface* pFrame = surface.pFrame;
    ASSERT_NE(pFrame, nullptr);
    auto fill = [&](const RECT& r, BYTE value) {
        plat::DDBLTFX fx{sizeof(plat::DDBLTFX), value};
        ASSERT_EQ(pFrame->Blt(&r, nullptr, nullptr, plat::DDBLT_COLORFILL | plat::DDBLT_WAIT, &fx), plat::DD_OK);
    };
    // A whole frame, then small changes: one pixel, a run's edge, the last column, a block.
    const struct {
        RECT r;
        BYTE value;
    } steps[] = {{{0, 0, 640, 480}, 7}, {{5, 5, 6, 6}, 200}, {{15, 100, 17, 101}, 90}, {{639, 0, 640, 480}, 33},
                 {{100, 200, 300, 260}, 150}, {{5, 5, 6, 6}, 7}};
    for (const auto& step : steps) {
        fill(step.r, step.value);
        plat::backend::Present(*pFrame);
        plat::SleepUntil(plat::timeGetTime() + 40);
        plat::backend::PumpEvents(false);
    }
    SDL_Surface* pSurface = SDL_GetWindowSurface(plat::sdl::pWindow());
    ASSERT_NE(pSurface, nullptr);
    ASSERT_EQ(pSurface->w, 640 * c.iScale);
    ASSERT_EQ(pSurface->format->BytesPerPixel, 4);
    int wrong = 0;
    for (int y = 0; y < pSurface->h; ++y)
        for (int x = 0; x < pSurface->w; ++x) {
            std::uint32_t v = 0;
            std::memcpy(&v, static_cast<const BYTE*>(pSurface->pixels) + static_cast<std::size_t>(y) * pSurface->pitch + 4 * x, 4);
            const BYTE index = pFrame->pPixels()[static_cast<std::size_t>(y / c.iScale) * pFrame->lPitch() + x / c.iScale];
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(v, pSurface->format, &r, &g, &b);
            if (r != index || g != index || b != index) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, WindowSurfaceTest,
                         testing::Values(SurfaceCase{1, plat::VSync::Off}, SurfaceCase{2, plat::VSync::Off},
                                         SurfaceCase{1, plat::VSync::On}, SurfaceCase{2, plat::VSync::On}),
                         [](const testing::TestParamInfo<SurfaceCase>& info) {
                             return std::to_string(info.param.iScale) + "x" +
                                    (info.param.vsync == plat::VSync::On ? "Thread" : "Waits");
                         });

}  // namespace
