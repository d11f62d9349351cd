// The headless backend: no window, no device; a virtual clock that moves in
// fixed steps, scripted events, frames kept in memory.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/backend/backend.h"
#include "platform/display.h"
#include "platform/headless/script_queue.h"
#include "platform/testing/headless.h"

namespace plat::headless {
namespace {

// Virtual time moves by itself: a step at every read of the clock and at
// every turn of the message loop.
constexpr std::uint64_t kStepUs = 20;

struct State {
    Config config;
    std::uint64_t us = 0;
    ScriptQueue script;
    bool keys[256] = {};
    bool bWindow = false;
    bool bClosePosted = false;
    End end = End::Running;
    std::vector<BYTE> screen;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    BYTE palette[256][3] = {};
    int shown = 0;
    std::vector<bool> shotDone;
    std::vector<std::uint64_t> rangeNext;  // next frame number a range shot writes
    std::vector<Report> reports;
    std::vector<MusicCommand> music;
    std::map<std::string, int> effects;
};

State g_state;

State& S() { return g_state; }

std::uint64_t NowMs() { return S().us / 1000; }

long long PlayFrame() { return S().config.playFrame ? S().config.playFrame() : -1; }

std::string ShotName(const Shot& shot, std::uint64_t frame) {
    std::string name = shot.file;
    if (shot.last != shot.at || shot.file.find("%d") != std::string::npos) {
        const std::size_t at = name.find("%d");
        if (at != std::string::npos) name.replace(at, 2, std::to_string(frame));
    }
    return name;
}

void WriteScreen(const std::string& file) {
    State& s = S();
    std::vector<BYTE> black;
    if (s.screen.empty()) black.assign(640u * 480u, 0);
    const std::vector<BYTE>& pixels = s.screen.empty() ? black : s.screen;
    const std::uint32_t w = s.screen.empty() ? 640 : s.width;
    const std::uint32_t h = s.screen.empty() ? 480 : s.height;
    if (!bWriteFrame(file, pixels, w, h, s.palette))
        std::fprintf(stderr, "tyvok-headless: cannot write %s\n", file.c_str());
}

// Shots due by time get the frame that is on the screen now.
void TakeTimedShots() {
    State& s = S();
    for (std::size_t i = 0; i < s.config.shots.size(); ++i) {
        const Shot& shot = s.config.shots[i];
        if (s.shotDone[i] || shot.bAtFrame || shot.at > NowMs()) continue;
        WriteScreen(shot.file);
        s.shotDone[i] = true;
    }
}

// Shots due by stage frame get the first frame shown once the counter is there.
void TakeFrameShots() {
    State& s = S();
    const long long frame = PlayFrame();
    if (frame < 0) return;
    for (std::size_t i = 0; i < s.config.shots.size(); ++i) {
        const Shot& shot = s.config.shots[i];
        if (s.shotDone[i] || !shot.bAtFrame) continue;
        while (s.rangeNext[i] <= shot.last && s.rangeNext[i] <= static_cast<std::uint64_t>(frame)) {
            WriteScreen(ShotName(shot, s.rangeNext[i]));
            ++s.rangeNext[i];
        }
        if (s.rangeNext[i] > shot.last) s.shotDone[i] = true;
    }
}

void Apply(const ScriptEvent& e) {
    State& s = S();
    switch (e.kind) {
    case ScriptEvent::Kind::Key:
        s.keys[e.iVirtKey & 0xFF] = e.bDown;
        if (e.bDown) backend::Enqueue(WM_KEYDOWN, static_cast<WPARAM>(e.iVirtKey), 0);
        break;
    case ScriptEvent::Kind::Activate:
        backend::Enqueue(WM_ACTIVATEAPP, e.bDown ? TRUE : FALSE, 0);
        break;
    case ScriptEvent::Kind::Lose:
        MarkAllSurfacesLost();
        break;
    }
}

void ApplyDueEvents() {
    State& s = S();
    for (std::size_t i : s.script.TakeDue(NowMs(), PlayFrame())) Apply(s.script.Event(i));
}

void CheckEnd() {
    State& s = S();
    if (s.bClosePosted || !s.bWindow) return;
    End reason = End::Running;
    if (s.config.untilMs && NowMs() >= *s.config.untilMs) reason = End::Until;
    else if (NowMs() >= s.config.boundMs) reason = End::Bound;
    if (reason == End::Running) return;
    s.end = reason;
    s.bClosePosted = true;
    backend::Enqueue(WM_CLOSE, 0, 0);
}

// The time at which something next happens by itself, when the program waits.
std::uint64_t NextWakeMs() {
    State& s = S();
    std::uint64_t next = s.config.boundMs;
    if (s.config.untilMs && *s.config.untilMs < next) next = *s.config.untilMs;
    return s.script.NextTimedMs(next);
}

}  // namespace

void Configure(Config config) {
    ResetSound();
    State& s = S();
    s = State{};
    s.config = std::move(config);
    s.script = ScriptQueue(s.config.events);
    s.shotDone.assign(s.config.shots.size(), false);
    for (const Shot& shot : s.config.shots) s.rangeNext.push_back(shot.at);
}

const Config& CurrentConfig() { return S().config; }
End EndReason() { return S().end; }
std::uint64_t VirtualMs() { return NowMs(); }
void AdvanceMs(std::uint64_t ms) { S().us += ms * 1000; }

void FinishShots() {
    State& s = S();
    for (std::size_t i = 0; i < s.config.shots.size(); ++i) {
        if (s.shotDone[i]) continue;
        const Shot& shot = s.config.shots[i];
        if (!shot.bAtFrame) {
            WriteScreen(shot.file);
        } else {
            for (std::uint64_t f = s.rangeNext[i]; f <= shot.last; ++f) WriteScreen(ShotName(shot, f));
        }
        s.shotDone[i] = true;
    }
}

void SetKey(int iVirtKey, bool bDown) { S().keys[iVirtKey & 0xFF] = bDown; }
const std::vector<BYTE>& ScreenIndices() { return S().screen; }
std::uint32_t ScreenWidth() { return S().width; }
std::uint32_t ScreenHeight() { return S().height; }
bool bWindowOpen() { return S().bWindow; }
int ShownFrames() { return S().shown; }
std::vector<Report>& Reports() { return S().reports; }
std::vector<MusicCommand>& MusicLog() { return S().music; }
std::map<std::string, int>& EffectCounts() { return S().effects; }

}  // namespace plat::headless

namespace plat::backend {

using namespace plat::headless;

bool OpenWindow(const char* pTitle) {
    (void)pTitle;
    S().bWindow = true;
    S().bClosePosted = false;
    return true;
}

void ShowWindow() {}

void BeforeDestroy() {
    if (S().config.beforeDestroy) S().config.beforeDestroy();
}

void CloseWindow() {
    State& s = S();
    s.bWindow = false;
    if (s.end == End::Running) s.end = End::Quit;
}

void PumpEvents(bool bWait) {
    State& s = S();
    s.us += kStepUs;
    ApplyDueEvents();
    CheckEnd();
    TakeTimedShots();
    if (!bWait) return;
    // Nothing came: the program sleeps until the next event that comes by time.
    const std::uint64_t wake = NextWakeMs();
    if (wake * 1000 > s.us) s.us = wake * 1000;
    ApplyDueEvents();
    CheckEnd();
    TakeTimedShots();
}

SHORT KeyState(int iVirtKey) {
    return S().keys[iVirtKey & 0xFF] ? static_cast<SHORT>(0x8000) : static_cast<SHORT>(0);
}

DWORD Ticks() {
    State& s = S();
    s.us += kStepUs;
    return static_cast<DWORD>(s.config.clockStartMs + NowMs());
}

void ShowMessageBox(const char* pText, const char* pCaption) { S().reports.push_back(Report{pCaption, pText}); }

bool SetDisplayMode(DWORD dwWidth, DWORD dwHeight) {
    (void)dwWidth;
    (void)dwHeight;
    return true;
}

void RestoreDisplayMode() {}

void Present(const DirectDrawSurface& front) {
    State& s = S();
    TakeTimedShots();
    s.width = front.dwWidth();
    s.height = front.dwHeight();
    s.screen.resize(static_cast<std::size_t>(s.width) * s.height);
    for (std::uint32_t y = 0; y < s.height; ++y)
        std::memcpy(s.screen.data() + static_cast<std::size_t>(y) * s.width,
                    front.pPixels() + static_cast<std::size_t>(y) * front.lPitch(), s.width);
    if (const DirectDrawPalette* pPal = front.pPalette()) {
        for (int i = 0; i < 256; ++i) {
            s.palette[i][0] = pPal->Entries()[i].peRed;
            s.palette[i][1] = pPal->Entries()[i].peGreen;
            s.palette[i][2] = pPal->Entries()[i].peBlue;
        }
    }
    ++s.shown;
    TakeFrameShots();
    if (s.config.onPresent) s.config.onPresent();
}

void HideCursor() {}

void FrameWork() { S().us += static_cast<std::uint64_t>(S().config.workMs) * 1000; }

}  // namespace plat::backend
