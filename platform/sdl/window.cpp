// The SDL window: desktop fullscreen (never a mode change) or a window of
// any size, Alt+Enter between them, the keyboard grabbed in fullscreen so
// that the desktop does not take the game's key combinations (Alt+F4 still
// closes), F10 for a screenshot; SDL events turn into the game's messages,
// the player's keys into the actions' virtual keys.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/options/key_bindings.h"
#include "platform/options/video_options.h"
#include "platform/sdl/gl_probe.h"
#include "platform/sdl/helpers/renderer_choice.h"
#include "platform/sdl/present_clock.h"
#include "platform/sdl/sdl_video.h"

#ifndef TYVOK_APP_ID
#define TYVOK_APP_ID "tyvok"
#endif

namespace plat {
namespace {

// A held key bound to no action still counts as held.
constexpr std::uint32_t kHeldBit = 1u << 31;

struct WindowState {
    VideoOptions options;
    SDL_Window* pWindow = nullptr;
    bool bActive = false;  // as last told to the game
    // The keyboard as the events so far have left it, so that a key-down
    // message is handled while its key still reads as held, even when the
    // key-up is already waiting: for each held key the actions it was bound
    // to when it went down, and for each action how many keys hold it.
    std::uint32_t held[SDL_NUM_SCANCODES] = {};
    int holding[kActionCount] = {};
    // An Enter that switched the display, or an Alt+F4, is no key for the game.
    bool swallowed[SDL_NUM_SCANCODES] = {};
    std::unordered_map<SDL_Keycode, std::uint32_t> bound;  // key -> actions, one bit each
    WindowChoice choice;
};

WindowState g_window;

SDL_Keycode KeycodeOf(const std::string& name) {
    return SDL_GetKeyFromName(name == "Comma" ? "," : name.c_str());
}

void BindKeys() {
    g_window.bound.clear();
    const KeyBindings& bindings = GetKeyBindings();
    for (std::size_t a = 0; a < kActionCount; ++a)
        for (const std::string& name : bindings.keys[a]) {
            const SDL_Keycode key = KeycodeOf(name);
            if (key != SDLK_UNKNOWN) g_window.bound[key] |= 1u << a;
        }
}

// The virtual key of the first action a key is bound to; 0 for a key the game does not read.
int VirtualKeyOf(std::uint32_t actions) {
    for (std::size_t a = 0; a < kActionCount; ++a)
        if ((actions & (1u << a)) != 0) return Actions()[a].iVirtKey;
    return 0;
}

void Press(SDL_Scancode sc, SDL_Keycode key) {
    if (g_window.held[sc] != 0) return;
    const auto it = g_window.bound.find(key);
    // A key the game does not read is held too, as "no action".
    const std::uint32_t actions = it != g_window.bound.end() ? it->second : 0;
    g_window.held[sc] = actions | kHeldBit;
    for (std::size_t a = 0; a < kActionCount; ++a)
        if ((actions & (1u << a)) != 0) ++g_window.holding[a];
}

void Release(SDL_Scancode sc) {
    for (std::size_t a = 0; a < kActionCount; ++a)
        if ((g_window.held[sc] & (1u << a)) != 0) --g_window.holding[a];
    g_window.held[sc] = 0;
}

void ReleaseAll() {
    for (std::uint32_t& h : g_window.held) h = 0;
    for (int& n : g_window.holding) n = 0;
}

// Port: the keys held when the window loses the focus are let go, each with
// its key-up, as the recorded run's lines let them go.
void ReleaseAllWithKeyUps() {
    std::vector<int> released;
    for (std::uint32_t h : g_window.held)
        if (const int vk = VirtualKeyOf(h); vk != 0) released.push_back(vk);
    ReleaseAll();
    for (int vk : released) backend::Send(WM_KEYUP, static_cast<WPARAM>(vk), 0);
}

bool bFullscreen() { return g_window.pWindow != nullptr && (SDL_GetWindowFlags(g_window.pWindow) & SDL_WINDOW_FULLSCREEN) != 0; }

// On the whole screen the keyboard is the game's, unless the player said otherwise.
void GrabKeyboard() {
    SDL_SetWindowKeyboardGrab(g_window.pWindow, bFullscreen() && g_window.options.bGrabKeyboard ? SDL_TRUE : SDL_FALSE);
}

void SetFullscreen(bool bFull) {
    if (g_window.pWindow == nullptr) return;
    SDL_SetWindowFullscreen(g_window.pWindow, bFull ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    GrabKeyboard();
}

void SaveScreenshot() {
    std::string pathOrError;
    if (sdl::bSaveScreenshot(pathOrError)) std::fprintf(stderr, "tyvok: screenshot %s\n", pathOrError.c_str());
    else std::fprintf(stderr, "tyvok: no screenshot: %s\n", pathOrError.c_str());
}

void SetActive(bool bActive) {
    if (bActive == g_window.bActive) return;
    g_window.bActive = bActive;
    backend::Enqueue(WM_ACTIVATEAPP, bActive ? TRUE : FALSE, 0);
}

// The window's first size: the one kept from an earlier run, else the
// largest multiple up to the one asked for; either no larger than the desktop.
void FirstWindowSize(int& w, int& h) {
    SDL_Rect usable{0, 0, 1 << 14, 1 << 14};
    SDL_GetDisplayUsableBounds(0, &usable);
    if (g_window.options.iWindowWidth > 0 && g_window.options.iWindowHeight > 0) {
        w = std::min(g_window.options.iWindowWidth, std::max(usable.w, 320));
        h = std::min(g_window.options.iWindowHeight, std::max(usable.h, 240));
        return;
    }
    int scale = g_window.options.iScale > 0 ? g_window.options.iScale : 1;
    while (scale > 1 && (640 * scale > usable.w || 480 * scale > usable.h)) --scale;
    w = 640 * scale;
    h = 480 * scale;
}

// Turns one event into messages; true when it posted a key-down, after which
// the caller stops reading events until the game has handled that message.
bool bTranslate(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        backend::Enqueue(WM_CLOSE, 0, 0);
        return false;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            sdl::RefreshGamepads();
            SetActive(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            ReleaseAllWithKeyUps();
            sdl::ReleaseGamepads();
            SetActive(false);
            break;
        case SDL_WINDOWEVENT_ENTER: backend::Enqueue(WM_SETCURSOR, 0, 0); break;
        case SDL_WINDOWEVENT_CLOSE: backend::Enqueue(WM_CLOSE, 0, 0); break;
        case SDL_WINDOWEVENT_RESIZED:
            // The player (or the desktop for them) resized the window: its
            // size is kept for the next run. Only this event tells it; the
            // plain size changes that come with the whole screen may, on
            // leaving it, still bring the screen's size.
            if (!bFullscreen()) {
                g_window.choice.bChanged = true;
                g_window.choice.iWidth = e.window.data1;
                g_window.choice.iHeight = e.window.data2;
            }
            sdl::Redraw();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED: sdl::Redraw(); break;
        default: break;
        }
        return false;
    case SDL_KEYDOWN: {
        const SDL_Scancode sc = e.key.keysym.scancode;
        const SDL_Keycode key = e.key.keysym.sym;
        const bool bAlt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (bAlt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
            if (e.key.repeat == 0) {
                SetFullscreen(!bFullscreen());
                g_window.choice.bChanged = true;
            }
            g_window.swallowed[sc] = true;
            return false;
        }
        // Alt+F4 closes the game as it closes any window, also while the
        // keyboard is held on the whole screen and the desktop never sees it.
        if (bAlt && key == SDLK_F4) {
            if (e.key.repeat == 0) backend::Enqueue(WM_CLOSE, 0, 0);
            g_window.swallowed[sc] = true;
            return false;
        }
        if (g_window.swallowed[sc]) return false;
        if (key == SDLK_F10 && e.key.repeat == 0 && g_window.bound.count(key) == 0) SaveScreenshot();
        Press(sc, key);
        backend::Enqueue(WM_KEYDOWN, static_cast<WPARAM>(VirtualKeyOf(g_window.held[sc])), 0);
        return true;
    }
    case SDL_KEYUP: {
        const SDL_Scancode sc = e.key.keysym.scancode;
        const int vk = VirtualKeyOf(g_window.held[sc]);
        Release(sc);
        g_window.swallowed[sc] = false;
        if (vk != 0) backend::Send(WM_KEYUP, static_cast<WPARAM>(vk), 0);
        return false;
    }
    case SDL_RENDER_TARGETS_RESET:
        return false;
    case SDL_RENDER_DEVICE_RESET:
        // The renderer lost its device: the game's surfaces count as lost too.
        sdl::DeviceReset();
        MarkAllSurfacesLost();
        return false;
    default:
        return sdl::bGamepadEvent(e);
    }
}

bool bKeyboardHeld(int iVirtKey) {
    for (std::size_t a = 0; a < kActionCount; ++a)
        if (Actions()[a].iVirtKey == iVirtKey) return g_window.holding[a] > 0;
    return false;
}

// Drivers that show nothing: offscreen and dummy, and dummy with evdev input.
bool bInvisibleDriver(const char* pName) {
    return SDL_strcasecmp(pName, "offscreen") == 0 || SDL_strcasecmp(pName, "dummy") == 0 ||
           SDL_strcasecmp(pName, "evdev") == 0;
}

// Without a runtime folder the Wayland client library prints a complaint of
// its own, and it could not connect to a display anyway.
bool bWaylandHopeless() {
    const char* pDisplay = SDL_getenv("WAYLAND_DISPLAY");
    return SDL_getenv("XDG_RUNTIME_DIR") == nullptr && (pDisplay == nullptr || pDisplay[0] != '/');
}

// Port: when no display can be opened SDL falls back to a driver that shows
// nothing, and the game would run unseen until killed. Those drivers are used
// only when the user names one in SDL_VIDEODRIVER; otherwise each driver that
// shows a picture is tried in SDL's order, and a failure gives SDL's reasons.
bool bStartVideo(std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        reason = SDL_GetError();
        return false;
    }
    const char* pAsked = SDL_getenv("SDL_VIDEODRIVER");
    if (pAsked != nullptr && pAsked[0] != '\0') {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        reason = SDL_GetError();
        return false;
    }
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* pName = SDL_GetVideoDriver(i);
        if (pName == nullptr || bInvisibleDriver(pName)) continue;
        std::string failure;
        if (SDL_strcasecmp(pName, "wayland") == 0 && bWaylandHopeless()) {
            failure = "wayland not available";
        } else {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, pName);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
            failure = SDL_GetError();
        }
        reason += (reason.empty() ? "" : "; ") + failure;
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (reason.empty()) reason = "no video driver";
    return false;
}

}  // namespace

void SetVideoOptions(const VideoOptions& options) { g_window.options = options; }

WindowChoice GetWindowChoice() { return g_window.choice; }

SDL_Window* sdl::pWindow() { return g_window.pWindow; }
const VideoOptions& sdl::Options() { return g_window.options; }

namespace backend {

bool OpenWindow(const char* pTitle) {
    // The window's class (X11) and app id (Wayland) name the desktop entry,
    // so that the desktop shows its icon and name; a value set by the user wins.
    setenv("SDL_VIDEO_X11_WMCLASS", TYVOK_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", TYVOK_APP_ID, 0);
    setenv("SDL_APP_ID", TYVOK_APP_ID, 0);
    SDL_SetHint(SDL_HINT_APP_NAME, "Tyvok");
    // Port: where a GPU device exists, whether its OpenGL runs on the CPU is
    // asked in a child process while the window is made (gl_probe.h).
    const char* pAsked = std::getenv("SDL_RENDER_DRIVER");
    if (sdl::ChooseRenderer(pAsked != nullptr ? pAsked : "", sdl::bGpuDevicePresent()) ==
        sdl::RendererPlan::kTryOpenGl)
        sdl::StartGlProbe();
    std::string reason;
    if (!bStartVideo(reason)) {
        std::fprintf(stderr, "tyvok: cannot open a display: %s\n", reason.c_str());
        return false;
    }
    sdl::OpenGamepads();
    BindKeys();
    int w = 640, h = 480;
    FirstWindowSize(w, h);
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!g_window.options.bWindowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    g_window.pWindow = SDL_CreateWindow(pTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (g_window.pWindow == nullptr) {
        std::fprintf(stderr, "tyvok: cannot open the window: %s\n", SDL_GetError());
        return false;
    }
    // The size the window has as a window, also when it starts on the whole screen.
    g_window.choice.iWidth = w;
    g_window.choice.iHeight = h;
    g_window.choice.bFullscreen = bFullscreen();
    SDL_SetWindowMinimumSize(g_window.pWindow, 320, 240);
    sdl::SetWindowIcon(g_window.pWindow);
    GrabKeyboard();
    // No text input: the game reads keys, and no input-method window should appear.
    SDL_StopTextInput();
    return true;
}

void ShowWindow() {
    // Port: the renderer first, while the window is hidden (see MakeRenderer).
    sdl::MakeRenderer();
    const std::unique_lock<std::mutex> video = sdl::LockVideo();
    SDL_ShowWindow(g_window.pWindow);
    SDL_RaiseWindow(g_window.pWindow);
    SDL_ShowCursor(SDL_DISABLE);
    g_window.bActive = true;  // the game is told so by the window's first activation
}

void SetWindowTitle(const char* pTitle) {
    const std::unique_lock<std::mutex> video = sdl::LockVideo();
    if (g_window.pWindow != nullptr) SDL_SetWindowTitle(g_window.pWindow, pTitle);
}

void CloseWindow() {
    if (g_window.pWindow != nullptr) g_window.choice.bFullscreen = bFullscreen();
    ReleaseAll();
    sdl::ClosePicture();
    sdl::CloseGamepads();
    if (g_window.pWindow != nullptr) SDL_DestroyWindow(g_window.pWindow);
    g_window.pWindow = nullptr;
}

namespace {

// The next event, waiting up to timeoutMs for one (-1: as long as it takes).
// Port: with a presenting thread the events are pumped under the video lock
// and the wait is spent outside it, in short naps, so that the thread draws
// meanwhile.
bool bNextEvent(SDL_Event& e, int timeoutMs) {
    if (!sdl::bThreadedPresent()) {
        if (timeoutMs == 0) return SDL_PollEvent(&e) != 0;
        return (timeoutMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeoutMs)) != 0;
    }
    const Uint64 start = SDL_GetTicks64();  // the real counter: a simulated one stands still here
    for (;;) {
        {
            const std::unique_lock<std::mutex> video = sdl::LockVideo();
            SDL_PumpEvents();
            if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
        }
        if (timeoutMs >= 0 && SDL_GetTicks64() - start >= static_cast<Uint64>(timeoutMs)) return false;
        SDL_Delay(2);
    }
}

// Translates events until one posts a key-down or none is left.
void TranslateWaiting() {
    SDL_Event e;
    while (bNextEvent(e, 0)) {
        const std::unique_lock<std::mutex> video = sdl::LockVideo();
        if (bTranslate(e)) return;
    }
}

}  // namespace

void PumpEvents(bool bWait) {
    // Port: a frame waiting for its time is shown when due, and before the
    // program blocks (a pause) at once, so that the screen never lags.
    if (bWait) sdl::ShowWaitingFrames();
    else sdl::ShowDueFrames();
    SDL_Event e;
    if (bWait && bNextEvent(e, -1)) {
        const std::unique_lock<std::mutex> video = sdl::LockVideo();
        if (bTranslate(e)) return;
    }
    TranslateWaiting();
}

void WaitEvents(DWORD dwMilliseconds) {
    sdl::ShowWaitingFrames();
    SDL_Event e;
    if (bNextEvent(e, static_cast<int>(std::min<DWORD>(dwMilliseconds, 1000)))) {
        const std::unique_lock<std::mutex> video = sdl::LockVideo();
        if (bTranslate(e)) return;
    }
    TranslateWaiting();
}

SHORT KeyState(int iVirtKey) {
    const bool bDown = bKeyboardHeld(iVirtKey) || sdl::bGamepadHeld(iVirtKey);
    return bDown ? static_cast<SHORT>(0x8000) : static_cast<SHORT>(0);
}

DWORD Ticks() { return sdl::clock::Now(); }

// Port: the frame clock's wait is where the frames flipped ahead of their
// time reach the screen, each at its due time (with a presenting thread,
// that thread shows them, and the wait is only a wait).
void SleepUntil(DWORD dwTicks) {
    for (std::optional<DWORD> due = sdl::NextFrameDue(); due && static_cast<int>(*due - dwTicks) <= 0;
         due = sdl::NextFrameDue()) {
        sdl::clock::SleepUntil(*due);
        sdl::ShowDueFrames();
    }
    sdl::clock::SleepUntil(dwTicks);
}

void ShowMessageBox(const char* pText, const char* pCaption) {
    if (SDL_getenv("TYVOK_NO_MESSAGE_BOX") != nullptr) return;
    // A report made before the window exists (a font file missing) starts the
    // video for its box; where no display opens, the stderr line is all.
    std::string reason;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && !bStartVideo(reason)) return;
    // A fullscreen window would hide the box.
    {
        const std::unique_lock<std::mutex> video = sdl::LockVideo();
        SetFullscreen(false);
    }
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, pCaption, pText, g_window.pWindow);
}

bool SetDisplayMode(DWORD dwWidth, DWORD dwHeight) {
    if (g_window.pWindow == nullptr) return false;
    return sdl::bOpenPicture(static_cast<int>(dwWidth), static_cast<int>(dwHeight));
}

void RestoreDisplayMode() {}

void Present(const DirectDrawSurface& front) { sdl::ShowFrame(front); }

void HideCursor() { SDL_ShowCursor(SDL_DISABLE); }

FrameVerdict ImposedVerdict(DWORD dwStageFrame) {
    (void)dwStageFrame;
    return FrameVerdict::Clock;
}

}  // namespace backend
}  // namespace plat
