// STONE.SPR: two falling rocks anchored at their centres, a small one (700)
// and a big one (701). Each is a lumpy ball lit from the top left, with a
// rough surface and a few pits whose inner walls catch the light on the far
// side, so that it reads as a solid body tumbling down.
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
    // A lumpy outline: the radius wanders with the angle.
    auto edge = [&](double a) {
        return radius * (0.8 + 0.28 * ValueNoise((a + 3.14159265358979) * 10 / 6.28318530717959, 0.5, 10, 1, seed));
    };
    SpriteMask rock(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (std::hypot(dx, dy) < edge(std::atan2(dy, dx))) rock.set(x, y, true);
        }
    const double lx = -0.5, ly = -0.6, lz = 0.62;  // towards the light
    Reducer reduce({kGround, kMetal}, 10.0);
    c.PaintColour(rock, reduce, [&](int x, int y) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        const double r = edge(std::atan2(dy, dx));
        // A ball's normal, roughened by small bumps.
        double nx = dx / r, ny = dy / r;
        const double bump = ValueNoise(x / 2.2, y / 2.2, 1 << 16, 1 << 16, seed + 5) - 0.5;
        nx += bump * 0.35;
        ny += (ValueNoise(x / 2.2 + 9, y / 2.2, 1 << 16, 1 << 16, seed + 6) - 0.5) * 0.35;
        double nz = std::sqrt(std::max(0.02, 1 - nx * nx - ny * ny));
        for (const Pit& p : pits) {
            const double px = (x + 0.5 - cx - p.dx) / p.r, py = (y + 0.5 - cy - p.dy) / p.r;
            const double d2 = px * px + py * py;
            if (d2 < 1) {  // inside a pit the surface leans the other way
                nx = -px * 0.8;
                ny = -py * 0.8;
                nz = std::sqrt(std::max(0.02, 1 - nx * nx - ny * ny));
            } else if (d2 < 1.6) {  // the pit's raised rim
                nx += px * 0.25;
                ny += py * 0.25;
            }
        }
        const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
        const double diffuse = std::max(0.0, (nx * lx + ny * ly + nz * lz) / len);
        const double speck = ValueNoise(x / 1.3, y / 1.3, 1 << 16, 1 << 16, seed + 9);
        const Colour dark{40, 30, 24}, mid{128, 106, 80}, light{214, 196, 160};
        Colour col = diffuse < 0.55 ? Mix(dark, mid, diffuse / 0.55) : Mix(mid, light, (diffuse - 0.55) / 0.45);
        return col * (0.9 + 0.2 * speck);
    });
    c.Outline(static_cast<unsigned char>(kMetal.first));
    return c.Frame(size / 2, size / 2);
}

Generator stone("STONE.SPR", [](const Context& ctx) {
    const std::vector<SpriteFrame> frames = {
        Stone(26, 11.5, 7, {{-3, -2, 2.8}, {4, 4, 2.2}}),
        Stone(38, 17.5, 19, {{-5, -4, 4.2}, {6, 2, 3.2}, {-1, 8, 2.6}}),
    };
    return bWriteFile(ctx, "STONE.SPR", EncodeSprite(frames));
});

}  // namespace
}  // namespace mkdata
