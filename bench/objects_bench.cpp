// The object passes of one play frame: a full list of explosions processed and
// drawn (with clipping and the colour key) onto the back buffer.
#include <benchmark/benchmark.h>

#include "base/globals.h"
#include "app/vel_win.h"
#include "app/win_main.h"
#include "draw/sprite.h"
#include "draw/vel_draw.h"
#include "objects/explosion.h"
#include "objects/vel_list.h"
#include "platform/testing/display_control.h"
#include "platform/testing/headless.h"

namespace {

void BM_ObjectPasses(benchmark::State& state) {
    plat::headless::Configure({});
    plat::control::ResetDisplay();
    pVelWin = new CVelWin();
    pVelDraw = new CVelDraw(640, 480, 8);
    pVelList = new CVelList();
    if (!bOpenDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    pSpriteExplosion = pNewSpriteSet(22);
    for (int f = 0; f < 22; ++f) {
        SSpriteDX& s = pSpriteExplosion[f];
        s.sWidth = s.sHeight = 64;
        s.sHotX = s.sHotY = 32;
        s.pSurface = pVelDraw->pCreateOffScreen(64, 64);
        pVelDraw->hSetColorKey(s.pSurface, 253, 253);
    }
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Keep the list full: an explosion that ends is replaced.
        while (pVelList->iCountObjects() < count) {
            const int i = pVelList->iCountObjects();
            pVelList->CreateObjectTail(new CExplosion((i * 37) % 560 - 30, (i * 53) % 540 - 30, 13, 0, 200));
        }
        pVelList->ProcessObject();
        pVelList->PutSpriteObject();
    }
    pVelList->RemoveAllObject();
    DeleteSpriteSet(pSpriteExplosion);
    pSpriteExplosion = nullptr;
    plat::DestroyWindow(pVelWin->hGetWnd());
}
BENCHMARK(BM_ObjectPasses)->Arg(50)->Arg(200);

}  // namespace
