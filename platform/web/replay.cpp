// The web backend's replay: the harness's key script on the harness's
// virtual clock (platform/replay/scripted_clock.h) instead of the page's keys
// and the browser's clock, so that the canvas shows the frames tyvok-headless
// draws for the same script. The browser still gets its turn now and then;
// that costs no virtual time. At the holds the page asked for, the replay
// stops with the frame on the canvas until the page lets it go on.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "platform/replay/scripted_clock.h"
#include "platform/web/replay_options.h"
#include "platform/web/web.h"

namespace plat::web {
namespace {

constexpr double kBusyYieldMs = 8.0;
constexpr unsigned kHoldLookMs = 10;
constexpr unsigned kRestLookMs = 100;
constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

struct Replay {
    bool bOn = false;
    replay::ScriptedClock clock;
    std::vector<std::uint64_t> holdMs;
    std::vector<std::uint64_t> holdFrames;
    std::size_t nextHoldMs = 0;
    std::size_t nextHoldFrame = 0;
    std::vector<std::uint8_t> screen;  // the indices of the frame on the canvas
    double lastYieldMs = 0.0;
};

Replay g_replay;

replay::GameProgress Progress() { return replay::ProgressOf(GetReplayOptions().progress); }

void ApplyDue() {
    const replay::GameProgress p = Progress();
    g_replay.clock.ApplyDue(p.playFrame, p.turns);
}

void LetBrowserRun() {
    if (emscripten_get_now() - g_replay.lastYieldMs < kBusyYieldMs) return;
    emscripten_sleep(0);
    g_replay.lastYieldMs = emscripten_get_now();
}

void Hold(const std::string& label) {
    tyvok_page_hold(label.c_str(), g_replay.screen.data(), static_cast<int>(g_replay.screen.size()));
    while (tyvok_page_holding() != 0) emscripten_sleep(kHoldLookMs);
    g_replay.lastYieldMs = emscripten_get_now();
}

void HoldByTime() {
    Replay& r = g_replay;
    while (r.nextHoldMs < r.holdMs.size() && r.holdMs[r.nextHoldMs] <= r.clock.NowMs())
        Hold("ms:" + std::to_string(r.holdMs[r.nextHoldMs++]));
}

}  // namespace

bool bStartReplay() {
    const ReplayOptions& o = GetReplayOptions();
    if (o.keyScript.empty()) return true;
    std::string error;
    auto events = replay::ParseKeyScript(o.keyScript, error);
    if (!events) {
        std::fprintf(stderr, "tyvok: %s: %s\n", o.keyScriptName.c_str(), error.c_str());
        return false;
    }
    Replay& r = g_replay;
    r.bOn = true;
    r.clock = replay::ScriptedClock(std::move(*events), o.clockStartMs, o.workMs);
    r.holdMs = o.holdMs;
    r.holdFrames = o.holdFrames;
    std::sort(r.holdMs.begin(), r.holdMs.end());
    std::sort(r.holdFrames.begin(), r.holdFrames.end());
    r.screen.assign(640u * 480u, 0);
    r.lastYieldMs = emscripten_get_now();
    return true;
}

bool bReplaying() { return g_replay.bOn; }

FrameVerdict ReplayVerdict(DWORD dwStageFrame) {
    return g_replay.clock.bLate(dwStageFrame) ? FrameVerdict::Late : FrameVerdict::Clock;
}

void ReplayTurn(bool bWait) {
    Replay& r = g_replay;
    r.clock.Step();
    ApplyDue();
    HoldByTime();
    if (bWait) {
        // Nothing came: the program sleeps until the next event that comes by time.
        std::uint64_t wake = r.clock.NextTimedMs(kNever);
        if (wake == kNever && r.nextHoldMs < r.holdMs.size()) wake = r.holdMs[r.nextHoldMs];
        if (wake == kNever) {
            // The script has nothing more to say: the replay rests at its end.
            for (;;) emscripten_sleep(kRestLookMs);
        }
        r.clock.SleepUntilMs(wake);
        ApplyDue();
        HoldByTime();
    }
    LetBrowserRun();
}

void ReplayIdle() { LetBrowserRun(); }

DWORD ReplayTicks() {
    return g_replay.clock.Ticks(Progress().updates);
}

SHORT ReplayKeyState(int iVirtKey) { return g_replay.clock.KeyState(iVirtKey); }

void ReplayBeforePresent() { HoldByTime(); }

void ReplayPresented(const DirectDrawSurface& front) {
    Replay& r = g_replay;
    const std::uint32_t w = std::min<std::uint32_t>(front.dwWidth(), 640);
    const std::uint32_t h = std::min<std::uint32_t>(front.dwHeight(), 480);
    r.screen.assign(static_cast<std::size_t>(w) * h, 0);
    for (std::uint32_t y = 0; y < h; ++y)
        std::memcpy(r.screen.data() + static_cast<std::size_t>(y) * w,
                    front.pPixels() + static_cast<std::size_t>(y) * front.lPitch(), w);
    const long long frame = Progress().playFrame;
    if (frame < 0) return;
    while (r.nextHoldFrame < r.holdFrames.size() && r.holdFrames[r.nextHoldFrame] <= static_cast<std::uint64_t>(frame))
        Hold("frame:" + std::to_string(r.holdFrames[r.nextHoldFrame++]));
    LetBrowserRun();
}

}  // namespace plat::web
