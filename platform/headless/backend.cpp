// The headless backend: no window, no device; a virtual clock that moves in
// fixed steps, scripted events, frames kept in memory.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "platform/backend/backend.h"
#include "platform/display.h"
#include "platform/replay/scripted_clock.h"
#include "platform/testing/headless.h"
#include "platform/testing/observer.h"

namespace plat::headless {
namespace {

// Configure replaces this whole object, so a field added here with a default initialiser starts
// afresh in each run with no further code.
struct State {
    Config config;
    replay::ScriptedClock clock;
    bool bWindow = false;
    std::string title;
    bool bClosePosted = false;
    End end = End::Running;
    ShownFrame screen;
    int shown = 0;
    Waits waits;
    std::vector<Report> reports;
    std::vector<MusicCommand> music;
    std::map<std::string, int> effects;
};

State g_headless;

std::uint64_t NowMs() { return g_headless.clock.NowMs(); }

replay::GameProgress Progress() { return replay::ProgressOf(g_headless.config.progress); }

void Notify(const std::function<void()>& observer) {
    if (observer) observer();
}

// The records of what the shared services were asked to do.
void WatchServices() {
    // The two callbacks capture nothing and reach g_headless by name, so they stay valid when its
    // contents are assigned anew.
    control::Observer observer;
    observer.effectPlayed = [](const DirectSoundBuffer& buffer) { ++g_headless.effects[buffer.Label()]; };
    observer.musicCommand = [](const std::string& command, bool bSucceeded) {
        g_headless.music.push_back(MusicCommand{command, bSucceeded});
    };
    control::SetObserver(std::move(observer));
}

void ApplyDueEvents() {
    const replay::GameProgress p = Progress();
    g_headless.clock.ApplyDue(p.playFrame, p.turns);
}

// Posts WM_CLOSE at most once for an open window, since bClosePosted turns later calls away.
// untilMs is tested before boundMs: if both are 5000 and the clock reads 5000, the reason is
// End::Until.
void CheckEnd() {
    State& s = g_headless;
    if (s.bClosePosted || !s.bWindow) return;
    End reason = End::Running;
    if (s.config.untilMs && NowMs() >= *s.config.untilMs) reason = End::Until;
    else if (NowMs() >= s.config.boundMs) reason = End::Bound;
    if (reason == End::Running) return;
    // Set before the window closes, so that CloseWindow finds a reason here and does not put Quit
    // in its place.
    s.end = reason;
    s.bClosePosted = true;
    backend::Enqueue(WM_CLOSE, 0, 0);
}

// The time at which something next happens by itself, when the program waits.
std::uint64_t NextWakeMs() {
    State& s = g_headless;
    // The limit given to the clock is the smaller of the two end times: a boundMs of 60000 and an
    // untilMs of 5000 pass 5000. Without untilMs, boundMs alone is the limit.
    std::uint64_t next = s.config.boundMs;
    if (s.config.untilMs && *s.config.untilMs < next) next = *s.config.untilMs;
    return s.clock.NextTimedMs(next);
}

}  // namespace

void Configure(Config config) {
    // The music piece and the recorded effect starts hold times read from the old clock, so they
    // are dropped before a new clock takes over.
    ResetSound();
    State& s = g_headless;
    s = State{};
    s.config = std::move(config);
    // The script is the clock's from now on: a long one is not kept twice.
    s.clock = replay::ScriptedClock(std::move(s.config.events), s.config.clockStartMs, s.config.workMs);
    WatchServices();
}

// Its events were moved into the clock by Configure, so the script cannot be read back from here.
const Config& CurrentConfig() { return g_headless.config; }
End EndReason() { return g_headless.end; }
bool bScriptFinished() { return g_headless.clock.bScriptFinished(); }

// Ends the run with the same reason as reaching untilMs, whatever the clock reads. Without an open
// window, or once a close is posted, it does nothing.
void EndRun() {
    State& s = g_headless;
    if (s.bClosePosted || !s.bWindow) return;
    s.end = End::Until;
    s.bClosePosted = true;
    backend::Enqueue(WM_CLOSE, 0, 0);
}
std::uint64_t VirtualMs() { return NowMs(); }
// The end of the run is not checked here; that waits for the next PumpEvents.
void AdvanceMs(std::uint64_t ms) { g_headless.clock.AdvanceMs(ms); }

void SetKey(int iVirtKey, bool bDown) { g_headless.clock.SetKey(iVirtKey, bDown); }
const ShownFrame& Screen() { return g_headless.screen; }
const std::vector<BYTE>& ScreenIndices() { return g_headless.screen.indices; }
bool bWindowOpen() { return g_headless.bWindow; }
const std::string& WindowTitle() { return g_headless.title; }
int ShownFrames() { return g_headless.shown; }
const Waits& WaitsAsked() { return g_headless.waits; }
std::vector<Report>& Reports() { return g_headless.reports; }
std::vector<MusicCommand>& MusicLog() { return g_headless.music; }
std::map<std::string, int>& EffectCounts() { return g_headless.effects; }

}  // namespace plat::headless

namespace plat::backend {

using namespace plat::headless;

bool OpenWindow(const char* pTitle) {
    g_headless.title = pTitle != nullptr ? pTitle : "";
    g_headless.bWindow = true;
    // Cleared so that a window opened again can be sent a close of its own.
    g_headless.bClosePosted = false;
    return true;
}

void ShowWindow() {}

void SetWindowTitle(const char* pTitle) { g_headless.title = pTitle; }

void CloseWindow() {
    State& s = g_headless;
    s.bWindow = false;
    // A close asked for by CheckEnd or EndRun has already stored Until or Bound; only a run still
    // marked Running counts as a quit.
    if (s.end == End::Running) s.end = End::Quit;
}

// One turn: the clock steps first, then due events are applied and the end is checked, so onTurn
// sees the results of both. With bWait the last three steps run again after the sleep, and onTurn
// is therefore called twice in one call.
void PumpEvents(bool bWait) {
    State& s = g_headless;
    s.clock.Step();
    ApplyDueEvents();
    CheckEnd();
    Notify(s.config.onTurn);
    if (!bWait) return;
    // Nothing came: the program sleeps until the next event that comes by time.
    s.clock.SleepUntilMs(NextWakeMs());
    ApplyDueEvents();
    CheckEnd();
    Notify(s.config.onTurn);
}

// Records the request and returns at once; virtual time does not move here.
void WaitEvents(DWORD dwMilliseconds) {
    ++g_headless.waits.idle;
    g_headless.waits.dwLastIdleMs = dwMilliseconds;
}

SHORT KeyState(int iVirtKey) { return g_headless.clock.KeyState(iVirtKey); }

DWORD Ticks() {
    return g_headless.clock.Ticks(Progress().updates);
}

void SleepUntil(DWORD dwTicks) {
    Waits& w = g_headless.waits;
    ++w.sleeps;
    // Put on the same scale as dwTicks by adding the start value, so the two can be compared: a
    // clockStartMs of 1000 and 250 ms of virtual time give 1250. The cast keeps the low 32 bits.
    w.dwLastSleepFrom = static_cast<DWORD>(g_headless.config.clockStartMs + NowMs());
    w.dwLastSleepUntil = dwTicks;
}

// Report takes the caption first, the reverse of the parameter order.
void ShowMessageBox(const char* pText, const char* pCaption) { g_headless.reports.push_back(Report{pCaption, pText}); }

bool SetDisplayMode(DWORD dwWidth, DWORD dwHeight) {
    (void)dwWidth;
    (void)dwHeight;
    return true;
}

void RestoreDisplayMode() {}

void Present(const DirectDrawSurface& front) {
    ShownFrame& screen = g_headless.screen;
    // Called before a pixel is copied, while screen still holds the previous frame; onPresent runs
    // after the copy and the count, so it sees the new one.
    Notify(g_headless.config.beforePresent);
    screen.width = front.dwWidth();
    screen.height = front.dwHeight();
    screen.indices.resize(static_cast<std::size_t>(screen.width) * screen.height);
    // Rows are packed without padding in screen, while the surface advances by its pitch. With a
    // width of 640 and a pitch of 656, row 2 is read at offset 1312 and written at 1280.
    for (std::uint32_t y = 0; y < screen.height; ++y)
        std::memcpy(screen.indices.data() + static_cast<std::size_t>(y) * screen.width,
                    front.pPixels() + static_cast<std::size_t>(y) * front.lPitch(), screen.width);
    // A surface without a palette leaves the colours of the previous frame in place.
    if (const DirectDrawPalette* pPal = front.pPalette()) {
        for (int i = 0; i < 256; ++i) {
            screen.palette[i][0] = pPal->Entries()[i].peRed;
            screen.palette[i][1] = pPal->Entries()[i].peGreen;
            screen.palette[i][2] = pPal->Entries()[i].peBlue;
        }
    }
    ++g_headless.shown;
    Notify(g_headless.config.onPresent);
}

void HideCursor() {}

FrameVerdict ImposedVerdict(DWORD dwStageFrame) {
    return g_headless.clock.bLate(dwStageFrame) ? FrameVerdict::Late : FrameVerdict::Clock;
}

}  // namespace plat::backend
