// Sprite (SPR) files: load a set, draw its frames by the objects' rule (with
// its colour key, anchored, near the edges too), lose the surfaces and
// restore the set from the same file, draw again, release.
#include <algorithm>

#include "base/globals.h"
#include "draw/sprite.h"
#include "draw/vel_draw.h"
#include "fuzz/fuzz_engine.h"
#include "objects/vel_obj.h"
#include "platform/display.h"

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv) {
    fuzz::StartEngine(pArgc, pArgv, {});
    return 0;
}

namespace {

// The objects draw frames 0 to 21 at most; a few more are drawn, not every
// frame of a large set.
constexpr DWORD kDrawnFrames = 32;

void DrawAll(SSpriteDX* pSet) {
    const DWORD dwCount = std::min<DWORD>(dwSpriteCount(pSet), kDrawnFrames);
    for (DWORD f = 0; f < dwCount; ++f) {
        const SSpriteDX& s = pSet[f];
        if (s.pSurface == nullptr) continue;
        for (const int iX : {0, 250, 499}) {
            // The top-left corner from the anchor, clipped to the play field.
            int x = iX - s.sHotX;
            int y = 240 - s.sHotY;
            RECT rc{0, 0, s.sWidth, s.sHeight};
            if (x < 0) {
                rc.left = -x;
                x = 0;
            }
            if (x + (rc.right - rc.left) > 500) rc.right = rc.left + (500 - x);
            if (y < 0) {
                rc.top = -y;
                y = 0;
            }
            if (y + (rc.bottom - rc.top) > 480) rc.bottom = rc.top + (480 - y);
            if (rc.right <= rc.left || rc.bottom <= rc.top) continue;
            pVelDraw->pGetDDSB()->BltFast(static_cast<DWORD>(x), static_cast<DWORD>(y), s.pSurface, &rc,
                                          plat::DDBLTFAST_SRCCOLORKEY | plat::DDBLTFAST_WAIT);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size) {
    fuzz::WriteFile("ALIPL0.SPR", pData, size);
    if (SSpriteDX* pSet = pVelDraw->pLoadSprite("ALIPL0.SPR")) {
        DrawAll(pSet);
        plat::MarkAllSurfacesLost();
        pVelDraw->pGetDDSP()->Restore();
        pVelDraw->RestoreSprite(pSet, "ALIPL0.SPR");
        DrawAll(pSet);
        pVelDraw->ReleaseSprite(pSet);
    }
    fuzz::EndCase();
    return 0;
}
