// frame_bench: what one play frame costs to make and to show, beside the
// least that moving its bytes can cost, measured in the same run.
//
// The game plays stage 1 (and stage 2) on the headless backend from the
// generated data, invincible and firing, to its busiest moment (the most
// objects on the screen); there the frame is composed as a frame on time is
// (both backgrounds, the side panel, every object's sprite, the status texts)
// and converted to 32-bit colours as the SDL present does. The floor moves
// the same bytes with memcpy, blit by blit, and converts 640 x 480 indices
// through a table with a plain loop.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/frame_clock.h"
#include "app/globals.h"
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

void BM_Frame(benchmark::State& state) {
    const int iStage = static_cast<int>(state.range(0));
    if (!bReach(iStage)) {
        state.SkipWithError("the stage did not start");
        return;
    }
    plat::common::FrameConverter converter;
    LPDIRECTDRAWSURFACE pBack = pVelDraw->pGetDDSB();
    const plat::DirectDrawPalette* pPalette = pVelDraw->pGetDDSP()->pPalette();
    SHORT tick = iStage == 2 ? sScrollTick2 : sScrollTick1;
    for (auto _ : state) {
        DrawPlayFrame(iStage, tick);
        tick = static_cast<SHORT>(static_cast<WORD>(tick) + 1);
        converter.Convert(pBack->pPixels(), pBack->lPitch(), pPalette, kWidth, kHeight, Colours().data(), kWidth);
        benchmark::DoNotOptimize(Colours().data());
        benchmark::ClobberMemory();
    }
    const Scene& scene = g_scenes[iStage];
    state.counters["frame"] = static_cast<double>(scene.dwFrame);
    state.counters["objects"] = scene.iObjects;
    state.counters["blits"] = static_cast<double>(scene.blits.size());
}
BENCHMARK(BM_Frame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The parts of the frame on their own.
void BM_Compose(benchmark::State& state) {
    const int iStage = static_cast<int>(state.range(0));
    if (!bReach(iStage)) {
        state.SkipWithError("the stage did not start");
        return;
    }
    SHORT tick = iStage == 2 ? sScrollTick2 : sScrollTick1;
    for (auto _ : state) {
        DrawPlayFrame(iStage, tick);
        tick = static_cast<SHORT>(static_cast<WORD>(tick) + 1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Compose)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_Convert(benchmark::State& state) {
    if (!bReach(1)) {
        state.SkipWithError("the stage did not start");
        return;
    }
    plat::common::FrameConverter converter;
    LPDIRECTDRAWSURFACE pBack = pVelDraw->pGetDDSB();
    for (auto _ : state) {
        converter.Convert(pBack->pPixels(), pBack->lPitch(), pVelDraw->pGetDDSP()->pPalette(), kWidth, kHeight,
                          Colours().data(), kWidth);
        benchmark::DoNotOptimize(Colours().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Convert)->Unit(benchmark::kMicrosecond);

// The floor: every blit's rows moved by memcpy between buffers laid out like
// its surfaces, then a plain table conversion of a whole screen.
void BM_Floor(benchmark::State& state) {
    const int iStage = static_cast<int>(state.range(0));
    if (!bReach(iStage)) {
        state.SkipWithError("the stage did not start");
        return;
    }
    const std::vector<plat::control::BlitRecord>& blits = g_scenes[iStage].blits;
    std::size_t srcBytes = 1, dstBytes = 1, moved = 0;
    for (const auto& b : blits) {
        if (b.lWidth <= 0 || b.lHeight <= 0) continue;
        srcBytes = std::max(srcBytes, b.srcOffset + static_cast<std::size_t>(b.lHeight - 1) * b.lSrcPitch + b.lWidth);
        dstBytes = std::max(dstBytes, b.dstOffset + static_cast<std::size_t>(b.lHeight - 1) * b.lDstPitch + b.lWidth);
        moved += static_cast<std::size_t>(b.lWidth) * b.lHeight;
    }
    std::vector<BYTE> src(srcBytes, 7), dst(dstBytes, 0);
    std::vector<BYTE> screen(static_cast<std::size_t>(kWidth) * kHeight, 3);
    std::uint32_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x010101);
    for (auto _ : state) {
        for (const auto& b : blits)
            for (LONG r = 0; r < b.lHeight; ++r)
                std::memcpy(dst.data() + b.dstOffset + static_cast<std::size_t>(r) * b.lDstPitch,
                            src.data() + b.srcOffset + static_cast<std::size_t>(r) * b.lSrcPitch,
                            static_cast<std::size_t>(b.lWidth));
        std::uint32_t* out = Colours().data();
        for (std::size_t i = 0; i < screen.size(); ++i) out[i] = table[screen[i]];
        benchmark::DoNotOptimize(dst.data());
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.counters["blit_bytes"] = static_cast<double>(moved);
}
BENCHMARK(BM_Floor)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Prints, after the usual table, each frame's time over its floor's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_cpu[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* stage : {"1", "2"}) {
            const std::string frame = std::string("BM_Frame/") + stage, floor = std::string("BM_Floor/") + stage;
            if (!m_cpu.count(frame) || !m_cpu.count(floor) || m_cpu[floor] <= 0) continue;
            std::printf("stage %s: frame %.1f us, floor %.1f us, frame / floor = %.2f\n", stage, m_cpu[frame],
                        m_cpu[floor], m_cpu[frame] / m_cpu[floor]);
        }
    }

private:
    std::map<std::string, double> m_cpu;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (::chdir(TYVOK_DATA_DIR) != 0) {
        std::fprintf(stderr, "frame_bench: cannot enter %s\n", TYVOK_DATA_DIR);
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    StopGame();
    benchmark::Shutdown();
    return 0;
}
