// PELOX.SPR: the player's craft, nose up, 45 x 44 anchored at its centre
// (22, 22). Frame 0 flies level; 1 and 2 bank after moving left, 3 and 4 after
// moving right. Its guns sit 16 left and 17 right of the anchor, where the
// shots leave, 27 above it.
#include <algorithm>
#include <vector>

#include "tools/mkdata/generator.h"
#include "tools/mkdata/sprite_canvas.h"
#include "tools/mkdata/sprite_writer.h"

namespace mkdata {
namespace {

constexpr int kW = 45;
constexpr int kH = 44;
constexpr double kCx = 22.5;

// How a bank foreshortens and lights each side: the lowered wing narrows and
// darkens more than the raised one, and the body slides towards the low side.
struct Bank {
    double lowScale, highScale, lowTilt, highTilt, shift;
    int side;     // -1 the left wing is low, +1 the right wing is low, 0 level
    double roll;  // how far the canopy and spine turn towards the low side, in pixels
};

SpriteFrame Craft(const Bank& bank) {
    auto sideScale = [&](double x) {
        const int s = x < kCx ? -1 : 1;
        if (bank.side == 0) return 1.0;
        return s == bank.side ? bank.lowScale : bank.highScale;
    };
    auto T = [&](Pt p) { return Pt{kCx + bank.shift * bank.side + (p.x - kCx) * sideScale(p.x), p.y}; };
    auto Tv = [&](std::vector<Pt> pts) {
        for (Pt& p : pts) p = T(p);
        return pts;
    };
    auto mirror = [](std::vector<Pt> pts) {
        for (Pt& p : pts) p.x = 2 * kCx - p.x;
        return pts;
    };
    auto tiltOf = [&](int side) {
        if (bank.side == 0) return 0.0;
        return side == bank.side ? bank.lowTilt : bank.highTilt;
    };

    SpriteCanvas c(kW, kH);
    // Wings: swept deltas with a red band near the tips, one side at a time.
    const std::vector<Pt> wingL = {{kCx - 3, 13}, {kCx - 21.5, 30}, {kCx - 21.5, 35}, {kCx - 3, 33}};
    const std::vector<Pt> bandL = {{kCx - 14, 20}, {kCx - 17, 23}, {kCx - 17, 34.5}, {kCx - 14, 34}};
    for (int side : {-1, 1}) {
        const auto wing = side < 0 ? wingL : mirror(wingL);
        const auto band = side < 0 ? bandL : mirror(bandL);
        SpriteMask w(kW, kH);
        w.Polygon(Tv(wing));
        c.Paint(w, kMetal, {0.12, 0.75, 2.0, tiltOf(side)});
        SpriteMask b(kW, kH);
        b.Polygon(Tv(band)).Keep(w);
        c.Paint(b, kHull, {0.3, 0.8, 1.0, tiltOf(side)});
        // The gun pod on the wing, brass, its muzzle forward.
        SpriteMask gun(kW, kH);
        const double gx = side < 0 ? kCx - 16.5 : kCx + 16.5;
        gun.Rect(T({gx - 1.5, 0}).x, 11, T({gx + 1.5, 0}).x, 27);
        c.Paint(gun, kBrass, {0.25, 1.0, 1.0, tiltOf(side)});
    }
    // Tail planes.
    SpriteMask tail(kW, kH);
    tail.Polygon(Tv({{kCx - 3, 33}, {kCx - 10, 40}, {kCx - 9, 42}, {kCx - 3, 40}}));
    tail.Polygon(Tv(mirror({{kCx - 3, 33}, {kCx - 10, 40}, {kCx - 9, 42}, {kCx - 3, 40}})));
    c.Paint(tail, kMetal, {0.15, 0.7, 1.5, 0});
    // The body.
    SpriteMask body(kW, kH);
    body.Polygon(Tv({{kCx, 1}, {kCx + 3, 7}, {kCx + 5, 18}, {kCx + 5, 34}, {kCx + 3.5, 41}, {kCx - 3.5, 41},
                     {kCx - 5, 34}, {kCx - 5, 18}, {kCx - 3, 7}}));
    c.Paint(body, kMetal, {0.18, 0.92, 3.5, 0});
    // Rolled, the body shows its flank on the raised side, in shade.
    const double roll = bank.roll * bank.side;
    if (bank.side != 0) {
        SpriteMask flank(kW, kH);
        const double edge = T({kCx - 5.0 * bank.side, 0}).x;
        flank.Rect(std::min(edge, edge - bank.side * bank.roll * 1.2), 8, std::max(edge, edge - bank.side * bank.roll * 1.2), 40)
            .Keep(body);
        c.Paint(flank, kMetal, {0.1, 0.4, 0.5, -0.5});
    }
    // A red spine stripe behind the cockpit.
    SpriteMask spine(kW, kH);
    spine.Rect(T({kCx - 1, 0}).x + roll, 22, T({kCx + 1, 0}).x + roll, 36).Keep(body);
    c.Paint(spine, kHull, {0.35, 0.8, 0.5, 0});
    // Canopy.
    SpriteMask canopy(kW, kH);
    canopy.Ellipse(T({kCx, 0}).x + roll, 14, 2.6, 5.5);
    c.Paint(canopy, kEnergy, {0.3, 1.0, 2.0, 0});
    // Exhaust glow.
    SpriteMask glow(kW, kH);
    glow.Ellipse(T({kCx - 2, 0}).x, 42.2, 1.6, 1.8).Ellipse(T({kCx + 2, 0}).x, 42.2, 1.6, 1.8);
    c.Paint(glow, kFire, {0.55, 1.0, 1.0, 0});
    c.Outline(static_cast<unsigned char>(kMetal.first));
    return c.Frame(22, 22);
}

Generator pelox("PELOX.SPR", [](const Context& ctx) {
    const std::vector<SpriteFrame> frames = {
        Craft({1, 1, 0, 0, 0, 0, 0}),
        Craft({0.8, 0.93, -0.5, 0.35, 0.7, -1, 1.0}),  // after moving left: the left wing dips
        Craft({0.58, 0.84, -1.0, 0.6, 1.4, -1, 2.0}),
        Craft({0.8, 0.93, -0.5, 0.35, 0.7, 1, 1.0}),   // after moving right
        Craft({0.58, 0.84, -1.0, 0.6, 1.4, 1, 2.0}),
    };
    return bWriteFile(ctx, "PELOX.SPR", EncodeSprite(frames));
});

}  // namespace
}  // namespace mkdata
