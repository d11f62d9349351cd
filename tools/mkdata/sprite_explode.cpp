// EXPLODE.SPR: three explosions one after another, each anchored at its
// centre: small (frames 0-5, 24 x 24), medium (6-12, 40 x 40), big (13-21,
// 64 x 64). A white-hot flash swells into a ragged ball of fire that cools
// to red, breaks up into smoke and thins out.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/mkdata/generator.h"
#include "tools/mkdata/noise.h"
#include "tools/mkdata/sprite_canvas.h"
#include "tools/mkdata/sprite_writer.h"

namespace mkdata {
namespace {

// Smoke: the darker greys of the metal ramp.
constexpr Ramp kSmoke{18, 12};

SpriteFrame Blast(int size, int frame, int frames, std::uint32_t seed) {
    SpriteCanvas c(size, size);
    const double t = frames == 1 ? 0.0 : static_cast<double>(frame) / (frames - 1);  // 0 flash .. 1 gone
    const double centre = size / 2 + 0.5;
    const double maxR = size / 2 - 1.0;
    const double radius = maxR * (0.3 + 0.7 * (1.0 - (1.0 - t) * (1.0 - t)));
    const double heat = 1.0 - t;
    const double cells = size / 7.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - centre;
            const double dy = y + 0.5 - centre;
            const double d = std::sqrt(dx * dx + dy * dy) / radius;
            // Billows: noise that drifts outward as the blast grows.
            const double n = ValueNoise(x / cells * 1.7 + t * 2.0, y / cells * 1.7 - t * 3.0, 1 << 16, 1 << 16, seed) *
                                 0.65 +
                             ValueNoise(x / cells * 4.0, y / cells * 4.0 + t * 5.0, 1 << 16, 1 << 16, seed + 7) * 0.35;
            const double edge = 1.0 - d + (n - 0.5) * 0.9;
            if (edge <= 0.0) continue;
            // Late frames burn out from the middle and fall apart.
            const double hollow = std::max(0.0, t - 0.45) * 1.6 * (1.0 - std::min(1.0, d * 1.3));
            const double density = edge - hollow - t * t * 0.45 * (1.0 - n);
            if (density <= 0.0) continue;
            const double fire = std::clamp(heat * (0.55 + edge * 0.9) + (n - 0.5) * 0.3, 0.0, 1.0);
            if (fire > 0.28 - 0.15 * t) {
                c.set(x, y, kFire.at(0.25 + fire * 0.75));
            } else if (Bayer(x, y) > (t - 0.55) * 1.6) {  // the smoke thins out, dithered, as it clears
                c.set(x, y, kSmoke.at(0.15 + density * 1.6 + n * 0.5));
            }
        }
    // The first frame flashes: a white-hot star across the whole blast.
    if (frame == 0) {
        const int m = size / 2;
        for (int k = -(size / 2 - 1); k < size / 2 - 1; ++k) {
            const double f = 1.0 - std::fabs(k) / (size / 2.0);
            const unsigned char colour = kFire.at(0.6 + 0.4 * f);
            if (f > 0.25 || (k & 1) == 0) {
                c.set(m + k, m, colour);
                c.set(m, m + k, colour);
            }
        }
    }
    // Sparks thrown out ahead of the cloud while it is young.
    if (t < 0.7) {
        for (int i = 0; i < 10; ++i) {
            const double a = (Hash(static_cast<std::uint32_t>(i), 1, seed) & 0xFFFF) / 65535.0 * 6.283185307179586;
            const double r = std::min(maxR, radius * (1.05 + 0.25 * ((Hash(static_cast<std::uint32_t>(i), 2, seed) & 0xFF) / 255.0)));
            c.set(static_cast<int>(centre + r * std::cos(a)), static_cast<int>(centre + r * std::sin(a)),
                  kFire.at(0.85 + 0.15 * heat));
        }
    }
    return c.Frame(size / 2, size / 2);
}

Generator explode("EXPLODE.SPR", [](const Context& ctx) {
    std::vector<SpriteFrame> frames;
    const struct {
        int size, frames;
        std::uint32_t seed;
    } kinds[] = {{24, 6, 101}, {40, 7, 202}, {64, 9, 303}};
    for (const auto& k : kinds)
        for (int f = 0; f < k.frames; ++f) frames.push_back(Blast(k.size, f, k.frames, k.seed));
    return bWriteFile(ctx, "EXPLODE.SPR", EncodeSprite(frames));
});

}  // namespace
}  // namespace mkdata
