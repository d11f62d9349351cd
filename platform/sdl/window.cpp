// The SDL window: desktop fullscreen (never a mode change) or a window of
// any size, Alt+Enter between them, the keyboard grabbed in fullscreen so
// that the desktop does not take the game's key combinations; SDL events
// turn into the game's messages.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend/backend.h"
#include "platform/options/video_options.h"
#include "platform/sdl/sdl_video.h"

#ifndef TYVOK_APP_ID
#define TYVOK_APP_ID "tyvok"
#endif

namespace plat {
namespace {

struct WindowState {
    VideoOptions options;
    SDL_Window* pWindow = nullptr;
    bool bActive = false;  // as last told to the game
    // The keyboard as the events so far have left it, so that a key-down
    // message is handled while its key still reads as held, even when the
    // key-up is already waiting.
    bool keys[SDL_NUM_SCANCODES] = {};
    // An Enter that switched the display is no Enter for the game.
    bool swallowed[SDL_NUM_SCANCODES] = {};
};

WindowState g_window;

int VirtualKeyOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_F1: return VK_F1;
    case SDLK_F11: return VK_F11;
    case SDLK_F12: return VK_F12;
    default: return 0;
    }
}

bool bFullscreen() { return g_window.pWindow != nullptr && (SDL_GetWindowFlags(g_window.pWindow) & SDL_WINDOW_FULLSCREEN) != 0; }

void SetFullscreen(bool bFull) {
    if (g_window.pWindow == nullptr) return;
    SDL_SetWindowFullscreen(g_window.pWindow, bFull ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_SetWindowKeyboardGrab(g_window.pWindow, bFullscreen() ? SDL_TRUE : SDL_FALSE);
}

void SetActive(bool bActive) {
    if (bActive == g_window.bActive) return;
    g_window.bActive = bActive;
    backend::Enqueue(WM_ACTIVATEAPP, bActive ? TRUE : FALSE, 0);
}

// The largest multiple up to the one asked for whose window fits the desktop.
int FittingScale(int scale) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return scale;
    while (scale > 1 && (640 * scale > usable.w || 480 * scale > usable.h)) --scale;
    return scale;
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
            for (bool& k : g_window.keys) k = false;
            sdl::ReleaseGamepads();
            SetActive(false);
            break;
        case SDL_WINDOWEVENT_ENTER: backend::Enqueue(WM_SETCURSOR, 0, 0); break;
        case SDL_WINDOWEVENT_CLOSE: backend::Enqueue(WM_CLOSE, 0, 0); break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: sdl::Redraw(); break;
        default: break;
        }
        return false;
    case SDL_KEYDOWN: {
        const SDL_Scancode sc = e.key.keysym.scancode;
        const bool bEnter = e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER;
        if (bEnter && (e.key.keysym.mod & KMOD_ALT) != 0) {
            if (e.key.repeat == 0) SetFullscreen(!bFullscreen());
            g_window.swallowed[sc] = true;
            return false;
        }
        if (g_window.swallowed[sc]) return false;
        g_window.keys[sc] = true;
        backend::Enqueue(WM_KEYDOWN, static_cast<WPARAM>(VirtualKeyOf(e.key.keysym.sym)), 0);
        return true;
    }
    case SDL_KEYUP:
        g_window.keys[e.key.keysym.scancode] = false;
        g_window.swallowed[e.key.keysym.scancode] = false;
        return false;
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

bool bHeld(SDL_Scancode a, SDL_Scancode b = SDL_SCANCODE_UNKNOWN) {
    return g_window.keys[a] || (b != SDL_SCANCODE_UNKNOWN && g_window.keys[b]);
}

bool bKeyboardHeld(int iVirtKey) {
    switch (iVirtKey) {
    case VK_RETURN: return bHeld(SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER);
    case VK_CONTROL: return bHeld(SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL);
    case VK_ESCAPE: return bHeld(SDL_SCANCODE_ESCAPE);
    case VK_LEFT: return bHeld(SDL_SCANCODE_LEFT);
    case VK_UP: return bHeld(SDL_SCANCODE_UP);
    case VK_RIGHT: return bHeld(SDL_SCANCODE_RIGHT);
    case VK_DOWN: return bHeld(SDL_SCANCODE_DOWN);
    case VK_ADD: return bHeld(SDL_SCANCODE_KP_PLUS);
    case VK_SUBTRACT: return bHeld(SDL_SCANCODE_KP_MINUS);
    case VK_F1: return bHeld(SDL_SCANCODE_F1);
    case VK_F11: return bHeld(SDL_SCANCODE_F11);
    case VK_F12: return bHeld(SDL_SCANCODE_F12);
    default: return false;
    }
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

SDL_Window* sdl::pWindow() { return g_window.pWindow; }

namespace backend {

bool OpenWindow(const char* pTitle) {
    // The window's class (X11) and app id (Wayland) name the desktop entry,
    // so that the desktop shows its icon and name; a value set by the user wins.
    setenv("SDL_VIDEO_X11_WMCLASS", TYVOK_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", TYVOK_APP_ID, 0);
    setenv("SDL_APP_ID", TYVOK_APP_ID, 0);
    SDL_SetHint(SDL_HINT_APP_NAME, "Tyvok");
    std::string reason;
    if (!bStartVideo(reason)) {
        std::fprintf(stderr, "tyvok: cannot open a display: %s\n", reason.c_str());
        return false;
    }
    sdl::OpenGamepads();
    const int scale = FittingScale(g_window.options.iScale > 0 ? g_window.options.iScale : 1);
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!g_window.options.bWindowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    g_window.pWindow = SDL_CreateWindow(pTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale, 480 * scale,
                                 flags);
    if (g_window.pWindow == nullptr) {
        std::fprintf(stderr, "tyvok: cannot open the window: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(g_window.pWindow, 320, 240);
    SDL_SetWindowKeyboardGrab(g_window.pWindow, bFullscreen() ? SDL_TRUE : SDL_FALSE);
    // No text input: the game reads keys, and no input-method window should appear.
    SDL_StopTextInput();
    return true;
}

void ShowWindow() {
    SDL_ShowWindow(g_window.pWindow);
    SDL_RaiseWindow(g_window.pWindow);
    SDL_ShowCursor(SDL_DISABLE);
    g_window.bActive = true;  // the game is told so by the window's first activation
}

void CloseWindow() {
    sdl::ClosePicture();
    sdl::CloseGamepads();
    if (g_window.pWindow != nullptr) SDL_DestroyWindow(g_window.pWindow);
    g_window.pWindow = nullptr;
}

void PumpEvents(bool bWait) {
    SDL_Event e;
    if (bWait && SDL_WaitEvent(&e) != 0 && bTranslate(e)) return;
    while (SDL_PollEvent(&e) != 0)
        if (bTranslate(e)) return;
}

SHORT KeyState(int iVirtKey) {
    const bool bDown = bKeyboardHeld(iVirtKey) || sdl::bGamepadHeld(iVirtKey);
    return bDown ? static_cast<SHORT>(0x8000) : static_cast<SHORT>(0);
}

DWORD Ticks() { return static_cast<DWORD>(SDL_GetTicks64()); }

void ShowMessageBox(const char* pText, const char* pCaption) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_getenv("TYVOK_NO_MESSAGE_BOX") != nullptr) return;
    // A fullscreen window would hide the box.
    SetFullscreen(false);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, pCaption, pText, g_window.pWindow);
}

bool SetDisplayMode(DWORD dwWidth, DWORD dwHeight) {
    if (g_window.pWindow == nullptr) return false;
    return sdl::bOpenPicture(static_cast<int>(dwWidth), static_cast<int>(dwHeight));
}

void RestoreDisplayMode() {}

void Present(const DirectDrawSurface& front) { sdl::ShowFrame(front); }

void HideCursor() { SDL_ShowCursor(SDL_DISABLE); }

}  // namespace backend
}  // namespace plat
