// The picture on the screen: the 8-bit frame goes through its palette into a
// streaming texture, is enlarged by the largest whole multiple with
// nearest-neighbour into a target texture, and that is drawn with linear
// filtering into the centred 4:3 rectangle, black around it.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/frame_convert.h"
#include "platform/common/frame_pacer.h"
#include "platform/present.h"
#include "platform/sdl/gl_probe.h"
#include "platform/sdl/helpers/renderer_choice.h"
#include "platform/sdl/helpers/scaling.h"
#include "platform/sdl/helpers/screenshot.h"
#include "platform/sdl/present_clock.h"
#include "platform/sdl/sdl_video.h"

namespace plat::sdl {
namespace {

struct Picture {
    SDL_Renderer* pRenderer = nullptr;
    SDL_Texture* pFrame = nullptr;   // the frame at its own size
    SDL_Texture* pScaled = nullptr;  // the frame times iScaledFactor
    int iScaledFactor = 0;
    bool bSoftware = false;
    bool bFrameStale = false;  // the frame texture lacks the frame shown last
    // The window's surface as the last frame drawn straight into it left it
    // (see bDrawStraight); the texture path clears it for the next.
    bool bStraight = false;
    SDL_Surface* pStraightSurface = nullptr;
    sdl::ScaleLayout straightLayout;
    // The frame the window's surface holds, as indices and colours, so that
    // the next is written only where it differs.
    std::vector<BYTE> inSurface;
    std::uint32_t inSurfaceColours[256] = {};
    int iWidth = 640;
    int iHeight = 480;
    bool bTargets = false;  // the renderer can draw into a texture
    std::atomic<bool> bReset{false};  // the textures went with the device
    // The frame shown last, as indices and its colours: the texture is made
    // again from it after a reset, and a screenshot is taken from it.
    std::vector<BYTE> shown;
    std::uint32_t shownColours[256] = {};
    bool bShownAny = false;
    common::FrameConverter converter;
    // The frames flipped and not shown yet, each with the colours of its
    // palette at its flip (a fade changes them frame by frame).
    struct Waiting {
        std::vector<BYTE> indices;
        std::uint32_t colours[256] = {};
        bool bPaced = false;
    };
    common::FramePacer pacer;
    Waiting waiting[common::FramePacer::kSlots];

    // Port: with vertical sync the present waits for the refresh, and the
    // game's clock must never wait with it: a presenting thread then owns the
    // renderer (made, used and destroyed there), takes the newest due frame
    // from the pacer (under clock::Mutex(), its mailbox) and presents it; the
    // game's thread only copies its frames in. The event thread's SDL calls
    // and the thread's drawing take turns under videoMutex, the present's
    // wait for the refresh outside it.
    bool bThreaded = false;
    std::thread thread;
    bool bStop = false;
    bool bRedraw = false;
    std::function<void()> job;  // run on the thread for the game's thread, which waits
    bool bJobDone = false;
    std::uint64_t flips = 0;
    std::optional<DWORD> busyUntil;  // simulated: the present waits until the refresh
    long lastRefresh = -1;           // simulated: the refresh that showed the last frame
    std::mutex videoMutex;
};

Picture g_picture;

void DestroyTexture(SDL_Texture*& p) {
    if (p != nullptr) SDL_DestroyTexture(p);
    p = nullptr;
}

// Fills the frame texture through the converter, in place where the
// renderer lends its memory.
template <typename Fill>
void FillFrameTexture(Fill fill) {
    void* pPixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(g_picture.pFrame, nullptr, &pPixels, &pitch) == 0) {
        fill(static_cast<std::uint32_t*>(pPixels), pitch / 4);
        SDL_UnlockTexture(g_picture.pFrame);
        return;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(g_picture.iWidth) * g_picture.iHeight);
    fill(pixels.data(), g_picture.iWidth);
    SDL_UpdateTexture(g_picture.pFrame, nullptr, pixels.data(), g_picture.iWidth * 4);
}

// The frame shown last into the frame texture.
void FillShownFrame() {
    FillFrameTexture([](std::uint32_t* pDst, int dstPitch) {
        for (int y = 0; y < g_picture.iHeight; ++y)
            common::ConvertRow(g_picture.shown.data() + static_cast<std::size_t>(y) * g_picture.iWidth,
                               g_picture.iWidth, g_picture.shownColours, pDst + static_cast<std::size_t>(y) * dstPitch);
    });
}

// Port: with SDL's software renderer at a whole multiple the frame is
// converted straight into the window's own surface, enlarged as it is
// converted, and the window is updated from it: no texture to copy, no
// stretch, and the black border cleared only when the layout changes.
// False when the surface is not plain 32-bit memory of the output's size.
bool bDrawStraight(const sdl::ScaleLayout& layout, int outW, int outH) {
    SDL_Surface* pSurface = SDL_GetWindowSurface(pWindow());
    if (pSurface == nullptr || pSurface->w != outW || pSurface->h != outH || pSurface->format->BytesPerPixel != 4 ||
        pSurface->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(pSurface))
        return false;
    if (!g_picture.bStraight || pSurface != g_picture.pStraightSurface || layout.iX != g_picture.straightLayout.iX ||
        layout.iY != g_picture.straightLayout.iY || layout.iFactor != g_picture.straightLayout.iFactor) {
        SDL_FillRect(pSurface, nullptr, SDL_MapRGB(pSurface->format, 0, 0, 0));
        g_picture.bStraight = true;
        g_picture.pStraightSurface = pSurface;
        g_picture.straightLayout = layout;
        g_picture.inSurface.clear();
    }
    // Port: only the runs of the frame that changed since the one the surface
    // holds are converted again (most of the screen does not move from one
    // frame to the next); a new surface, layout or palette takes them all.
    const bool bSameColours = g_picture.inSurface.size() == g_picture.shown.size() &&
                              std::memcmp(g_picture.inSurfaceColours, g_picture.shownColours,
                                          sizeof g_picture.shownColours) == 0;
    const int f = layout.iFactor;
    const auto pitch = static_cast<std::size_t>(pSurface->pitch);
    auto* pBase = static_cast<BYTE*>(pSurface->pixels) + static_cast<std::size_t>(layout.iY) * pitch +
                  static_cast<std::size_t>(layout.iX) * 4;
    for (int y = 0; y < g_picture.iHeight; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * g_picture.iWidth;
        common::ConvertRowSquaresChanged(g_picture.shown.data() + row,
                                         bSameColours ? g_picture.inSurface.data() + row : nullptr, g_picture.iWidth,
                                         g_picture.shownColours, f,
                                         pBase + static_cast<std::size_t>(y) * static_cast<std::size_t>(f) * pitch, pitch);
    }
    g_picture.inSurface = g_picture.shown;
    std::memcpy(g_picture.inSurfaceColours, g_picture.shownColours, sizeof g_picture.shownColours);
    return true;
}

bool bMakeFrameTexture() {
    DestroyTexture(g_picture.pFrame);
    DestroyTexture(g_picture.pScaled);
    g_picture.bStraight = false;
    g_picture.iScaledFactor = 0;
    // Colours without alpha, drawn without blending: the frame is opaque, and
    // a software renderer then copies it as it is.
    g_picture.pFrame = SDL_CreateTexture(g_picture.pRenderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                         g_picture.iWidth, g_picture.iHeight);
    if (g_picture.pFrame == nullptr) return false;
    SDL_SetTextureBlendMode(g_picture.pFrame, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(g_picture.pFrame, SDL_ScaleModeNearest);
    FillShownFrame();
    g_picture.bFrameStale = false;
    return true;
}

SDL_Texture* pScaledTexture(int factor) {
    if (g_picture.pScaled != nullptr && g_picture.iScaledFactor == factor) return g_picture.pScaled;
    DestroyTexture(g_picture.pScaled);
    g_picture.pScaled = SDL_CreateTexture(g_picture.pRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, g_picture.iWidth * factor,
                                  g_picture.iHeight * factor);
    g_picture.iScaledFactor = g_picture.pScaled != nullptr ? factor : 0;
    if (g_picture.pScaled != nullptr) {
        SDL_SetTextureBlendMode(g_picture.pScaled, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(g_picture.pScaled, SDL_ScaleModeLinear);
    }
    return g_picture.pScaled;
}

// Draws the frame shown last; true when there is something to present.
bool bDrawFrame() {
    if (g_picture.pRenderer == nullptr) return false;
    if (g_picture.bReset.exchange(false) && !bMakeFrameTexture()) return false;
    if (g_picture.pFrame == nullptr) return false;
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(g_picture.pRenderer, &outW, &outH) != 0) return false;
    const sdl::ScaleLayout layout = sdl::ComputeScaleLayout(outW, outH, g_picture.iWidth, g_picture.iHeight,
                                                                  Options().bSmoothScaling);
    const SDL_Rect dst{layout.iX, layout.iY, layout.iWidth, layout.iHeight};
    const bool bWhole = layout.iWidth == g_picture.iWidth * layout.iFactor && layout.iHeight == g_picture.iHeight * layout.iFactor;

    if (bWhole && g_picture.bSoftware && bDrawStraight(layout, outW, outH)) return true;
    g_picture.bStraight = false;
    if (g_picture.bFrameStale) {
        FillShownFrame();
        g_picture.bFrameStale = false;
    }
    SDL_Texture* pScaled = nullptr;
    if (!bWhole && g_picture.bTargets && (pScaled = pScaledTexture(layout.iFactor)) != nullptr) {
        SDL_SetRenderTarget(g_picture.pRenderer, pScaled);
        SDL_RenderCopy(g_picture.pRenderer, g_picture.pFrame, nullptr, nullptr);
        SDL_SetRenderTarget(g_picture.pRenderer, nullptr);
    }
    SDL_SetRenderDrawColor(g_picture.pRenderer, 0, 0, 0, 255);
    SDL_RenderClear(g_picture.pRenderer);
    if (pScaled != nullptr) {
        SDL_RenderCopy(g_picture.pRenderer, pScaled, nullptr, &dst);
    } else {
        // A whole multiple needs no smoothing; without target textures it is the best there is.
        SDL_SetTextureScaleMode(g_picture.pFrame, bWhole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_RenderCopy(g_picture.pRenderer, g_picture.pFrame, nullptr, &dst);
        SDL_SetTextureScaleMode(g_picture.pFrame, SDL_ScaleModeNearest);
    }
    return true;
}

void Draw() {
    if (!g_picture.bThreaded) {
        if (bDrawFrame()) SDL_RenderPresent(g_picture.pRenderer);
        return;
    }
    std::unique_lock<std::mutex> video(g_picture.videoMutex);
    if (!bDrawFrame()) return;
    // A software renderer's present is a copy to the window, which a resize
    // may change meanwhile; an accelerated one's is the wait for the refresh,
    // with its drawing done before.
    if (g_picture.bSoftware) {
        SDL_RenderPresent(g_picture.pRenderer);
        return;
    }
    SDL_RenderFlush(g_picture.pRenderer);
    video.unlock();
    SDL_RenderPresent(g_picture.pRenderer);
}

// The whole frame again: the window's surface may be new (a resize).
void DrawAll() {
    g_picture.inSurface.clear();
    Draw();
}

// The GL_RENDERER string of an OpenGL renderer just made (its context is
// current then); empty for any other renderer.
std::string GlRendererName(SDL_Renderer* pRenderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(pRenderer, &info) != 0 || info.name == nullptr || std::strncmp(info.name, "opengl", 6) != 0)
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    const auto pGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* pName = pGetString != nullptr ? pGetString(kGlRenderer) : nullptr;
    return pName != nullptr ? reinterpret_cast<const char*>(pName) : "";
}

// Port: an accelerated renderer first where a GPU exists; where none does,
// or its OpenGL is drawn on the CPU, and the player named no renderer, SDL's
// software one, with the window's surface kept out of OpenGL too (as for a
// software renderer the player names).
sdl::RendererPlan PlannedRenderer() {
    const char* pAsked = std::getenv("SDL_RENDER_DRIVER");
    return sdl::ChooseRenderer(pAsked != nullptr ? pAsked : "", sdl::bGpuDevicePresent());
}

// probedGl: the child process's answer (gl_probe.h); llvmpipe and the like: no OpenGL here at all.
SDL_Renderer* pMakeRenderer(sdl::RendererPlan plan, bool bVSync, const std::optional<std::string>& probedGl) {
    if (plan == sdl::RendererPlan::kTryOpenGl && probedGl && sdl::bGlDrawsInSoftware(*probedGl)) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Renderer* pSoftware = SDL_CreateRenderer(pWindow(), -1, SDL_RENDERER_SOFTWARE);
        if (pSoftware != nullptr) {
            std::fprintf(stderr, "tyvok: OpenGL here is drawn on the CPU (%s); using SDL's software renderer\n",
                         probedGl->c_str());
            return pSoftware;
        }
    }
    const Uint32 vsync = bVSync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u;
    const Uint32 accelerated = SDL_RENDERER_ACCELERATED | vsync;
    if (plan == sdl::RendererPlan::kSoftware || plan == sdl::RendererPlan::kAskedSoftware)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (plan == sdl::RendererPlan::kSoftware) {
        SDL_Renderer* pSoftware = SDL_CreateRenderer(pWindow(), -1, SDL_RENDERER_SOFTWARE);
        if (pSoftware != nullptr) {
            std::fprintf(stderr, "tyvok: no GPU here (no device in /dev/dri); using SDL's software renderer\n");
            return pSoftware;
        }
    }
    SDL_Renderer* pRenderer = SDL_CreateRenderer(pWindow(), -1, accelerated);
    if (pRenderer != nullptr && plan == sdl::RendererPlan::kTryOpenGl) {
        const std::string gl = GlRendererName(pRenderer);
        if (sdl::bGlDrawsInSoftware(gl)) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            SDL_DestroyRenderer(pRenderer);
            SDL_Renderer* pSoftware = SDL_CreateRenderer(pWindow(), -1, SDL_RENDERER_SOFTWARE);
            if (pSoftware != nullptr) {
                std::fprintf(stderr, "tyvok: OpenGL here is drawn on the CPU (%s); using SDL's software renderer\n",
                             gl.c_str());
                return pSoftware;
            }
            pRenderer = SDL_CreateRenderer(pWindow(), -1, accelerated);
        }
    }
    if (pRenderer == nullptr) pRenderer = SDL_CreateRenderer(pWindow(), -1, vsync);
    if (pRenderer == nullptr) pRenderer = SDL_CreateRenderer(pWindow(), -1, 0);
    return pRenderer;
}

// Runs f on the presenting thread, the game's thread waiting; at once without one.
void RunOnPresenter(const std::function<void()>& f) {
    if (!g_picture.bThreaded) {
        f();
        return;
    }
    std::unique_lock<std::mutex> lock(clock::Mutex());
    g_picture.job = f;
    g_picture.bJobDone = false;
    clock::Wake().notify_all();
    clock::Wake().wait(lock, [] { return g_picture.bJobDone; });
}

void PresenterLoop();

// Whether the renderer's present waits for the refresh.
bool bHasVSync(SDL_Renderer* pRenderer) {
    SDL_RendererInfo info{};
    return pRenderer != nullptr && SDL_GetRendererInfo(pRenderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && info.name != nullptr &&
           std::strcmp(info.name, "software") != 0;
}

const char* RendererName(SDL_Renderer* pRenderer) {
    SDL_RendererInfo info{};
    return pRenderer != nullptr && SDL_GetRendererInfo(pRenderer, &info) == 0 && info.name != nullptr ? info.name
                                                                                                        : "none";
}

}  // namespace

void MakeRenderer() {
    if (g_picture.pRenderer != nullptr || g_picture.bThreaded) return;
    const sdl::RendererPlan plan = PlannedRenderer();
    const VSync asked = Options().vsync;
    const bool bSoftwarePlan =
        plan == sdl::RendererPlan::kSoftware || plan == sdl::RendererPlan::kAskedSoftware;
    const int simulatedHz = SimulatedRefreshHz();
    const std::optional<std::string> probedGl =
        plan == sdl::RendererPlan::kTryOpenGl ? GlProbeAnswer() : std::optional<std::string>();
    const bool bCpuGl = probedGl && sdl::bGlDrawsInSoftware(*probedGl);
    // Auto: a renderer that may have a real vertical sync gets the thread;
    // the software renderer has none (Xvfb, no GPU) and keeps the game's waits.
    if (simulatedHz <= 0 && (asked == VSync::Off || (asked == VSync::Auto && (bSoftwarePlan || bCpuGl)))) {
        g_picture.pRenderer = pMakeRenderer(plan, false, probedGl);
        if (asked == VSync::Auto)
            std::fprintf(stderr, "tyvok: vsync off: the %s renderer has no vertical sync\n",
                         RendererName(g_picture.pRenderer));
        return;
    }
    if (simulatedHz > 0) clock::StartSimulation(simulatedHz);
    g_picture.bThreaded = true;
    g_picture.bStop = false;
    bool bMade = false;
    std::unique_lock<std::mutex> lock(clock::Mutex());
    g_picture.thread = std::thread([plan, asked, simulatedHz, probedGl, &bMade] {
        SDL_Renderer* pRenderer = pMakeRenderer(plan, true, probedGl);
        bool bVSync = simulatedHz > 0 || bHasVSync(pRenderer);
        // Auto: an OpenGL drawn on the CPU (a renderer the player named) has
        // no real refresh to wait for.
        const std::string gl = bVSync && simulatedHz <= 0 ? GlRendererName(pRenderer) : std::string();
        if (asked == VSync::Auto && sdl::bGlDrawsInSoftware(gl) && SDL_RenderSetVSync(pRenderer, 0) == 0) {
            bVSync = false;
            std::fprintf(stderr, "tyvok: vsync off: OpenGL here is drawn on the CPU (%s)\n", gl.c_str());
        } else if (simulatedHz > 0)
            std::fprintf(stderr, "tyvok: vsync on: a display simulated at %d Hz\n", simulatedHz);
        else if (bVSync)
            std::fprintf(stderr, "tyvok: vsync on (the %s renderer)\n", RendererName(pRenderer));
        else
            std::fprintf(stderr, "tyvok: vsync %s: the %s renderer has no vertical sync\n",
                         asked == VSync::On ? "asked for" : "off", RendererName(pRenderer));
        {
            std::lock_guard<std::mutex> made(clock::Mutex());
            g_picture.pRenderer = pRenderer;
            bMade = true;
            clock::Wake().notify_all();
        }
        PresenterLoop();
    });
    clock::Wake().wait(lock, [&] { return bMade; });
    lock.unlock();
    clock::PresenterRuns(true);
}

bool bThreadedPresent() { return g_picture.bThreaded; }

std::unique_lock<std::mutex> LockVideo() {
    return g_picture.bThreaded ? std::unique_lock<std::mutex>(g_picture.videoMutex) : std::unique_lock<std::mutex>();
}

namespace {

bool bOpenPictureHere(int iWidth, int iHeight) {
    g_picture.iWidth = iWidth;
    g_picture.iHeight = iHeight;
    if (g_picture.pRenderer == nullptr) return false;
    g_picture.bTargets = SDL_RenderTargetSupported(g_picture.pRenderer) == SDL_TRUE;
    SDL_RendererInfo info{};
    g_picture.bSoftware = SDL_GetRendererInfo(g_picture.pRenderer, &info) == 0 && info.name != nullptr &&
                          std::strcmp(info.name, "software") == 0;
    g_picture.shown.assign(static_cast<std::size_t>(g_picture.iWidth) * g_picture.iHeight, 0);
    g_picture.bShownAny = false;
    g_picture.pacer = common::FramePacer{};
    return bMakeFrameTexture();
}

// The waiting frame in this slot becomes the one shown (its pixels swapped
// in); whether it was a play frame's.
bool bTakeShown(std::size_t slot) {
    Picture::Waiting& w = g_picture.waiting[slot];
    g_picture.shown.swap(w.indices);
    std::memcpy(g_picture.shownColours, w.colours, sizeof g_picture.shownColours);
    g_picture.bShownAny = true;
    g_picture.bFrameStale = true;
    return w.bPaced;
}

// The waiting frame in this slot reaches the screen (no presenting thread).
void ShowWaiting(std::size_t slot) {
    const bool bPaced = bTakeShown(slot);
    Draw();
    NotePresent(PresentEvent::Shown, bPaced);
}

void CountOvertaken(unsigned long before, unsigned long after) {
    for (; before < after; ++before) NotePresent(PresentEvent::NeverShown, true);
}

// The presenting thread: at each turn the newest frame due, presented; the
// game's thread's jobs and redraws between.
void PresenterLoop() {
    std::unique_lock<std::mutex> lock(clock::Mutex());
    const std::function<bool()> bJobOrStop = [] { return g_picture.bStop || g_picture.job != nullptr; };
    while (!g_picture.bStop) {
        if (g_picture.job) {
            const std::function<void()> job = std::move(g_picture.job);
            g_picture.job = nullptr;
            lock.unlock();
            job();
            lock.lock();
            g_picture.bJobDone = true;
            clock::Wake().notify_all();
            continue;
        }
        const DWORD now = clock::Now();
        // Simulated: the present blocks until the refresh that shows its frame.
        if (g_picture.busyUntil && static_cast<std::int32_t>(now - *g_picture.busyUntil) < 0) {
            clock::Park(lock, g_picture.busyUntil, bJobOrStop);
            continue;
        }
        g_picture.busyUntil.reset();
        if (g_picture.bRedraw) {
            g_picture.bRedraw = false;
            lock.unlock();
            DrawAll();
            lock.lock();
            continue;
        }
        const unsigned long before = g_picture.pacer.NeverShown();
        const std::optional<std::size_t> slot = g_picture.pacer.Take(now);
        const unsigned long after = g_picture.pacer.NeverShown();
        if (!slot) {
            const std::uint64_t flips = g_picture.flips;
            clock::Park(lock, g_picture.pacer.NextDueMs(), [flips] {
                return g_picture.bStop || g_picture.job != nullptr || g_picture.bRedraw || g_picture.flips != flips;
            });
            continue;
        }
        const bool bPaced = bTakeShown(*slot);
        long repeats = 0;
        if (clock::SimulatedHz() > 0) {
            const clock::Refresh refresh = clock::RefreshAfter(now);
            if (g_picture.lastRefresh >= 0) repeats = refresh.lNumber - g_picture.lastRefresh - 1;
            g_picture.lastRefresh = refresh.lNumber;
            g_picture.busyUntil = refresh.dwTicks;
        }
        lock.unlock();
        CountOvertaken(before, after);
        for (long r = 0; r < repeats; ++r) NotePresent(PresentEvent::Repeat, bPaced);
        Draw();
        NotePresent(PresentEvent::Shown, bPaced);
        lock.lock();
    }
}

void StopPresenter() {
    if (!g_picture.bThreaded) return;
    clock::PresenterRuns(false);
    {
        std::lock_guard<std::mutex> lock(clock::Mutex());
        g_picture.bStop = true;
        clock::Wake().notify_all();
    }
    if (g_picture.thread.joinable()) g_picture.thread.join();
    g_picture.bThreaded = false;
    g_picture.busyUntil.reset();
    g_picture.lastRefresh = -1;
}

}  // namespace

bool bOpenPicture(int iWidth, int iHeight) {
    MakeRenderer();
    bool bOpened = false;
    RunOnPresenter([&] { bOpened = bOpenPictureHere(iWidth, iHeight); });
    return bOpened;
}

void ShowFrame(const DirectDrawSurface& front) {
    const std::optional<DWORD> due = TakeNextFlipDue();
    std::unique_lock<std::mutex> lock(clock::Mutex(), std::defer_lock);
    if (g_picture.bThreaded) lock.lock();
    if (g_picture.pRenderer == nullptr || g_picture.pFrame == nullptr) return;
    const unsigned long before = g_picture.pacer.NeverShown();
    Picture::Waiting& w = g_picture.waiting[g_picture.pacer.Flip(clock::Now(), due)];
    const unsigned long after = g_picture.pacer.NeverShown();
    const int w0 = std::min<int>(g_picture.iWidth, static_cast<int>(front.dwWidth()));
    const int h = std::min<int>(g_picture.iHeight, static_cast<int>(front.dwHeight()));
    w.indices.resize(static_cast<std::size_t>(g_picture.iWidth) * g_picture.iHeight);
    for (int y = 0; y < g_picture.iHeight; ++y) {
        BYTE* pRow = w.indices.data() + static_cast<std::size_t>(y) * g_picture.iWidth;
        if (y < h) std::memcpy(pRow, front.pPixels() + static_cast<std::size_t>(y) * front.lPitch(), static_cast<std::size_t>(w0));
        if (y >= h || w0 < g_picture.iWidth)
            std::memset(pRow + (y < h ? w0 : 0), 0, static_cast<std::size_t>(g_picture.iWidth - (y < h ? w0 : 0)));
    }
    std::memcpy(w.colours, g_picture.converter.pColours(front.pPalette()), sizeof w.colours);
    w.bPaced = due.has_value();
    if (g_picture.bThreaded) {
        ++g_picture.flips;
        clock::Wake().notify_all();
        lock.unlock();
        CountOvertaken(before, after);
        return;
    }
    CountOvertaken(before, after);
    ShowDueFrames();
}

void ShowDueFrames() {
    if (g_picture.bThreaded) return;
    const unsigned long before = g_picture.pacer.NeverShown();
    const std::optional<std::size_t> slot = g_picture.pacer.Take(clock::Now());
    CountOvertaken(before, g_picture.pacer.NeverShown());
    if (slot) ShowWaiting(*slot);
}

void ShowWaitingFrames() {
    if (g_picture.bThreaded) return;
    const unsigned long before = g_picture.pacer.NeverShown();
    const std::optional<std::size_t> slot = g_picture.pacer.TakeNewest();
    CountOvertaken(before, g_picture.pacer.NeverShown());
    if (slot) ShowWaiting(*slot);
}

std::optional<DWORD> NextFrameDue() {
    if (g_picture.bThreaded) return std::nullopt;
    return g_picture.pacer.NextDueMs();
}

void Redraw() {
    if (!g_picture.bThreaded) {
        DrawAll();
        return;
    }
    std::lock_guard<std::mutex> lock(clock::Mutex());
    g_picture.bRedraw = true;
    clock::Wake().notify_all();
}

bool bSaveScreenshot(std::string& pathOrError) {
    std::vector<std::uint32_t> pixels;
    {
        std::unique_lock<std::mutex> lock(clock::Mutex(), std::defer_lock);
        if (g_picture.bThreaded) lock.lock();
        if (!g_picture.bShownAny) {
            pathOrError = "nothing shown yet";
            return false;
        }
        pixels.resize(g_picture.shown.size());
        for (int y = 0; y < g_picture.iHeight; ++y)
            common::ConvertRow(g_picture.shown.data() + static_cast<std::size_t>(y) * g_picture.iWidth,
                               g_picture.iWidth, g_picture.shownColours,
                               pixels.data() + static_cast<std::size_t>(y) * g_picture.iWidth);
    }
    return sdl::bSaveScreenshot(pixels.data(), g_picture.iWidth, g_picture.iHeight, pathOrError);
}

void DeviceReset() {
    g_picture.bReset = true;
    if (g_picture.bThreaded) Redraw();
}

void ClosePicture() {
    RunOnPresenter([] {
        g_picture.bStraight = false;
        DestroyTexture(g_picture.pScaled);
        DestroyTexture(g_picture.pFrame);
        if (g_picture.pRenderer != nullptr) SDL_DestroyRenderer(g_picture.pRenderer);
        g_picture.pRenderer = nullptr;
        g_picture.iScaledFactor = 0;
    });
    StopPresenter();
}

}  // namespace plat::sdl
