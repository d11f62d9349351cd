// STONE.SPR: two falling rocks anchored at their centres, a small one (700)
// and a big one (701), lumpy outlines with a few pits.
#include <cmath>
#include <vector>

#include "tools/mkdata/generator.h"
#include "tools/mkdata/noise.h"
#include "tools/mkdata/sprite_canvas.h"
#include "tools/mkdata/sprite_writer.h"

namespace mkdata {
namespace {

struct Pit {
    double dx, dy, r;
};

SpriteFrame Stone(int size, double radius, std::uint32_t seed, const std::vector<Pit>& pits) {
    SpriteCanvas c(size, size);
    const double cx = size / 2 + 0.5;
    const double cy = size / 2 + 0.5;
    std::vector<Pt> outline;
    constexpr int kPoints = 24;
    for (int i = 0; i < kPoints; ++i) {
        const double a = i * 6.283185307179586 / kPoints;
        const double r = radius * (0.78 + 0.32 * ValueNoise(i * 0.5, 0.0, kPoints / 2, 1, seed));
        outline.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    SpriteMask rock(size, size);
    rock.Polygon(outline);
    c.Paint(rock, kGround, {0.08, 0.9, radius * 0.6, 0});
    // Pits: a shadowed bowl lit on its far (lower right) rim.
    for (const Pit& p : pits) {
        SpriteMask bowl(size, size);
        bowl.Ellipse(cx + p.dx, cy + p.dy, p.r, p.r).Keep(rock);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                if (!bowl.on(x, y)) continue;
                const double u = ((x + 0.5 - cx - p.dx) + (y + 0.5 - cy - p.dy)) / (2 * p.r);
                c.set(x, y, kGround.at(0.22 + 0.35 * (u + 0.5)));
            }
    }
    c.Outline(static_cast<unsigned char>(kGround.first));
    return c.Frame(size / 2, size / 2);
}

Generator stone("STONE.SPR", [](const Context& ctx) {
    const std::vector<SpriteFrame> frames = {
        Stone(26, 11.5, 7, {{-3, -2, 2.5}, {4, 3, 2}}),
        Stone(38, 17.5, 19, {{-5, -4, 4}, {6, 2, 3}, {-1, 8, 2.5}}),
    };
    return bWriteFile(ctx, "STONE.SPR", EncodeSprite(frames));
});

}  // namespace
}  // namespace mkdata
