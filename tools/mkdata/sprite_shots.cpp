// SPELOX0.SPR and SALIPL0.SPR: the two shots. The craft's shot is a 5 x 10
// bolt of energy anchored at (2, 5), so that its frame ends 5 below the
// anchor: a white-hot core in a cyan sheath with a violet glow that thins
// out towards its tail. The enemy shot is a 9 x 9 ball of red plasma anchored
// at its centre: white core, pink and crimson shells, and a dithered halo.
#include <cmath>
#include <vector>

#include "tools/mkdata/generator.h"
#include "tools/mkdata/sprite_canvas.h"
#include "tools/mkdata/sprite_writer.h"

namespace mkdata {
namespace {

SpriteFrame CraftShot() {
    // One character a pixel: W white core, c cyan, b blue, v violet glow, . clear.
    static const char* const kRows[10] = {
        "..W..", ".cWc.", "vcWcv", "bcWcb", "bcWcb", "vcWcv", ".bcb.", "vbcbv", ".vbv.", "..v..",
    };
    SpriteCanvas c(5, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x) switch (kRows[y][x]) {
            case 'W': c.set(x, y, kEnergy.at(1.0)); break;
            case 'c': c.set(x, y, kEnergy.at(0.78)); break;
            case 'b': c.set(x, y, kEnergy.at(0.5)); break;
            case 'v': c.set(x, y, kEnergy.at(0.3)); break;
            default: break;
            }
    return c.Frame(2, 5);
}

SpriteFrame EnemyShot() {
    SpriteCanvas c(9, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const double d = std::hypot(x - 4.0, y - 4.0);
            if (d < 1.2) c.set(x, y, kHull.at(1.0));
            else if (d < 2.3) c.set(x, y, kHull.at(0.82));
            else if (d < 3.3) c.set(x, y, kHull.at(0.58));
            else if (d < 4.3 && ((x + y) & 1) == 0) c.set(x, y, kHull.at(0.4));  // the halo, every other pixel
        }
    c.set(3, 3, kHull.at(1.0));  // a glint towards the light
    return c.Frame(4, 4);
}

Generator craftShot("SPELOX0.SPR",
                    [](const Context& ctx) { return bWriteFile(ctx, "SPELOX0.SPR", EncodeSprite({CraftShot()})); });
Generator enemyShot("SALIPL0.SPR",
                    [](const Context& ctx) { return bWriteFile(ctx, "SALIPL0.SPR", EncodeSprite({EnemyShot()})); });

}  // namespace
}  // namespace mkdata
