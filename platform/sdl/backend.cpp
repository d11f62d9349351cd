// The SDL backend: one window, desktop fullscreen (never a mode change), the
// 640 x 480 picture scaled with square pixels and letterboxed; SDL events turn
// into the game's messages.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/backend.h"
#include "platform/display.h"
#include "platform/video_options.h"

namespace plat {
namespace {

// The state of the one window, shared by the functions below. The renderer draws to the window and
// the texture belongs to the renderer, which fixes the order of their release. iWidth and iHeight
// are the size of the game's picture, not of the window; pixels holds one ARGB value for each
// point of that picture.
struct SdlState {
    VideoOptions options;
    SDL_Window* pWindow = nullptr;
    SDL_Renderer* pRenderer = nullptr;
    SDL_Texture* pTexture = nullptr;
    int iWidth = 640;
    int iHeight = 480;
    bool bActive = false;  // as last told to the game
    std::vector<Uint32> pixels;
};

SdlState g;

bool bHeld(const Uint8* keys, SDL_Scancode a, SDL_Scancode b = SDL_SCANCODE_UNKNOWN) {
    return keys[a] != 0 || (b != SDL_SCANCODE_UNKNOWN && keys[b] != 0);
}

// A key outside this table gives 0. Translate still queues a WM_KEYDOWN for it, so the game hears
// of the press without knowing the key.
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

void ToggleFullscreen() {
    if (g.pWindow == nullptr) return;
    const bool bFull = (SDL_GetWindowFlags(g.pWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(g.pWindow, bFull ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SetActive(bool bActive) {
    // Only a change is passed on: two focus gains in a row give one message.
    if (bActive == g.bActive) return;
    g.bActive = bActive;
    detail::Enqueue(WM_ACTIVATEAPP, bActive ? TRUE : FALSE, 0);
}

void Translate(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        detail::Enqueue(WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetActive(true);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetActive(false);
        else if (e.window.event == SDL_WINDOWEVENT_ENTER) detail::Enqueue(WM_SETCURSOR, 0, 0);
        else if (e.window.event == SDL_WINDOWEVENT_CLOSE) detail::Enqueue(WM_CLOSE, 0, 0);
        break;
    case SDL_KEYDOWN:
        // Auto-repeat is left out here, or holding Alt+Enter would flip the window back and forth.
        // The press still goes to the game as a key-down below.
        if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
            (e.key.keysym.mod & KMOD_ALT) != 0 && e.key.repeat == 0)
            ToggleFullscreen();
        // Repeats are queued as well. Releases make no message here; the game sees them through
        // KeyState.
        detail::Enqueue(WM_KEYDOWN, static_cast<WPARAM>(VirtualKeyOf(e.key.keysym.sym)), 0);
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        // The renderer lost its device: the game's surfaces count as lost too.
        MarkAllSurfacesLost();
        break;
    default:
        break;
    }
}

}  // namespace

void SetVideoOptions(const VideoOptions& options) { g.options = options; }

namespace backend {

bool OpenWindow(const char* pTitle) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tyvok: cannot start video: %s\n", SDL_GetError());
        return false;
    }
    // A scale of zero or less counts as 1; a scale of 2 asks for a window of 1280 x 960.
    const int scale = g.options.iScale > 0 ? g.options.iScale : 1;
    // The window stays hidden until ShowWindow; its renderer and texture come later, in
    // SetDisplayMode.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!g.options.bWindowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    g.pWindow = SDL_CreateWindow(pTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale, 480 * scale,
                                 flags);
    if (g.pWindow == nullptr) {
        std::fprintf(stderr, "tyvok: cannot open the window: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

void ShowWindow() {
    SDL_ShowWindow(g.pWindow);
    SDL_RaiseWindow(g.pWindow);
    SDL_ShowCursor(SDL_DISABLE);
    // With the flag already set, SetActive drops a focus gain that follows, so it does not queue a
    // second WM_ACTIVATEAPP.
    g.bActive = true;  // the game is told so by the window's first activation
}

void BeforeDestroy() {}

// Releases from the inside out: the texture, its renderer, then the window. The null pointers make
// a second call do nothing and let Present and SetDisplayMode see that the window is gone.
void CloseWindow() {
    if (g.pTexture != nullptr) SDL_DestroyTexture(g.pTexture);
    if (g.pRenderer != nullptr) SDL_DestroyRenderer(g.pRenderer);
    if (g.pWindow != nullptr) SDL_DestroyWindow(g.pWindow);
    g.pTexture = nullptr;
    g.pRenderer = nullptr;
    g.pWindow = nullptr;
}

void PumpEvents(bool bWait) {
    SDL_Event e;
    // Blocks for the first event only, then the loop drains whatever else has queued up without
    // waiting.
    if (bWait && SDL_WaitEvent(&e) != 0) Translate(e);
    while (SDL_PollEvent(&e) != 0) Translate(e);
}

SHORT KeyState(int iVirtKey) {
    // SDL owns this array and updates it as events are pumped, so the answer is as fresh as the
    // last PumpEvents. It is indexed by scancode, the key's physical place, while VirtualKeyOf
    // goes by keycode.
    const Uint8* k = SDL_GetKeyboardState(nullptr);
    bool bDown = false;
    switch (iVirtKey) {
    case VK_RETURN: bDown = bHeld(k, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER); break;
    case VK_CONTROL: bDown = bHeld(k, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL); break;
    case VK_ESCAPE: bDown = bHeld(k, SDL_SCANCODE_ESCAPE); break;
    case VK_LEFT: bDown = bHeld(k, SDL_SCANCODE_LEFT); break;
    case VK_UP: bDown = bHeld(k, SDL_SCANCODE_UP); break;
    case VK_RIGHT: bDown = bHeld(k, SDL_SCANCODE_RIGHT); break;
    case VK_DOWN: bDown = bHeld(k, SDL_SCANCODE_DOWN); break;
    case VK_ADD: bDown = bHeld(k, SDL_SCANCODE_KP_PLUS); break;
    case VK_SUBTRACT: bDown = bHeld(k, SDL_SCANCODE_KP_MINUS); break;
    case VK_F1: bDown = bHeld(k, SDL_SCANCODE_F1); break;
    case VK_F11: bDown = bHeld(k, SDL_SCANCODE_F11); break;
    case VK_F12: bDown = bHeld(k, SDL_SCANCODE_F12); break;
    default: break;
    }
    return bDown ? static_cast<SHORT>(0x8000) : static_cast<SHORT>(0);
}

// The cast keeps the low 32 bits, so the value wraps after about 49.7 days.
DWORD Ticks() { return static_cast<DWORD>(SDL_GetTicks64()); }

void ShowMessageBox(const char* pText, const char* pCaption) {
    // Without video started, or with the environment variable set to any value, no box appears and
    // the call returns at once.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_getenv("TYVOK_NO_MESSAGE_BOX") != nullptr) return;
    // A fullscreen window would hide the box.
    if (g.pWindow != nullptr) SDL_SetWindowFullscreen(g.pWindow, 0);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, pCaption, pText, g.pWindow);
}

// Needs OpenWindow first. The desktop's mode stays as it is: the renderer is made once and kept,
// while the texture and the pixel buffer are made anew for each picture size.
bool SetDisplayMode(DWORD dwWidth, DWORD dwHeight) {
    if (g.pWindow == nullptr) return false;
    g.iWidth = static_cast<int>(dwWidth);
    g.iHeight = static_cast<int>(dwHeight);
    // SDL reads this hint when a texture is created, so it has to be set before the one below.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (g.pRenderer == nullptr) g.pRenderer = SDL_CreateRenderer(g.pWindow, -1, SDL_RENDERER_ACCELERATED);
    // Falls back to whatever renderer SDL offers when no accelerated one can be made.
    if (g.pRenderer == nullptr) g.pRenderer = SDL_CreateRenderer(g.pWindow, -1, 0);
    if (g.pRenderer == nullptr) return false;
    // SDL scales this size to the window and centres it: 640 x 480 on a 1920 x 1080 screen becomes
    // 1440 x 1080 with bars of 240 at each side.
    SDL_RenderSetLogicalSize(g.pRenderer, g.iWidth, g.iHeight);
    if (g.pTexture != nullptr) SDL_DestroyTexture(g.pTexture);
    g.pTexture = SDL_CreateTexture(g.pRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, g.iWidth,
                                   g.iHeight);
    g.pixels.assign(static_cast<std::size_t>(g.iWidth) * g.iHeight, 0xFF000000u);
    return g.pTexture != nullptr;
}

// SetDisplayMode leaves the desktop's mode alone, so there is nothing to put back.
void RestoreDisplayMode() {}

// Turns the surface's 8-bit palette indices into ARGB, uploads them and shows the result. The
// table is built anew on each call, so a palette change shows at the next Present even when no
// pixel has changed.
void Present(const DirectDrawSurface& front) {
    if (g.pRenderer == nullptr || g.pTexture == nullptr) return;
    Uint32 lut[256];
    const DirectDrawPalette* pPal = front.pPalette();
    for (int i = 0; i < 256; ++i) {
        // Without a palette the index serves as a grey level: 128 becomes 0xFF808080.
        const PALETTEENTRY c = pPal != nullptr ? pPal->Entries()[i]
                                               : PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(i),
                                                              static_cast<BYTE>(i), 0};
        lut[i] = 0xFF000000u | (Uint32{c.peRed} << 16) | (Uint32{c.peGreen} << 8) | c.peBlue;
    }
    // Copies only the area that surface and picture share, so neither buffer is overrun when their
    // sizes differ.
    const int w = std::min<int>(g.iWidth, static_cast<int>(front.dwWidth()));
    const int h = std::min<int>(g.iHeight, static_cast<int>(front.dwHeight()));
    for (int y = 0; y < h; ++y) {
        // Source rows lie lPitch bytes apart, which may be more than the width; the rows of pixels
        // are packed, hence the pitch of iWidth * 4 bytes in the upload.
        const BYTE* src = front.pPixels() + static_cast<std::size_t>(y) * front.lPitch();
        Uint32* dst = g.pixels.data() + static_cast<std::size_t>(y) * g.iWidth;
        for (int x = 0; x < w; ++x) dst[x] = lut[src[x]];
    }
    SDL_UpdateTexture(g.pTexture, nullptr, g.pixels.data(), g.iWidth * 4);
    // The clear paints the bars around the picture, which the texture copy does not cover.
    SDL_SetRenderDrawColor(g.pRenderer, 0, 0, 0, 255);
    SDL_RenderClear(g.pRenderer);
    SDL_RenderCopy(g.pRenderer, g.pTexture, nullptr, nullptr);
    SDL_RenderPresent(g.pRenderer);
}

void HideCursor() { SDL_ShowCursor(SDL_DISABLE); }

void FrameWork() {}

}  // namespace backend
}  // namespace plat
