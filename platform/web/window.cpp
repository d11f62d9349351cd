// The web backend's window: the page's canvas, 640 x 480, which the page
// enlarges; the page's events as the game's messages; the browser's clock.
// The game's loop runs as it is written: whenever it waits, or turns without
// anything to do, it gives the browser its turn (emscripten_sleep, ASYNCIFY),
// so that the page draws, plays and takes input. As on the desktop, a wait
// sleeps: until the next frame is due, or until input comes (the page's
// events end it). library.js keeps the frames made and draws each when it
// is due (a timeout while one waits, none otherwise); before the loop blocks
// every waiting frame is due.
// A frame is kept as the game drew it, and turned into the canvas's colours
// only when it is drawn (platform/web/frame_ring.h).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>

#include "platform/backend/backend.h"
#include "platform/display.h"
#include "platform/options/video_options.h"
#include "platform/replay/input_record.h"
#include "platform/web/frame_ring.h"
#include "platform/web/web.h"

namespace plat {
namespace {

// While the game waits for input with a gamepad in, it looks at the pad this
// often (pads are polled); without one, the page's events end the wait, and
// it looks again this seldom anyway.
constexpr int kPadLookMs = 8;
constexpr int kIdleLookMs = 1000;
// A loop that never waits gives the browser its turn at least this often.
constexpr double kBusyYieldMs = 8.0;

struct Screen {
    bool bOpen = false;
    int iWidth = 640;
    int iHeight = 480;
    // The last frames made, in turn: the page draws each when it is due,
    // and passes over one a newer due one overtakes.
    web::FrameRing frames;
    double lastYieldMs = 0.0;
};

Screen g_screen;
std::function<std::optional<DWORD>()> g_frameDue;

// Before the loop blocks: the newest frame waiting is drawn.
void ShowWaitingFrames() {
    if (g_screen.bOpen && !web::bReplaying()) tyvok_canvas_show();
}

void Yield(int ms) {
    emscripten_sleep(static_cast<unsigned>(ms));
    g_screen.lastYieldMs = emscripten_get_now();
}

// Sleeps until input comes or ms have passed.
void WaitInput(int ms) {
    ShowWaitingFrames();
    tyvok_input_wait(std::max(ms, 0));
    g_screen.lastYieldMs = emscripten_get_now();
}

int LookMs() { return web::bGamepadConnected() ? kPadLookMs : kIdleLookMs; }

}  // namespace

// The page decides how the canvas is shown.
void SetVideoOptions(const VideoOptions& options) { (void)options; }

namespace backend {

bool OpenWindow(const char* pTitle) {
    (void)pTitle;
    if (!web::bStartReplay()) return false;
    web::PrepareMusic();
    // A replay takes its keys and its activation from its script only.
    if (!web::bReplaying()) web::StartInput();
    g_screen.lastYieldMs = emscripten_get_now();
    return true;
}

void ShowWindow() {}

void SetWindowTitle(const char* pTitle) { tyvok_page_title(pTitle); }

void CloseWindow() {
    g_screen.bOpen = false;
    // The page may start another game: this one's keys and focus events end here.
    emscripten_html5_remove_all_event_listeners();
    tyvok_page_closed();
}

void PumpEvents(bool bWait) {
    if (web::bReplaying()) {
        web::ReplayTurn(bWait);
        return;
    }
    const bool bPad = web::bPollGamepads();
    if (web::bTranslateInput() || bPad) return;
    if (bWait) {
        // Until the page's events or a pad bring something.
        while (!web::bInputWaiting()) {
            WaitInput(LookMs());
            if (web::bPollGamepads()) break;
        }
        web::bTranslateInput();
        return;
    }
    if (emscripten_get_now() - g_screen.lastYieldMs >= kBusyYieldMs) {
        Yield(0);
        web::bTranslateInput();
    }
}

void WaitEvents(DWORD dwMilliseconds) {
    if (web::bReplaying()) {
        web::ReplayIdle();  // takes no virtual time, as on the headless backend
        return;
    }
    const bool bPad = web::bPollGamepads();
    if (web::bTranslateInput() || bPad) return;
    // Port: the title menu waits a little between its polls of the keys.
    // Here the keys change only by the page's events, and a poll that sees
    // the same keys does nothing: without a gamepad (which is polled) or a
    // demo played back (whose lines come by turns of the loop), the wait
    // lasts until an event comes, so that an idle title costs nothing.
    const bool bUntilInput = !replay::bPlaybackActive() && !web::bGamepadConnected();
    const double until = emscripten_get_now() + (bUntilInput ? kIdleLookMs : dwMilliseconds);
    while (!web::bInputWaiting()) {
        const double left = until - emscripten_get_now();
        if (left <= 0) break;
        WaitInput(std::min(static_cast<int>(left) + 1, LookMs()));
        if (web::bPollGamepads()) break;
    }
    web::bTranslateInput();
}

void SleepUntil(DWORD dwTicks) {
    if (web::bReplaying()) {
        web::ReplayIdle();
        return;
    }
    // The browser's timer fires a little late rather than early; the frame
    // clock counts from its base, so a late wake-up does not add up. (A
    // frame due meanwhile is drawn by the page's own timeout.)
    const int left = static_cast<int>(dwTicks - Ticks());
    if (left > 0) Yield(left);
}

SHORT KeyState(int iVirtKey) {
    if (web::bReplaying()) return web::ReplayKeyState(iVirtKey);
    const bool bDown = web::bKeyHeld(iVirtKey) || web::bGamepadHeld(iVirtKey);
    return bDown ? static_cast<SHORT>(0x8000) : static_cast<SHORT>(0);
}

DWORD Ticks() {
    if (web::bReplaying()) return web::ReplayTicks();
    return static_cast<DWORD>(static_cast<std::uint64_t>(emscripten_get_now()));
}

void ShowMessageBox(const char* pText, const char* pCaption) { tyvok_page_message(pText, pCaption); }

bool SetDisplayMode(DWORD dwWidth, DWORD dwHeight) {
    g_screen.iWidth = static_cast<int>(dwWidth);
    g_screen.iHeight = static_cast<int>(dwHeight);
    g_screen.frames.Resize(g_screen.iWidth, g_screen.iHeight);
    g_screen.bOpen = tyvok_canvas_open(g_screen.iWidth, g_screen.iHeight) != 0;
    return g_screen.bOpen;
}

void RestoreDisplayMode() {}

void Present(const DirectDrawSurface& front) {
    if (!g_screen.bOpen) return;
    if (web::bReplaying()) web::ReplayBeforePresent();
    const int slot = g_screen.frames.Put(front);
    // (A replay draws at once, and asks its virtual clock nothing more.)
    double dueMs = 0;
    if (g_frameDue && !web::bReplaying()) {
        if (const auto due = g_frameDue()) {
            // From the browser's clock itself, not its whole ms (Ticks), so
            // that the due times keep their 15 ms steps to the fraction.
            const double now = emscripten_get_now();
            const auto ticks = static_cast<DWORD>(static_cast<std::uint64_t>(now));
            dueMs = static_cast<int>(*due - ticks) - (now - static_cast<double>(static_cast<std::uint64_t>(now)));
        }
    }
    tyvok_canvas_put(slot, g_screen.iWidth, g_screen.iHeight, web::bReplaying() ? 1 : 0, dueMs);
    if (web::bReplaying()) web::ReplayPresented(front);
}

void HideCursor() { tyvok_canvas_hide_cursor(); }

FrameVerdict ImposedVerdict(DWORD dwStageFrame) {
    return web::bReplaying() ? web::ReplayVerdict(dwStageFrame) : FrameVerdict::Clock;
}

}  // namespace backend

void web::SetFrameDue(std::function<std::optional<DWORD>()> due) { g_frameDue = std::move(due); }

}  // namespace plat

// The frame in this slot of the ring as the canvas is to show it (bCopy:
// in a picture of its own), iWidth x iHeight RGBA bytes; valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* tyvok_frame_rgba(int iSlot, int bCopy) {
    return bCopy != 0 ? plat::g_screen.frames.pCopy(iSlot) : plat::g_screen.frames.pDraw(iSlot);
}

// The rows the last tyvok_frame_rgba(slot, 0) changed: first * 65536 + how many.
extern "C" EMSCRIPTEN_KEEPALIVE int tyvok_frame_changed_rows() {
    const auto rows = plat::g_screen.frames.ChangedRows();
    return rows.iFirst * 65536 + rows.iCount;
}
