#include "platform/window.h"

#include <cstdio>
#include <deque>
#include <string>
#include <thread>

#include "platform/backend/backend.h"
#include "platform/replay/input_hooks.h"
#include "platform/replay/input_record.h"
#include "platform/testing/observer.h"

namespace plat {

struct Window {
    WNDPROC pProc = nullptr;
    bool bAlive = false;
};

namespace {

struct WindowClass {
    std::string name;
    WNDPROC pProc = nullptr;
};

WindowClass g_class;
Window g_window;
std::deque<MSG> g_queue;
bool g_bQuitPosted = false;
int g_iQuitCode = 0;

bool bQueueHasMessage() { return !g_queue.empty() || g_bQuitPosted; }

// Reads the backend's events, then what a script played back has due; true
// when the script applied a line or has ended. While a script plays, the
// backend is never waited on: the script's own lines come without events.
bool bPump(bool bWait) {
    backend::PumpEvents(bWait && !replay::bPlaybackActive());
    replay::input::TapKeyState();
    return replay::input::bStep();
}

void Nap() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

}  // namespace

namespace backend {

void Enqueue(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (!g_window.bAlive) return;
    replay::input::TapMessage(uMsg, wParam);
    if (!replay::input::bPass(uMsg, wParam)) return;
    g_queue.push_back(MSG{&g_window, uMsg, wParam, lParam});
}

void Send(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (!g_window.bAlive) return;
    replay::input::TapMessage(uMsg, wParam);
    if (!replay::input::bPass(uMsg, wParam)) return;
    g_window.pProc(&g_window, uMsg, wParam, lParam);
}

}  // namespace backend

namespace detail {

void QueueMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (g_window.bAlive) g_queue.push_back(MSG{&g_window, uMsg, wParam, lParam});
}

void SendToWindow(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (g_window.bAlive) g_window.pProc(&g_window, uMsg, wParam, lParam);
}

}  // namespace detail

BOOL RegisterWindowClass(const char* pClassName, WNDPROC pProc) {
    if (pClassName == nullptr || pProc == nullptr) return FALSE;
    g_class = WindowClass{pClassName, pProc};
    return TRUE;
}

HWND CreateGameWindow(const char* pClassName, const char* pTitle) {
    if (pClassName == nullptr || g_class.name != pClassName || g_window.bAlive) return nullptr;
    if (!backend::OpenWindow(pTitle)) return nullptr;
    g_window.pProc = g_class.pProc;
    g_window.bAlive = true;
    // A quit posted before the window existed (a fatal report at start-up)
    // stays: the loop finds it before the first frame.
    return &g_window;
}

void ShowGameWindow(HWND hWnd) {
    if (hWnd != &g_window || !g_window.bAlive) return;
    backend::ShowWindow();
    // A window that appears becomes the active one at once, before anything
    // else is done with it.
    g_window.pProc(hWnd, WM_ACTIVATEAPP, TRUE, 0);
}

BOOL DestroyWindow(HWND hWnd) {
    if (hWnd != &g_window || !g_window.bAlive) return FALSE;
    control::NoteWindowDestroying();
    g_window.pProc(hWnd, WM_DESTROY, 0, 0);
    g_window.bAlive = false;
    // Messages still waiting for the window go with it; a posted quit stays.
    std::deque<MSG> kept;
    for (const MSG& m : g_queue)
        if (m.hwnd != &g_window) kept.push_back(m);
    g_queue.swap(kept);
    backend::CloseWindow();
    return TRUE;
}

BOOL SetWindowText(HWND hWnd, const char* pText) {
    if (hWnd != &g_window || !g_window.bAlive || pText == nullptr) return FALSE;
    backend::SetWindowTitle(pText);
    return TRUE;
}

LRESULT DefWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    (void)wParam;
    (void)lParam;
    if (uMsg == WM_CLOSE) DestroyWindow(hWnd);
    return 0;
}

BOOL PeekMessage(MSG* pMsg) {
    if (!bQueueHasMessage()) bPump(false);
    if (!g_queue.empty()) {
        if (pMsg != nullptr) *pMsg = g_queue.front();
        return TRUE;
    }
    if (g_bQuitPosted) {
        if (pMsg != nullptr) *pMsg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(g_iQuitCode), 0};
        return TRUE;
    }
    return FALSE;
}

BOOL GetMessage(MSG* pMsg) {
    while (!bQueueHasMessage())
        if (!bPump(true) && replay::bPlaybackActive()) Nap();
    MSG m;
    if (!g_queue.empty()) {
        m = g_queue.front();
        g_queue.pop_front();
    } else {
        // The quit message comes when nothing else waits, and ends the loop.
        m = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(g_iQuitCode), 0};
        g_bQuitPosted = false;
    }
    if (pMsg != nullptr) *pMsg = m;
    return m.message == WM_QUIT ? FALSE : TRUE;
}

void TranslateMessage(const MSG* pMsg) { (void)pMsg; }

LRESULT DispatchMessage(const MSG* pMsg) {
    if (pMsg == nullptr || pMsg->hwnd != &g_window || !g_window.bAlive) return 0;
    return g_window.pProc(pMsg->hwnd, pMsg->message, pMsg->wParam, pMsg->lParam);
}

void WaitMessage() {
    while (!bQueueHasMessage()) {
        // A script's next line may change what the loop does (a pause ends).
        if (bPump(true) && replay::bPlaybackActive()) return;
        if (replay::bPlaybackActive()) Nap();
    }
}

BOOL WaitMessageTimeout(DWORD dwMilliseconds) {
    if (!bQueueHasMessage()) backend::WaitEvents(dwMilliseconds);
    return bQueueHasMessage() ? TRUE : FALSE;
}

BOOL PostMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (hWnd != &g_window || !g_window.bAlive) return FALSE;
    g_queue.push_back(MSG{hWnd, uMsg, wParam, lParam});
    return TRUE;
}

void PostQuitMessage(int iExitCode) {
    g_bQuitPosted = true;
    g_iQuitCode = iExitCode;
}

SHORT GetAsyncKeyState(int iVirtKey) {
    return replay::bPlaybackActive() ? replay::input::KeyState(iVirtKey) : backend::KeyState(iVirtKey);
}

FrameVerdict ImposedFrameVerdict(DWORD dwStageFrame) {
    if (replay::input::bImposesVerdict()) return replay::input::bLate(dwStageFrame) ? FrameVerdict::Late : FrameVerdict::OnTime;
    return backend::ImposedVerdict(dwStageFrame);
}

void SetCursor(const void* pCursor) {
    if (pCursor == nullptr) backend::HideCursor();
}

DWORD timeGetTime() { return backend::Ticks(); }

void SleepUntil(DWORD dwTicks) { backend::SleepUntil(dwTicks); }

int MessageBox(HWND hWnd, const char* pText, const char* pCaption, UINT uType) {
    (void)hWnd;
    (void)uType;
    const char* text = pText != nullptr ? pText : "";
    const char* caption = pCaption != nullptr ? pCaption : "";
    // One line on stderr whatever the display: the text's line breaks become spaces.
    std::string line = std::string(caption) + ": " + text;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    std::fprintf(stderr, "tyvok: %s\n", line.c_str());
    backend::ShowMessageBox(text, caption);
    return 1;
}

}  // namespace plat
