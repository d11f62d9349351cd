// ALIPL0.SPR: the nine enemy craft, one frame per identifier 500-508, nose
// down, each anchored at its centre. One family: crimson lacquer over
// gunmetal, brass fittings and glowing amber eyes, each kind its own
// silhouette. The two that fire (0, 1) carry their guns 10 either side of the
// anchor; their shots leave 30 below it.
#include <cmath>
#include <functional>
#include <vector>

#include "tools/mkdata/generator.h"
#include "tools/mkdata/sprite_canvas.h"
#include "tools/mkdata/sprite_writer.h"

namespace mkdata {
namespace {

constexpr unsigned char kOutline = 16;

// One row of the frame table: the frame size in pixels and the routine that draws into it. The
// routine gets the centre of the anchor pixel, not a corner.
struct Enemy {
    int w, h;
    std::function<void(SpriteCanvas&, double cx, double cy)> draw;
};

// An empty mask of the canvas's own size, so that mask and canvas coordinates agree when the mask
// is painted.
SpriteMask M(const SpriteCanvas& c) { return SpriteMask(c.w(), c.h()); }

// 500: a small dart.
void Dart(SpriteCanvas& c, double cx, double cy) {
    SpriteMask wing = M(c);
    // Only the left half is listed. It starts and ends on cx so that the two halves meet without a
    // gap; the centre column, whose pixel centres lie exactly on cx, is filled by the mirrored
    // half.
    wing.MirroredPolygon({{cx, cy + 14}, {cx - 13, cy - 8}, {cx - 9, cy - 12}, {cx, cy - 6}}, cx);
    c.Paint(wing, kHull, {0.1, 0.78, 2.0, 0});
    SpriteMask gun = M(c);
    gun.Rect(cx - 11, cy - 4, cx - 9, cy + 6).Rect(cx + 9, cy - 4, cx + 11, cy + 6);
    c.Paint(gun, kBrass, {0.3, 1.0, 1.0, 0});
    SpriteMask body = M(c);
    body.Ellipse(cx, cy, 4, 9);
    // Painted after wing and guns because each Paint overwrites what lies below it; the order of
    // the calls is the stacking order.
    c.Paint(body, kMetal, {0.2, 0.9, 2.5, 0});
    SpriteMask eye = M(c);
    eye.Ellipse(cx, cy + 4, 2, 3);
    // The last number, the tilt, adds 0.3 * 0.35 = 0.105 to the light, so the eye glows brighter
    // than its shape alone would make it.
    c.Paint(eye, kFire, {0.55, 1.0, 1.0, 0.3});
}

// 501: a heavier fighter with two booms.
void TwinBoom(SpriteCanvas& c, double cx, double cy) {
    SpriteMask wing = M(c);
    wing.MirroredPolygon({{cx, cy - 6}, {cx - 18, cy - 2}, {cx - 18, cy + 4}, {cx, cy + 6}}, cx);
    c.Paint(wing, kHull, {0.1, 0.78, 2.0, 0});
    SpriteMask boom = M(c);
    boom.Ellipse(cx - 10, cy + 1, 3, 14).Ellipse(cx + 10, cy + 1, 3, 14);
    c.Paint(boom, kMetal, {0.2, 0.9, 2.0, 0});
    SpriteMask muzzle = M(c);
    // The muzzles overlap the boom ends and jut out below: with cy = 20.5 the booms end at row 34
    // and the muzzles at row 36.
    muzzle.Rect(cx - 11, cy + 12, cx - 9, cy + 17).Rect(cx + 9, cy + 12, cx + 11, cy + 17);
    c.Paint(muzzle, kBrass, {0.3, 1.0, 0.5, 0});
    SpriteMask pod = M(c);
    pod.Ellipse(cx, cy + 2, 5, 10);
    c.Paint(pod, kHull, {0.1, 0.78, 3.0, 0});
    SpriteMask eye = M(c);
    eye.Ellipse(cx, cy + 6, 2.5, 3.5);
    c.Paint(eye, kFire, {0.55, 1.0, 1.0, 0.3});
}

// 502: a saucer with a red dome and a ring of lights.
void Saucer(SpriteCanvas& c, double cx, double cy) {
    SpriteMask disc = M(c);
    disc.Ellipse(cx, cy, 18, 18);
    c.Paint(disc, kMetal, {0.15, 0.85, 5.0, 0});
    SpriteMask rim = M(c);
    // The second ellipse clears what the first one set, leaving a ring about two pixels wide.
    // Swapped, the clearing would come first and leave a full disc.
    rim.Ellipse(cx, cy, 13, 13).Ellipse(cx, cy, 11, 11, false);
    c.Paint(rim, kBrass, {0.2, 0.8, 1.0, 0});
    for (int i = 0; i < 8; ++i) {
        // Steps of 45 degrees. Radius 15 puts the lights between the brass rim at 13 and the
        // disc's edge at 18; with cx = 20.5 the first lands on column 35.
        const double a = i * 0.7853981633974483;
        c.set(static_cast<int>(cx + 15 * std::cos(a)), static_cast<int>(cy + 15 * std::sin(a)), kFire.at(0.95));
    }
    SpriteMask dome = M(c);
    dome.Ellipse(cx, cy, 7, 7);
    c.Paint(dome, kHull, {0.1, 0.78, 4.0, 0});
    SpriteMask eye = M(c);
    eye.Ellipse(cx, cy + 2, 2.5, 2.5);
    c.Paint(eye, kFire, {0.55, 1.0, 1.0, 0.3});
}

// 503: a crescent wing.
void Crescent(SpriteCanvas& c, double cx, double cy) {
    SpriteMask wing = M(c);
    // The cut is centred 8 pixels higher than the wing, so it takes away the top and leaves horns
    // at both sides with a belly about 10 pixels deep in the middle.
    wing.Ellipse(cx, cy - 4, 20, 14).Ellipse(cx, cy - 12, 16, 12, false);
    c.Paint(wing, kHull, {0.1, 0.78, 2.5, 0});
    SpriteMask tips = M(c);
    tips.Ellipse(cx - 17, cy - 3, 3, 3).Ellipse(cx + 17, cy - 3, 3, 3);
    c.Paint(tips, kBrass, {0.3, 1.0, 1.5, 0});
    SpriteMask body = M(c);
    body.Ellipse(cx, cy + 4, 5, 9);
    c.Paint(body, kMetal, {0.2, 0.9, 2.5, 0});
    SpriteMask eye = M(c);
    eye.Ellipse(cx, cy + 8, 2, 2.5);
    c.Paint(eye, kFire, {0.55, 1.0, 1.0, 0.3});
}

// 504: a wide bomber with four engines.
void Bomber(SpriteCanvas& c, double cx, double cy) {
    SpriteMask wing = M(c);
    wing.MirroredPolygon({{cx, cy - 4}, {cx - 23, cy - 6}, {cx - 23, cy - 1}, {cx, cy + 8}}, cx);
    c.Paint(wing, kMetal, {0.12, 0.75, 2.0, 0});
    SpriteMask engines = M(c);
    for (double ex : {-16.0, -8.0, 8.0, 16.0}) engines.Ellipse(cx + ex, cy - 5, 2.5, 5);
    c.Paint(engines, kHull, {0.1, 0.78, 1.5, 0});
    SpriteMask glow = M(c);
    // The exhaust sits at the upper end because the craft fly nose down. With cy = 18.5 the glow
    // fills rows 7 and 8 and the engines begin at row 9.
    for (double ex : {-16.0, -8.0, 8.0, 16.0}) glow.Ellipse(cx + ex, cy - 10.5, 1.5, 1.2);
    c.Paint(glow, kFire, {0.6, 1.0, 0.5, 0});
    SpriteMask body = M(c);
    // This just fits: with cy = 18.5 the body's lowest row is 34, which leaves row 35, the last of
    // the frame, for the outline.
    body.Ellipse(cx, cy + 1, 5, 16);
    c.Paint(body, kHull, {0.1, 0.78, 3.0, 0});
    SpriteMask eye = M(c);
    eye.Ellipse(cx, cy + 10, 2.5, 3);
    c.Paint(eye, kFire, {0.55, 1.0, 1.0, 0.3});
}

// 505: a round insect with four prongs.
void Insect(SpriteCanvas& c, double cx, double cy) {
    SpriteMask legs = M(c);
    // Each call adds a mirrored pair, so two calls make the four prongs. Their inner ends reach
    // under the shell, which is painted later and hides the joints.
    legs.MirroredPolygon({{cx - 4, cy - 2}, {cx - 18, cy - 16}, {cx - 16, cy - 18}, {cx - 2, cy - 6}}, cx);
    legs.MirroredPolygon({{cx - 4, cy + 2}, {cx - 18, cy + 16}, {cx - 16, cy + 18}, {cx - 2, cy + 6}}, cx);
    c.Paint(legs, kBrass, {0.15, 0.85, 1.5, 0});
    SpriteMask shell = M(c);
    shell.Ellipse(cx, cy, 10, 11);
    c.Paint(shell, kHull, {0.1, 0.78, 5.0, 0});
    SpriteMask seam = M(c);
    // One pixel wide: with cx = 20.5 it runs from 20 to 21 and covers column 20 only.
    seam.Rect(cx - 0.5, cy - 10, cx + 0.5, cy + 6);
    c.Flat(seam, kHull.at(0.15));
    SpriteMask eyes = M(c);
    eyes.Ellipse(cx - 3.5, cy + 7, 2, 2).Ellipse(cx + 3.5, cy + 7, 2, 2);
    c.Paint(eyes, kFire, {0.55, 1.0, 1.0, 0.3});
}

// 506: an armoured hexagon.
void Hexagon(SpriteCanvas& c, double cx, double cy) {
    std::vector<Pt> hex;
    for (int i = 0; i < 6; ++i) {
        // Corners start at 30 degrees and follow every 60, so one points straight down, one
        // straight up, and the left and right sides are vertical.
        const double a = 0.5235987755982988 + i * 1.0471975511965976;
        hex.push_back({cx + 18 * std::cos(a), cy + 18 * std::sin(a)});
    }
    SpriteMask plate = M(c);
    plate.Polygon(hex);
    c.Paint(plate, kHull, {0.1, 0.74, 4.0, 0});
    SpriteMask trim = M(c);
    trim.Polygon(hex).Ellipse(cx, cy, 15, 15, false);
    // The trim is what the hexagon has outside the circle. Skipping pixels whose upper left
    // neighbour is also trim keeps only the first pixel of each diagonal run, a thin line instead
    // of solid corners.
    for (int y = 0; y < c.h(); ++y)
        for (int x = 0; x < c.w(); ++x)
            if (trim.on(x, y) && c.opaque(x, y) && !trim.on(x - 1, y - 1)) c.set(x, y, kBrass.at(0.85));
    SpriteMask core = M(c);
    core.Ellipse(cx, cy, 8, 8);
    c.Paint(core, kMetal, {0.15, 0.9, 3.0, 0});
    SpriteMask eye = M(c);
    eye.Ellipse(cx, cy, 4, 4);
    c.Paint(eye, kFire, {0.55, 1.0, 1.0, 0.3});
}

// 507: a catamaran of two pods joined by a wing.
void Catamaran(SpriteCanvas& c, double cx, double cy) {
    SpriteMask bridge = M(c);
    // The bridge ends 16 from the centre, inside the pods, which span 8 to 20 and are painted over
    // its ends.
    bridge.Rect(cx - 16, cy - 5, cx + 16, cy + 3);
    c.Paint(bridge, kMetal, {0.15, 0.8, 2.0, 0});
    SpriteMask pods = M(c);
    pods.Ellipse(cx - 14, cy, 6, 18).Ellipse(cx + 14, cy, 6, 18);
    c.Paint(pods, kHull, {0.1, 0.78, 3.5, 0});
    SpriteMask noses = M(c);
    noses.Ellipse(cx - 14, cy + 12, 3, 4).Ellipse(cx + 14, cy + 12, 3, 4);
    c.Paint(noses, kFire, {0.55, 1.0, 1.0, 0.3});
    SpriteMask hub = M(c);
    hub.Ellipse(cx, cy - 1, 5, 5);
    c.Paint(hub, kBrass, {0.25, 1.0, 2.0, 0});
}

// 508: a four-pointed star.
void Star(SpriteCanvas& c, double cx, double cy) {
    std::vector<Pt> star;
    for (int i = 0; i < 8; ++i) {
        // Starts at 90 degrees, which is down because y grows downwards. Even points lie 21 out
        // and odd ones 7: i = 0 gives (cx, cy + 21), i = 1 about (cx - 4.95, cy + 4.95).
        const double a = i * 0.7853981633974483 + 1.5707963267948966;
        const double r = i % 2 == 0 ? 21.0 : 7.0;
        star.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    SpriteMask blades = M(c);
    blades.Polygon(star);
    c.Paint(blades, kMetal, {0.15, 0.9, 3.0, 0});
    SpriteMask tips = M(c);
    tips.Ellipse(cx, cy + 17, 2, 3).Ellipse(cx, cy - 17, 2, 3).Ellipse(cx + 17, cy, 3, 2).Ellipse(cx - 17, cy, 3, 2);
    c.Paint(tips, kHull, {0.1, 0.78, 1.0, 0});
    SpriteMask core = M(c);
    core.Ellipse(cx, cy, 6, 6);
    c.Paint(core, kHull, {0.1, 0.78, 3.0, 0});
    SpriteMask eye = M(c);
    eye.Ellipse(cx, cy + 1, 3, 3);
    c.Paint(eye, kFire, {0.55, 1.0, 1.0, 0.3});
}

Generator alipl0("ALIPL0.SPR", [](const Context& ctx) {
    // The order here is the frame order, first row 500 and last row 508, so moving a row gives its
    // craft another identifier.
    const Enemy enemies[] = {{32, 32, Dart},    {40, 40, TwinBoom}, {40, 40, Saucer},
                             {44, 36, Crescent}, {50, 36, Bomber},  {40, 40, Insect},
                             {40, 40, Hexagon}, {44, 40, Catamaran}, {46, 46, Star}};
    std::vector<SpriteFrame> frames;
    for (const Enemy& e : enemies) {
        SpriteCanvas c(e.w, e.h);
        const int hx = e.w / 2;
        const int hy = e.h / 2;
        // The half moves from the pixel's corner to its centre: a 32 wide frame has hx = 16 and
        // draws around 16.5, so shapes are symmetrical about the anchor pixel.
        e.draw(c, hx + 0.5, hy + 0.5);
        // Must follow all drawing, since it looks for transparent pixels beside opaque ones, and
        // precede Frame, which takes the pixels as they are.
        c.Outline(kOutline);
        frames.push_back(c.Frame(hx, hy));
    }
    return bWriteFile(ctx, "ALIPL0.SPR", EncodeSprite(frames));
});

}  // namespace
}  // namespace mkdata
