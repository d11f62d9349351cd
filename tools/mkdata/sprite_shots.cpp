// SPELOX0.SPR and SALIPL0.SPR: the two shots. The craft's shot is a 5 x 10
// energy bolt anchored at (2, 5), so that its frame ends 5 below the anchor;
// the enemy shot is a 9 x 9 fire orb anchored at its centre.
#include <vector>

#include "tools/mkdata/generator.h"
#include "tools/mkdata/sprite_canvas.h"
#include "tools/mkdata/sprite_writer.h"

namespace mkdata {
namespace {

SpriteFrame CraftShot() {
    SpriteCanvas c(5, 10);
    SpriteMask bolt(5, 10);
    bolt.Polygon({{2.5, 0.2}, {3.9, 2.5}, {3.9, 8.5}, {2.5, 9.9}, {1.1, 8.5}, {1.1, 2.5}});
    c.Paint(bolt, kEnergy, {0.45, 1.0, 1.2, 0.3});
    // A white-hot core down the middle, fading towards the tail.
    for (int y = 1; y < 8; ++y) c.set(2, y, kEnergy.at(1.0 - y * 0.04));
    c.Outline(static_cast<unsigned char>(kEnergy.first + 3));
    return c.Frame(2, 5);
}

SpriteFrame EnemyShot() {
    SpriteCanvas c(9, 9);
    SpriteMask orb(9, 9);
    orb.Ellipse(4.5, 4.5, 3.6, 3.6);
    c.Paint(orb, kFire, {0.35, 1.0, 3.0, 0.2});
    c.set(3, 3, kFire.at(1.0));
    c.Outline(static_cast<unsigned char>(kHull.first + 2));
    return c.Frame(4, 4);
}

Generator craftShot("SPELOX0.SPR",
                    [](const Context& ctx) { return bWriteFile(ctx, "SPELOX0.SPR", EncodeSprite({CraftShot()})); });
Generator enemyShot("SALIPL0.SPR",
                    [](const Context& ctx) { return bWriteFile(ctx, "SALIPL0.SPR", EncodeSprite({EnemyShot()})); });

}  // namespace
}  // namespace mkdata
