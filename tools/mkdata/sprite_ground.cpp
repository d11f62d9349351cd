// GROUND.SPR: seven pieces of scenery seen from above, each anchored at its
// centre: 0 a clump of trees, 1 a boulder (both drift with the nearer ground),
// 2 a pillbox in its ring of sandbags, 3 a hangar, 4 a gun turret, 5 fuel
// tanks, 6 a landing pad. Lit from the top left like the ground under them,
// each casts a dithered shadow to the lower right, so it stands on the ground
// whatever colour the ground has there. Each piece is drawn a little up and
// left of its frame's centre to leave room for its shadow.
#include <cmath>
#include <functional>
#include <vector>

#include "tools/mkdata/generator.h"
#include "tools/mkdata/noise.h"
#include "tools/mkdata/sprite_canvas.h"
#include "tools/mkdata/sprite_writer.h"

namespace mkdata {
namespace {

constexpr double kPi = 3.14159265358979323846;
const unsigned char kShadow = static_cast<unsigned char>(kMetal.first);
const unsigned char kInk = static_cast<unsigned char>(kMetal.first + 1);

struct Piece {
    int w, h;
    std::function<void(SpriteCanvas&, double cx, double cy)> draw;
    int shadow;  // how far the shadow falls
};

SpriteMask M(const SpriteCanvas& c) { return SpriteMask(c.w(), c.h()); }

std::vector<Pt> Ring(double cx, double cy, double r, int n, double phase) {
    std::vector<Pt> pts;
    for (int i = 0; i < n; ++i) pts.push_back({cx + r * std::cos(phase + i * 2 * kPi / n), cy + r * std::sin(phase + i * 2 * kPi / n)});
    return pts;
}

void Trees(SpriteCanvas& c, double cx, double cy) {
    const struct {
        double dx, dy, r;
    } crowns[] = {{-5, 4, 6.5}, {5, 4.5, 6}, {0, -4.5, 7}, {-7, -4, 4.5}, {7, -3, 4.5}, {0, 2, 5}};
    for (const auto& t : crowns) {
        SpriteMask crown = M(c);
        crown.Ellipse(cx + t.dx, cy + t.dy, t.r, t.r);
        c.Paint(crown, kGreen, {0.08, 0.78, t.r * 0.9, 0});
    }
}

void Boulder(SpriteCanvas& c, double cx, double cy) {
    SpriteMask rock = M(c);
    rock.Polygon({{cx - 8, cy - 2}, {cx - 5, cy - 7}, {cx + 2, cy - 8}, {cx + 8, cy - 3}, {cx + 8, cy + 4},
                  {cx + 1, cy + 7}, {cx - 6, cy + 6}});
    c.Paint(rock, kGround, {0.08, 0.88, 5.0, 0});
    SpriteMask crack = M(c);
    crack.Polygon({{cx - 2, cy - 6}, {cx - 1, cy - 6}, {cx + 1, cy + 1}, {cx + 4, cy + 4}, {cx + 3, cy + 5}, {cx, cy + 2}});
    c.Paint(crack, kGround, {0.05, 0.3, 0.5, 0});
}

// A concrete pillbox: a low dome with a firing slit, ringed by sandbags.
void Bunker(SpriteCanvas& c, double cx, double cy) {
    for (int i = 0; i < 14; ++i) {
        const double a = i * 2 * kPi / 14;
        SpriteMask bag = M(c);
        bag.Ellipse(cx + 17 * std::cos(a), cy + 17 * std::sin(a), 4.6, 3.6);
        c.Paint(bag, kGround, {0.3, 0.95, 2.0, 0});
    }
    SpriteMask dome = M(c);
    dome.Ellipse(cx, cy, 13, 13);
    c.Paint(dome, kMetal, {0.12, 0.8, 9.0, 0});
    SpriteMask slit = M(c);
    slit.Rect(cx - 8, cy + 5, cx + 8, cy + 7.5).Keep(dome);
    c.Flat(slit, kInk);
    SpriteMask hatch = M(c);
    hatch.Ellipse(cx - 3, cy - 4, 3.5, 3.5);
    c.Paint(hatch, kHull, {0.2, 0.8, 2.0, 0});
}

// A hangar: a barrel roof with ribs over open doors, on a strip of concrete.
void Hangar(SpriteCanvas& c, double cx, double cy) {
    SpriteMask apron = M(c);
    apron.Rect(cx - 26, cy + 10, cx + 26, cy + 17);
    c.Paint(apron, kMetal, {0.35, 0.55, 0.0, 0});
    for (double x = cx - 22; x < cx + 24; x += 8) {
        SpriteMask stripe = M(c);
        stripe.Rect(x, cy + 13, x + 4, cy + 14);
        c.Flat(stripe, kBrass.at(0.75));
    }
    SpriteMask roof = M(c);
    roof.Rect(cx - 25, cy - 16, cx + 25, cy + 10);
    // The barrel is brightest along its top, a third of the way down from the light.
    for (int y = 0; y < c.h(); ++y)
        for (int x = 0; x < c.w(); ++x) {
            if (!roof.on(x, y)) continue;
            const double v = (y + 0.5 - (cy - 16)) / 26.0;
            double t = 0.15 + 0.8 * std::pow(std::sin(kPi * std::clamp(v * 1.1, 0.0, 1.0)), 0.7) * (1.15 - 0.5 * v);
            if (static_cast<int>(x - (cx - 25)) % 5 == 0) t -= 0.12;
            c.set(x, y, Dithered(kMetal, t, x, y));
        }
    SpriteMask door = M(c);
    door.Rect(cx - 15, cy + 7, cx + 15, cy + 10);
    c.Flat(door, kInk);
    SpriteMask vents = M(c);
    vents.Rect(cx - 19, cy - 12, cx - 13, cy - 9).Rect(cx + 13, cy - 12, cx + 19, cy - 9);
    c.Paint(vents, kHull, {0.25, 0.7, 1.0, 0});
}

// A gun turret on an octagonal emplacement with hazard stripes.
void Turret(SpriteCanvas& c, double cx, double cy) {
    SpriteMask pad = M(c);
    pad.Polygon(Ring(cx, cy, 17, 8, kPi / 8));
    c.Paint(pad, kMetal, {0.2, 0.6, 2.5, 0});
    SpriteMask ring = M(c);
    ring.Ellipse(cx, cy, 14, 14).Ellipse(cx, cy, 11.5, 11.5, false);
    for (int y = 0; y < c.h(); ++y)
        for (int x = 0; x < c.w(); ++x)
            if (ring.on(x, y)) {
                const double a = std::atan2(y + 0.5 - cy, x + 0.5 - cx);
                c.set(x, y, static_cast<int>(std::floor(a / (kPi / 8) + 16)) % 2 ? kBrass.at(0.8) : kInk);
            }
    SpriteMask barrels = M(c);
    barrels.Rect(cx - 4, cy + 3, cx - 1.5, cy + 19).Rect(cx + 1.5, cy + 3, cx + 4, cy + 19);
    c.Paint(barrels, kMetal, {0.15, 0.9, 1.0, 0});
    SpriteMask tower = M(c);
    tower.Ellipse(cx, cy, 9, 9);
    c.Paint(tower, kHull, {0.1, 0.85, 6.0, 0});
    SpriteMask eye = M(c);
    eye.Ellipse(cx, cy + 3, 2.5, 2);
    c.Paint(eye, kFire, {0.6, 1.0, 1.0, 0});
}

// Two spherical fuel tanks joined by a pipe, on a concrete slab.
void Tanks(SpriteCanvas& c, double cx, double cy) {
    SpriteMask slab = M(c);
    slab.Rect(cx - 23, cy - 13, cx + 23, cy + 13);
    c.Paint(slab, kMetal, {0.3, 0.5, 1.0, 0});
    SpriteMask pipe = M(c);
    pipe.Rect(cx - 12, cy - 1.5, cx + 12, cy + 1.5);
    c.Paint(pipe, kBrass, {0.2, 0.9, 1.5, 0});
    for (double dx : {-11.5, 11.5}) {
        SpriteMask tank = M(c);
        tank.Ellipse(cx + dx, cy, 10, 10);
        c.Paint(tank, kMetal, {0.2, 1.0, 9.0, 0.2});
        SpriteMask band = M(c);
        band.Rect(cx + dx - 10, cy - 1, cx + dx + 10, cy + 1).Keep(tank);
        c.Paint(band, kHull, {0.25, 0.75, 1.0, 0});
        SpriteMask valve = M(c);
        valve.Ellipse(cx + dx, cy, 2.2, 2.2);
        c.Paint(valve, kBrass, {0.3, 1.0, 1.0, 0});
    }
}

// A landing pad: a flat deck with a painted H in a ring and edge lights.
void Pad(SpriteCanvas& c, double cx, double cy) {
    SpriteMask deck = M(c);
    deck.Polygon(Ring(cx, cy, 21.5, 8, kPi / 8));
    c.Paint(deck, kMetal, {0.15, 0.5, 2.0, 0});
    SpriteMask ring = M(c);
    ring.Ellipse(cx, cy, 15, 15).Ellipse(cx, cy, 12.5, 12.5, false);
    c.Paint(ring, kBrass, {0.55, 0.9, 0.0, 0});
    SpriteMask h = M(c);
    h.Rect(cx - 7, cy - 8, cx - 4, cy + 8).Rect(cx + 4, cy - 8, cx + 7, cy + 8).Rect(cx - 4, cy - 1.5, cx + 4, cy + 1.5);
    c.Paint(h, kBrass, {0.7, 1.0, 0.0, 0});
    for (const Pt& p : Ring(cx, cy, 18.5, 8, 0)) {
        c.set(static_cast<int>(p.x), static_cast<int>(p.y), kEnergy.at(1.0));
        c.set(static_cast<int>(p.x) + 1, static_cast<int>(p.y), kEnergy.at(0.6));
    }
}

Generator ground("GROUND.SPR", [](const Context& ctx) {
    const Piece pieces[] = {
        {28, 28, Trees, 2},  {22, 20, Boulder, 2}, {44, 44, Bunker, 3}, {56, 40, Hangar, 3},
        {40, 40, Turret, 3}, {50, 34, Tanks, 3},   {48, 48, Pad, 1},
    };
    std::vector<SpriteFrame> frames;
    for (const Piece& p : pieces) {
        SpriteCanvas c(p.w, p.h);
        const int hx = p.w / 2;
        const int hy = p.h / 2;
        p.draw(c, hx + 0.5 - p.shadow / 2.0, hy + 0.5 - p.shadow / 2.0);
        c.Outline(kInk);
        c.CastShadow(p.shadow, p.shadow, kShadow);
        frames.push_back(c.Frame(hx, hy));
    }
    return bWriteFile(ctx, "GROUND.SPR", EncodeSprite(frames));
});

}  // namespace
}  // namespace mkdata
