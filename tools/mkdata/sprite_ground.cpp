// GROUND.SPR: seven pieces of scenery seen from above, each anchored at its
// centre: 0 a clump of trees, 1 a boulder (both drift with the nearer ground),
// 2 a bunker dome, 3 a hangar, 4 a gun turret, 5 fuel tanks, 6 a landing pad.
#include <cmath>
#include <functional>
#include <vector>

#include "tools/mkdata/generator.h"
#include "tools/mkdata/sprite_canvas.h"
#include "tools/mkdata/sprite_writer.h"

namespace mkdata {
namespace {

struct Piece {
    int w, h;
    std::function<void(SpriteCanvas&, double cx, double cy)> draw;
    unsigned char outline;
};

SpriteMask M(const SpriteCanvas& c) { return SpriteMask(c.w(), c.h()); }

void Trees(SpriteCanvas& c, double cx, double cy) {
    const struct {
        double dx, dy, r;
    } crowns[] = {{-5, 3, 7}, {5, 4, 6.5}, {0, -5, 7.5}, {-7, -4, 4.5}, {7, -3, 4.5}};
    for (const auto& t : crowns) {
        SpriteMask crown = M(c);
        crown.Ellipse(cx + t.dx, cy + t.dy, t.r, t.r);
        c.Paint(crown, kGreen, {0.1, 0.85, t.r * 0.8, 0});
    }
}

void Boulder(SpriteCanvas& c, double cx, double cy) {
    SpriteMask rock = M(c);
    rock.Polygon({{cx - 9, cy - 2}, {cx - 5, cy - 8}, {cx + 3, cy - 8}, {cx + 9, cy - 3}, {cx + 8, cy + 5},
                  {cx + 1, cy + 8}, {cx - 7, cy + 6}});
    c.Paint(rock, kGround, {0.1, 0.9, 5.0, 0});
}

void Bunker(SpriteCanvas& c, double cx, double cy) {
    SpriteMask apron = M(c);
    apron.Rect(cx - 20, cy - 20, cx + 20, cy + 20);
    c.Paint(apron, kGround, {0.2, 0.6, 2.0, 0});
    SpriteMask dome = M(c);
    dome.Ellipse(cx, cy, 15, 15);
    c.Paint(dome, kMetal, {0.1, 0.85, 10.0, 0});
    SpriteMask slit = M(c);
    slit.Rect(cx - 8, cy + 5, cx + 8, cy + 7);
    c.Flat(slit, 16);
    SpriteMask hatch = M(c);
    hatch.Ellipse(cx - 3, cy - 4, 3, 3);
    c.Paint(hatch, kHull, {0.3, 0.9, 2.0, 0});
}

void Hangar(SpriteCanvas& c, double cx, double cy) {
    SpriteMask roof = M(c);
    roof.Rect(cx - 26, cy - 18, cx + 26, cy + 18);
    c.Paint(roof, kMetal, {0.1, 0.75, 2.0, 0});
    // Corrugated roof: a darker line every fourth column.
    for (int x = static_cast<int>(cx - 24); x < cx + 24; x += 4) {
        SpriteMask rib = M(c);
        rib.Rect(x, cy - 16, x + 1, cy + 16);
        c.Flat(rib, kMetal.at(0.3));
    }
    SpriteMask door = M(c);
    door.Rect(cx - 14, cy + 12, cx + 14, cy + 18);
    c.Paint(door, kHull, {0.15, 0.6, 1.0, 0});
    SpriteMask vents = M(c);
    vents.Ellipse(cx - 16, cy - 9, 3, 3).Ellipse(cx + 16, cy - 9, 3, 3);
    c.Paint(vents, kBrass, {0.2, 0.9, 2.0, 0});
}

void Turret(SpriteCanvas& c, double cx, double cy) {
    std::vector<Pt> base;
    for (int i = 0; i < 8; ++i) {
        const double a = 0.39269908169872414 + i * 0.7853981633974483;
        base.push_back({cx + 17 * std::cos(a), cy + 17 * std::sin(a)});
    }
    SpriteMask pad = M(c);
    pad.Polygon(base);
    c.Paint(pad, kGround, {0.15, 0.7, 3.0, 0});
    SpriteMask barrel = M(c);
    barrel.Rect(cx - 1.5, cy + 2, cx + 1.5, cy + 19);
    c.Paint(barrel, kBrass, {0.25, 1.0, 1.0, 0});
    SpriteMask tower = M(c);
    tower.Ellipse(cx, cy, 10, 10);
    c.Paint(tower, kMetal, {0.15, 0.9, 6.0, 0});
    SpriteMask light = M(c);
    light.Ellipse(cx, cy, 3, 3);
    c.Paint(light, kHull, {0.4, 1.0, 2.0, 0});
}

void Tanks(SpriteCanvas& c, double cx, double cy) {
    SpriteMask slab = M(c);
    slab.Rect(cx - 23, cy - 15, cx + 23, cy + 15);
    c.Paint(slab, kGround, {0.3, 0.6, 1.5, 0});
    for (double dx : {-11.0, 11.0}) {
        SpriteMask tank = M(c);
        tank.Ellipse(cx + dx, cy, 10, 12);
        c.Paint(tank, kHull, {0.12, 1.0, 7.0, 0});
        SpriteMask cap = M(c);
        cap.Ellipse(cx + dx, cy, 3, 3);
        c.Paint(cap, kBrass, {0.3, 1.0, 2.0, 0});
    }
}

void Pad(SpriteCanvas& c, double cx, double cy) {
    std::vector<Pt> octagon;
    for (int i = 0; i < 8; ++i) {
        const double a = 0.39269908169872414 + i * 0.7853981633974483;
        octagon.push_back({cx + 22 * std::cos(a), cy + 22 * std::sin(a)});
    }
    SpriteMask deck = M(c);
    deck.Polygon(octagon);
    c.Paint(deck, kMetal, {0.1, 0.55, 3.0, 0});
    // An H in brass inside a ring.
    SpriteMask ring = M(c);
    ring.Ellipse(cx, cy, 15, 15).Ellipse(cx, cy, 13, 13, false);
    c.Paint(ring, kBrass, {0.4, 0.9, 0.5, 0});
    SpriteMask h = M(c);
    h.Rect(cx - 7, cy - 8, cx - 4, cy + 8).Rect(cx + 4, cy - 8, cx + 7, cy + 8).Rect(cx - 4, cy - 1.5, cx + 4, cy + 1.5);
    c.Paint(h, kBrass, {0.5, 1.0, 0.5, 0});
    for (int i = 0; i < 8; ++i) {
        const double a = i * 0.7853981633974483;
        c.set(static_cast<int>(cx + 19 * std::cos(a)), static_cast<int>(cy + 19 * std::sin(a)), kEnergy.at(1.0));
    }
}

Generator ground("GROUND.SPR", [](const Context& ctx) {
    const Piece pieces[] = {
        {28, 28, Trees, static_cast<unsigned char>(kGreen.first)},
        {22, 20, Boulder, static_cast<unsigned char>(kGround.first)},
        {44, 44, Bunker, static_cast<unsigned char>(kGround.first)},
        {56, 40, Hangar, static_cast<unsigned char>(kMetal.first)},
        {40, 40, Turret, static_cast<unsigned char>(kGround.first)},
        {50, 34, Tanks, static_cast<unsigned char>(kGround.first)},
        {48, 48, Pad, static_cast<unsigned char>(kMetal.first)},
    };
    std::vector<SpriteFrame> frames;
    for (const Piece& p : pieces) {
        SpriteCanvas c(p.w, p.h);
        const int hx = p.w / 2;
        const int hy = p.h / 2;
        p.draw(c, hx + 0.5, hy + 0.5);
        c.Outline(p.outline);
        frames.push_back(c.Frame(hx, hy));
    }
    return bWriteFile(ctx, "GROUND.SPR", EncodeSprite(frames));
});

}  // namespace
}  // namespace mkdata
