// frame_bench: what one play frame costs to make and to show, beside the
// least that moving its bytes can cost, measured in the same run.
//
// The game plays stage 1 (and stage 2) on the headless backend from the
// generated data, invincible and firing, to its busiest moment (the most
// objects on the screen); there the frame is composed as a frame on time is
// (both backgrounds, the side panel, every object's sprite, the status texts)
// and converted to 32-bit colours as the SDL present does. The floor moves
// the same bytes with memcpy, blit by blit, and converts 640 x 480 indices
// through a table with a plain loop. BM_FrameOverFloor times the two in turn
// and gives their ratio; the others time the parts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/frame_clock.h"
#include "base/globals.h"
#include "app/play_frame.h"
#include "app/stage.h"
#include "app/title.h"
#include "app/vel_win.h"
#include "app/win_main.h"
#include "draw/vel_draw.h"
#include "objects/vel_list.h"
#include "platform/common/frame_convert.h"
#include "platform/testing/display_control.h"
#include "platform/testing/headless.h"
#include "sound/vel_sound.h"
#include "tests/support/fresh_start.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr DWORD kLastFrame = 4000;

struct Scene {
    int iStage = 0;
    DWORD dwFrame = 0;  // the busiest moment
    int iObjects = 0;
    std::vector<plat::control::BlitRecord> blits;
};

std::map<int, Scene> g_scenes;
int g_iRunning = 0;  // the stage whose busiest moment is on the back buffer now

void Drain() {
    plat::MSG m;
    while (plat::PeekMessage(&m)) {
        if (!plat::GetMessage(&m)) return;
        plat::DispatchMessage(&m);
    }
}

void StopGame() {
    if (pVelWin != nullptr && pVelWin->hGetWnd() != nullptr) plat::DestroyWindow(pVelWin->hGetWnd());
    Drain();
    g_iRunning = 0;
}

bool bStartStage(int iStage) {
    StopGame();
    StartAfresh();
    if (!bStartUp()) return false;
    Drain();
    InitTitle();
    byStage = static_cast<BYTE>(iStage);
    LoadStage();
    wTask = TASK_PLAY;
    return plat::headless::Reports().empty();
}

// Plays until `dwUntil` (or the end of play), invincible and firing, sweeping
// left and right; returns the frame after which most objects were left.
DWORD PlayTo(int iStage, DWORD dwUntil, int* pMost) {
    plat::headless::SetKey(plat::VK_F12, true);
    plat::headless::SetKey(plat::VK_CONTROL, true);
    DWORD busiest = 0;
    int most = -1;
    while (wTask == TASK_PLAY && dwStageFrame < dwUntil) {
        const bool bLeft = dwStageFrame % 300 < 150;
        plat::headless::SetKey(plat::VK_LEFT, bLeft);
        plat::headless::SetKey(plat::VK_RIGHT, !bLeft);
        PlayStage();
        const int n = pVelList->iCountObjects();
        if (n > most) {
            most = n;
            busiest = dwStageFrame;
        }
    }
    (void)iStage;
    if (pMost != nullptr) *pMost = most;
    return busiest;
}

// The stage at its busiest moment, on the back buffer; false when it cannot start.
bool bReach(int iStage) {
    if (g_iRunning == iStage) return true;
    if (!g_scenes.count(iStage)) {
        // The same start and the same keys give the same play: find the moment, then play to it again.
        if (!bStartStage(iStage)) return false;
        Scene scene;
        scene.iStage = iStage;
        scene.dwFrame = PlayTo(iStage, kLastFrame, &scene.iObjects);
        g_scenes[iStage] = scene;
    }
    Scene& scene = g_scenes[iStage];
    if (!bStartStage(iStage)) return false;
    PlayTo(iStage, scene.dwFrame, nullptr);
    if (wTask != TASK_PLAY) return false;
    scene.blits.clear();
    plat::control::SetBlitLog(&scene.blits);
    DrawPlayFrame(iStage, iStage == 2 ? sScrollTick2 : sScrollTick1);
    plat::control::SetBlitLog(nullptr);
    g_iRunning = iStage;
    return true;
}

std::vector<std::uint32_t>& Colours() {
    static std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    return pixels;
}

// One frame as the game makes and shows it: composed on the back buffer,
// converted as the SDL present converts it.
class Frame {
public:
    explicit Frame(int iStage)
        : m_iStage(iStage), m_tick(iStage == 2 ? sScrollTick2 : sScrollTick1), m_pBack(pVelDraw->pGetDDSB()),
          m_pPalette(pVelDraw->pGetDDSP()->pPalette()) {}
    void Compose() {
        DrawPlayFrame(m_iStage, m_tick);
        m_tick = static_cast<SHORT>(static_cast<WORD>(m_tick) + 1);
    }
    void Convert() {
        m_converter.Convert(m_pBack->pPixels(), m_pBack->lPitch(), m_pPalette, kWidth, kHeight, Colours().data(),
                            kWidth);
    }

private:
    int m_iStage;
    SHORT m_tick;
    LPDIRECTDRAWSURFACE m_pBack;
    const plat::DirectDrawPalette* m_pPalette;
    plat::common::FrameConverter m_converter;
};

// The floor: every blit's rows moved by memcpy between buffers laid out like
// its surfaces, then a plain table conversion of a whole screen.
class Floor {
public:
    explicit Floor(const std::vector<plat::control::BlitRecord>& blits) : m_blits(blits) {
        std::size_t srcBytes = 1, dstBytes = 1;
        for (const auto& b : blits) {
            if (b.lWidth <= 0 || b.lHeight <= 0) continue;
            srcBytes = std::max(srcBytes, b.srcOffset + static_cast<std::size_t>(b.lHeight - 1) * b.lSrcPitch + b.lWidth);
            dstBytes = std::max(dstBytes, b.dstOffset + static_cast<std::size_t>(b.lHeight - 1) * b.lDstPitch + b.lWidth);
            m_moved += static_cast<std::size_t>(b.lWidth) * b.lHeight;
        }
        m_src.assign(srcBytes, 7);
        m_dst.assign(dstBytes, 0);
        m_screen.assign(static_cast<std::size_t>(kWidth) * kHeight, 3);
        for (int i = 0; i < 256; ++i) m_table[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x010101);
    }
    void Run() {
        for (const auto& b : m_blits)
            for (LONG r = 0; r < b.lHeight; ++r)
                std::memcpy(m_dst.data() + b.dstOffset + static_cast<std::size_t>(r) * b.lDstPitch,
                            m_src.data() + b.srcOffset + static_cast<std::size_t>(r) * b.lSrcPitch,
                            static_cast<std::size_t>(b.lWidth));
        std::uint32_t* out = Colours().data();
        for (std::size_t i = 0; i < m_screen.size(); ++i) out[i] = m_table[m_screen[i]];
        benchmark::DoNotOptimize(m_dst.data());
        benchmark::DoNotOptimize(out);
    }
    std::size_t Moved() const { return m_moved; }

private:
    const std::vector<plat::control::BlitRecord>& m_blits;
    std::vector<BYTE> m_src, m_dst, m_screen;
    std::uint32_t m_table[256];
    std::size_t m_moved = 0;
};

using Clock = std::chrono::steady_clock;

// The frame and its floor in turn at every iteration, so that a machine whose
// speed drifts moves both alike: the counters give each one's time and the
// ratio of the two.
void BM_FrameOverFloor(benchmark::State& state) {
    const int iStage = static_cast<int>(state.range(0));
    if (!bReach(iStage)) {
        state.SkipWithError("the stage did not start");
        return;
    }
    Frame frame(iStage);
    Floor floor(g_scenes[iStage].blits);
    Clock::duration frameTime{}, floorTime{};
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        frame.Compose();
        frame.Convert();
        benchmark::ClobberMemory();
        const Clock::time_point t1 = Clock::now();
        floor.Run();
        benchmark::ClobberMemory();
        const Clock::time_point t2 = Clock::now();
        frameTime += t1 - t0;
        floorTime += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const double frameUs = std::chrono::duration<double, std::micro>(frameTime).count() / n;
    const double floorUs = std::chrono::duration<double, std::micro>(floorTime).count() / n;
    const Scene& scene = g_scenes[iStage];
    state.counters["frame_us"] = frameUs;
    state.counters["floor_us"] = floorUs;
    state.counters["ratio"] = floorUs > 0 ? frameUs / floorUs : 0;
    state.counters["at_frame"] = static_cast<double>(scene.dwFrame);
    state.counters["objects"] = scene.iObjects;
    state.counters["blits"] = static_cast<double>(scene.blits.size());
    state.counters["blit_bytes"] = static_cast<double>(floor.Moved());
}
BENCHMARK(BM_FrameOverFloor)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The parts on their own.
void BM_Compose(benchmark::State& state) {
    const int iStage = static_cast<int>(state.range(0));
    if (!bReach(iStage)) {
        state.SkipWithError("the stage did not start");
        return;
    }
    Frame frame(iStage);
    for (auto _ : state) {
        frame.Compose();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Compose)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_Convert(benchmark::State& state) {
    if (!bReach(1)) {
        state.SkipWithError("the stage did not start");
        return;
    }
    Frame frame(1);
    for (auto _ : state) {
        frame.Convert();
        benchmark::DoNotOptimize(Colours().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Convert)->Unit(benchmark::kMicrosecond);

void BM_Floor(benchmark::State& state) {
    const int iStage = static_cast<int>(state.range(0));
    if (!bReach(iStage)) {
        state.SkipWithError("the stage did not start");
        return;
    }
    Floor floor(g_scenes[iStage].blits);
    for (auto _ : state) {
        floor.Run();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Floor)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (::chdir(TYVOK_DATA_DIR) != 0) {
        std::fprintf(stderr, "frame_bench: cannot enter %s\n", TYVOK_DATA_DIR);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    StopGame();
    benchmark::Shutdown();
    return 0;
}
