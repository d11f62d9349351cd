// The picture on the screen: the 8-bit frame goes through its palette into a
// streaming texture, is enlarged by the largest whole multiple with
// nearest-neighbour into a target texture, and that is drawn with linear
// filtering into the centred 4:3 rectangle, black around it.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/common/frame_convert.h"
#include "platform/common/scaling.h"
#include "platform/sdl/sdl_video.h"

namespace plat::sdl {
namespace {

struct Picture {
    SDL_Renderer* pRenderer = nullptr;
    SDL_Texture* pFrame = nullptr;   // the frame at its own size
    SDL_Texture* pScaled = nullptr;  // the frame times iScaledFactor
    int iScaledFactor = 0;
    int iWidth = 640;
    int iHeight = 480;
    bool bTargets = false;  // the renderer can draw into a texture
    bool bReset = false;    // the textures went with the device
    std::vector<Uint32> pixels;
    common::FrameConverter converter;
};

Picture g;

void DestroyTexture(SDL_Texture*& p) {
    if (p != nullptr) SDL_DestroyTexture(p);
    p = nullptr;
}

bool bMakeFrameTexture() {
    DestroyTexture(g.pFrame);
    DestroyTexture(g.pScaled);
    g.iScaledFactor = 0;
    g.pFrame = SDL_CreateTexture(g.pRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, g.iWidth,
                                 g.iHeight);
    if (g.pFrame == nullptr) return false;
    SDL_SetTextureScaleMode(g.pFrame, SDL_ScaleModeNearest);
    SDL_UpdateTexture(g.pFrame, nullptr, g.pixels.data(), g.iWidth * 4);
    return true;
}

SDL_Texture* pScaledTexture(int factor) {
    if (g.pScaled != nullptr && g.iScaledFactor == factor) return g.pScaled;
    DestroyTexture(g.pScaled);
    g.pScaled = SDL_CreateTexture(g.pRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, g.iWidth * factor,
                                  g.iHeight * factor);
    g.iScaledFactor = g.pScaled != nullptr ? factor : 0;
    if (g.pScaled != nullptr) SDL_SetTextureScaleMode(g.pScaled, SDL_ScaleModeLinear);
    return g.pScaled;
}

void Draw() {
    if (g.pRenderer == nullptr) return;
    if (g.bReset) {
        g.bReset = false;
        if (!bMakeFrameTexture()) return;
    }
    if (g.pFrame == nullptr) return;
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(g.pRenderer, &outW, &outH) != 0) return;
    const common::ScaleLayout layout = common::ComputeScaleLayout(outW, outH, g.iWidth, g.iHeight);
    const SDL_Rect dst{layout.iX, layout.iY, layout.iWidth, layout.iHeight};
    const bool bWhole = layout.iWidth == g.iWidth * layout.iFactor && layout.iHeight == g.iHeight * layout.iFactor;

    SDL_Texture* pScaled = nullptr;
    if (!bWhole && g.bTargets && (pScaled = pScaledTexture(layout.iFactor)) != nullptr) {
        SDL_SetRenderTarget(g.pRenderer, pScaled);
        SDL_RenderCopy(g.pRenderer, g.pFrame, nullptr, nullptr);
        SDL_SetRenderTarget(g.pRenderer, nullptr);
    }
    SDL_SetRenderDrawColor(g.pRenderer, 0, 0, 0, 255);
    SDL_RenderClear(g.pRenderer);
    if (pScaled != nullptr) {
        SDL_RenderCopy(g.pRenderer, pScaled, nullptr, &dst);
    } else {
        // A whole multiple needs no smoothing; without target textures it is the best there is.
        SDL_SetTextureScaleMode(g.pFrame, bWhole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_RenderCopy(g.pRenderer, g.pFrame, nullptr, &dst);
        SDL_SetTextureScaleMode(g.pFrame, SDL_ScaleModeNearest);
    }
    SDL_RenderPresent(g.pRenderer);
}

}  // namespace

bool bOpenPicture(int iWidth, int iHeight) {
    g.iWidth = iWidth;
    g.iHeight = iHeight;
    if (g.pRenderer == nullptr) g.pRenderer = SDL_CreateRenderer(pWindow(), -1, SDL_RENDERER_ACCELERATED);
    if (g.pRenderer == nullptr) g.pRenderer = SDL_CreateRenderer(pWindow(), -1, 0);
    if (g.pRenderer == nullptr) return false;
    g.bTargets = SDL_RenderTargetSupported(g.pRenderer) == SDL_TRUE;
    g.pixels.assign(static_cast<std::size_t>(g.iWidth) * g.iHeight, 0xFF000000u);
    return bMakeFrameTexture();
}

void ShowFrame(const DirectDrawSurface& front) {
    if (g.pRenderer == nullptr || g.pFrame == nullptr) return;
    const int w = std::min<int>(g.iWidth, static_cast<int>(front.dwWidth()));
    const int h = std::min<int>(g.iHeight, static_cast<int>(front.dwHeight()));
    g.converter.Convert(front, w, h, g.pixels.data(), g.iWidth);
    SDL_UpdateTexture(g.pFrame, nullptr, g.pixels.data(), g.iWidth * 4);
    Draw();
}

void Redraw() { Draw(); }

void DeviceReset() { g.bReset = true; }

void ClosePicture() {
    DestroyTexture(g.pScaled);
    DestroyTexture(g.pFrame);
    if (g.pRenderer != nullptr) SDL_DestroyRenderer(g.pRenderer);
    g.pRenderer = nullptr;
    g.iScaledFactor = 0;
}

}  // namespace plat::sdl
