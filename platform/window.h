// Window, message queue, keyboard, cursor, clock and message box: the services
// the game's entry point and loop call. The queue and dispatch are shared; the
// backend (SDL or headless) feeds events in and shows the window.
#pragma once

#include "platform/types.h"

namespace plat {

struct Window;
using HWND = Window*;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_KEYDOWN = 0x0100;
// Port: a key the game reads was let go. The backends send it to the window
// procedure as they read the release, with the key already up, instead of
// queueing it: it takes no turn of the loop of its own, so a run's turns and
// clock stay what they are without it.
inline constexpr UINT WM_KEYUP = 0x0101;

// Virtual keys the game polls.
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_ADD = 0x6B;
inline constexpr int VK_SUBTRACT = 0x6D;
inline constexpr int VK_F1 = 0x70;
inline constexpr int VK_F11 = 0x7A;
inline constexpr int VK_F12 = 0x7B;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Window class and window.
BOOL RegisterWindowClass(const char* pClassName, WNDPROC pProc);
HWND CreateGameWindow(const char* pClassName, const char* pTitle);
void ShowGameWindow(HWND hWnd);  // sends the first activation before it returns
BOOL DestroyWindow(HWND hWnd);   // sends WM_DESTROY, then closes the window
LRESULT DefWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
// The window's title bar (the browser's page shows it in its own way).
BOOL SetWindowText(HWND hWnd, const char* pText);

// Message loop.
BOOL PeekMessage(MSG* pMsg);  // looks without removing
BOOL GetMessage(MSG* pMsg);   // FALSE for WM_QUIT
void TranslateMessage(const MSG* pMsg);
LRESULT DispatchMessage(const MSG* pMsg);
void WaitMessage();
// Waits until a message is waiting or dwMilliseconds have passed, whichever
// comes first; TRUE when a message waits.
BOOL WaitMessageTimeout(DWORD dwMilliseconds);
BOOL PostMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int iExitCode);

// Keyboard: the high bit is set while the key is held.
SHORT GetAsyncKeyState(int iVirtKey);

// Cursor: null hides it.
void SetCursor(const void* pCursor);

// Milliseconds, 32-bit, wrapping.
DWORD timeGetTime();
// Returns once timeGetTime() has reached dwTicks (wrapping; at once when it
// has already): asleep most of the time, the last stretch finished precisely.
void SleepUntil(DWORD dwTicks);

// What a script played back says of a stage frame's clock check: late, on
// time, or nothing, and then the frame clock decides by the time.
enum class FrameVerdict { Clock, Late, OnTime };
FrameVerdict ImposedFrameVerdict(DWORD dwStageFrame);

// A box with an OK button; always also one line on stderr.
inline constexpr UINT MB_OK = 0;
int MessageBox(HWND hWnd, const char* pText, const char* pCaption, UINT uType);

}  // namespace plat
