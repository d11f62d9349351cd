// TYVOK02.TIL and TYVOK02.MAP: stage 2's ground, a harbour of metal decks,
// canals and gardens, built from 16 tiles of 32 x 32 on a 32 x 100 map.
#include <cmath>
#include <vector>

#include "tools/mkdata/art.h"
#include "tools/mkdata/generator.h"
#include "tools/mkdata/noise.h"

namespace mkdata {
namespace {

constexpr int kTile = 32;
constexpr int kTiles = 16;
constexpr int kMapW = 32;
constexpr int kMapH = 100;

enum Group { kDeck = 0, kGarden = 4, kCanal = 8, kRoad = 12 };

std::vector<unsigned char> Tile(int n) {
    std::vector<unsigned char> t(kTile * kTile);
    const int group = n / 4 * 4;
    const int variant = n % 4;
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            double v = 0;
            unsigned char c = 0;
            switch (group) {
            case kDeck: {
                v = 0.45 + 0.05 * variant;
                if (x == 0 || y == 0) v = 0.75;
                if (x == kTile - 1 || y == kTile - 1) v = 0.18;
                if (variant == 1 && (x - 16) * (x - 16) + (y - 16) * (y - 16) < 40) v = 0.3;  // hatch
                if (variant == 2 && ((x + y) % 8) < 2) v = 0.35;                              // grating
                if (variant == 3 && x > 6 && x < 26 && y > 6 && y < 26) v = (x + y) % 2 ? 0.6 : 0.3;
                if ((x == 4 || x == 27) && (y == 4 || y == 27)) v = 0.95;  // bolts
                c = Dithered(kMetal, v, x, y);
                break;
            }
            case kGarden:
                v = 0.3 + 0.4 * ValueNoise(x / 6.0 + variant * 7, y / 6.0, 1 << 20, 1 << 20, 5);
                c = Dithered(kGreen, v, x, y);
                break;
            case kCanal:
                v = 0.35 + 0.25 * std::sin((x + variant * 8) * 0.4 + y * 0.2);
                c = Dithered(kWater, v, x, y);
                break;
            default:
                v = 0.3 + ((y == 15 || y == 16) && (x / 4 + variant) % 2 ? 0.6 : 0.0);
                c = Dithered(kGround, v, x, y);
                break;
            }
            t[y * kTile + x] = c;
        }
    return t;
}

Generator tiles("TYVOK02.TIL", [](const Context& ctx) {
    std::vector<unsigned char> b{kTile, kTile, kTiles, 0};
    for (int n = 0; n < kTiles; ++n) {
        const auto t = Tile(n);
        b.insert(b.end(), t.begin(), t.end());
    }
    for (int n = 0; n < kTiles; ++n) b.push_back(static_cast<unsigned char>(n / 4));
    return bWriteFile(ctx, "TYVOK02.TIL", b);
});

Generator map("TYVOK02.MAP", [](const Context& ctx) {
    std::vector<unsigned char> b{kMapW, 0, kMapH, 0};
    for (int r = 0; r < kMapH; ++r)
        for (int c = 0; c < kMapW; ++c) {
            const double n = ValueNoise(c / 5.0, r / 5.0, 1 << 20, 1 << 20, 77);
            int group = n < 0.35 ? kCanal : n < 0.55 ? kGarden : kDeck;
            if (r % 12 == 0) group = kRoad;
            const int tile = group + static_cast<int>(Hash(c, r, 3) % 4);
            b.push_back(static_cast<unsigned char>(tile));
            b.push_back(0);
        }
    return bWriteFile(ctx, "TYVOK02.MAP", b);
});

}  // namespace
}  // namespace mkdata
