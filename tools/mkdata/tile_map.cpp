// TYVOK02.TIL and TYVOK02.MAP: stage 2's ground, a sea fortress: steel decks
// standing out of a dark sea, joined by catwalks, with a runway down the
// middle platform, a landing pad, hatches, vents and lights. 33 tiles of
// 32 x 32 on a 32 x 100 map. A deck's tile follows from which of its four
// neighbours are deck too: open sides get a lit rim (top, left) or a wall
// (bottom, right), and a water tile gets the shadow of the deck north or
// west of it, so that the decks stand above the sea.
#include <cmath>
#include <vector>

#include "tools/mkdata/art.h"
#include "tools/mkdata/generator.h"
#include "tools/mkdata/noise.h"

namespace mkdata {
namespace {

constexpr int kTile = 32;
constexpr int kMapW = 32;
constexpr int kMapH = 100;

// Tile numbers.
constexpr int kWaterFirst = 0;  // + 1 deck to the north, + 2 deck to the west
constexpr int kDeckFirst = 4;   // + the mask of deck neighbours: 1 north, 2 east, 4 south, 8 west
constexpr int kHatch = 20, kVent = 21, kLights = 22, kPipes = 23, kGrating = 24, kPlate = 25;
constexpr int kRunwayLeft = 26, kRunway = 27, kRunwayRight = 28;
constexpr int kPadFirst = 29;  // 2 x 2: top left, top right, bottom left, bottom right
constexpr int kTiles = 33;

enum : int { kN = 1, kE = 2, kS = 4, kWest = 8 };

using TileImage = std::vector<Colour>;

Colour Water(int x, int y) {
    const double n = ValueNoise(x / 8.0, y / 8.0, 4, 4, 3) * 0.6 + ValueNoise(x / 4.0, y / 4.0, 8, 8, 5) * 0.4;
    Colour c = Mix(Colour{10, 26, 52}, Colour{26, 62, 96}, n);
    // Wave crests: thin bright streaks where the fine noise peaks.
    if (ValueNoise(x / 4.0, y / 2.0, 8, 16, 7) > 0.8) c = Mix(c, Colour{90, 140, 170}, 0.6);
    return c;
}

// Plain deck plating: a plate per tile with a bevelled seam round it and bolts.
Colour Plate(int x, int y, double tone) {
    Colour c = Colour{96, 104, 120} * (tone + 0.05 * ValueNoise(x / 3.0, y / 3.0, 32 / 3 + 1, 32 / 3 + 1, 11));
    if (x == 0 || y == 0) c = c * 1.25;
    if (x == kTile - 1 || y == kTile - 1) c = c * 0.6;
    if ((x == 3 || x == kTile - 4) && (y == 3 || y == kTile - 4)) c = Colour{190, 196, 206};
    return c;
}

TileImage PaintTile(int n) {
    TileImage t(kTile * kTile);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            Colour c;
            if (n < kDeckFirst) {
                c = Water(x, y);
                const int bits = n - kWaterFirst;
                // The decks stand about ten pixels high; their shadow falls to the lower right.
                if ((bits & 1) && y < 10) c = c * 0.5;
                if ((bits & 2) && x < 10) c = c * 0.5;
            } else if (n < kHatch) {
                const int mask = n - kDeckFirst;
                c = Plate(x, y, 1.0);
                if (!(mask & kN) && y < 3) c = Colour{200, 206, 216} * (y == 0 ? 0.8 : 1.0);  // lit rim
                if (!(mask & kWest) && x < 3) c = Colour{184, 190, 204} * (x == 0 ? 0.8 : 1.0);
                if (!(mask & kN) && y == 4 && (x / 4) % 2 == 0) c = Colour{220, 180, 60};  // hazard dashes
                if (!(mask & kS) && y >= kTile - 7) {  // the deck's wall, ribbed, in shade
                    c = Colour{44, 48, 62} * (x % 4 == 0 ? 0.7 : 1.0);
                    if (y == kTile - 7) c = Colour{150, 156, 170};
                }
                if (!(mask & kE) && x >= kTile - 5) {
                    c = Colour{36, 40, 54} * (y % 4 == 0 ? 0.7 : 1.0);
                    if (x == kTile - 5) c = Colour{140, 146, 160};
                }
            } else if (n >= kPadFirst) {
                // A quarter of the landing pad: corner (cx, cy) is the pad's centre.
                const int q = n - kPadFirst;
                const double px = (q & 1) ? x + 0.5 : x + 0.5 - kTile, py = (q & 2) ? y + 0.5 : y + 0.5 - kTile;
                const double d = std::hypot(px, py);
                c = Plate(x, y, 0.8);
                if (d < 27) c = Colour{52, 58, 70};
                if (std::fabs(d - 23) < 1.6) c = Colour{226, 190, 70};
                const bool bH = (std::fabs(px) > 5 && std::fabs(px) < 9 && std::fabs(py) < 11) ||
                                (std::fabs(px) <= 5 && std::fabs(py) < 2);
                if (bH) c = Colour{236, 236, 230};
                if (std::fabs(d - 26) < 1.2 && static_cast<int>(std::atan2(py, px) * 8) % 2 == 0) c = Colour{90, 220, 255};
            } else {
                c = Plate(x, y, 1.0);
                switch (n) {
                case kHatch: {
                    const double d = std::hypot(x - 15.5, y - 15.5);
                    if (d < 9) c = Mix(Colour{60, 64, 78}, Colour{170, 176, 190}, std::clamp(0.5 - (x + y - 31) / 22.0, 0.0, 1.0));
                    if (std::fabs(d - 9) < 0.8) c = Colour{30, 32, 42};
                    if (d < 2.5) c = Colour{200, 60, 40};
                    break;
                }
                case kVent:
                    if (x > 6 && x < 25 && y > 6 && y < 25) c = (y % 3 == 0) ? Colour{150, 156, 170} : Colour{22, 24, 34};
                    break;
                case kLights:
                    if (std::hypot(x - 8.5, y - 8.5) < 2.5 || std::hypot(x - 23.5, y - 23.5) < 2.5) c = Colour{255, 220, 110};
                    break;
                case kPipes:  // two brass pipes, round, lit from the left, with clamps
                    for (double px : {10.5, 20.5})
                        if (std::fabs(x + 0.5 - px) < 3) {
                            const double u = (x + 0.5 - px + 1.0) / 3.0;
                            c = Mix(Colour{80, 60, 24}, Colour{240, 206, 110}, std::clamp(1 - u * u, 0.0, 1.0));
                            if (y % 16 == 8) c = c * 0.6;
                        }
                    break;
                case kGrating:
                    if (x > 2 && x < 29 && y > 2 && y < 29) c = ((x + y) % 4 < 2) ? Colour{40, 44, 56} : Colour{120, 128, 144};
                    break;
                case kRunwayLeft:
                    c = Colour{46, 48, 54} * (0.95 + 0.1 * ValueNoise(x / 2.0, y / 2.0, 16, 16, 21));
                    if (x < 3) c = Plate(x, y, 1.0);
                    if (x >= 6 && x < 9) c = Colour{230, 230, 224};
                    break;
                case kRunway:
                    c = Colour{46, 48, 54} * (0.95 + 0.1 * ValueNoise(x / 2.0, y / 2.0, 16, 16, 21));
                    if (x >= 14 && x < 18 && y >= 4 && y < 22) c = Colour{230, 230, 224};
                    break;
                case kRunwayRight:
                    c = Colour{46, 48, 54} * (0.95 + 0.1 * ValueNoise(x / 2.0, y / 2.0, 16, 16, 21));
                    if (x >= kTile - 3) c = Plate(x, y, 1.0);
                    if (x >= kTile - 9 && x < kTile - 6) c = Colour{230, 230, 224};
                    break;
                default:  // kPlate: a darker plate
                    c = Plate(x, y, 0.82);
                    break;
                }
            }
            t[y * kTile + x] = c;
        }
    return t;
}

// The fortress plan: 1 where a deck stands.
std::vector<int> Plan() {
    std::vector<int> deck(kMapW * kMapH, 0);
    auto rect = [&](int x0, int y0, int w, int h) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (x >= 0 && x < kMapW && y >= 0 && y < kMapH) deck[y * kMapW + x] = 1;
    };
    // The runway platform down the middle of the map, broken by two gaps of open sea.
    rect(15, 4, 7, 30);
    rect(15, 38, 7, 28);
    rect(15, 70, 7, 27);
    // Side platforms, tied to it by catwalks.
    struct R {
        int x, y, w, h, walkY;
    };
    const R side[] = {{3, 8, 6, 5, 10},   {25, 14, 5, 7, 17}, {5, 24, 8, 6, 27},  {24, 34, 6, 5, 36},
                      {2, 44, 5, 8, 47},  {26, 50, 5, 6, 52}, {6, 60, 7, 5, 62},  {23, 66, 7, 7, 69},
                      {3, 76, 6, 6, 79},  {25, 82, 6, 5, 84}, {8, 88, 5, 6, 91},  {24, 92, 6, 5, 94}};
    for (const R& r : side) {
        rect(r.x, r.y, r.w, r.h);
        if (r.x < 15) rect(r.x + r.w, r.walkY, 15 - (r.x + r.w), 1);
        else rect(22, r.walkY, r.x - 22, 1);
    }
    // Catwalks across the gaps.
    rect(18, 34, 1, 4);
    rect(18, 66, 1, 4);
    return deck;
}

std::vector<int> MapCells() {
    const std::vector<int> deck = Plan();
    auto isDeck = [&](int x, int y) {
        if (x < 0 || x >= kMapW || y < 0 || y >= kMapH) return false;
        return deck[y * kMapW + x] != 0;
    };
    std::vector<int> cells(kMapW * kMapH);
    for (int y = 0; y < kMapH; ++y)
        for (int x = 0; x < kMapW; ++x) {
            int tile;
            if (!isDeck(x, y)) {
                tile = kWaterFirst + (isDeck(x, y - 1) ? 1 : 0) + (isDeck(x - 1, y) ? 2 : 0);
            } else {
                const int mask = (isDeck(x, y - 1) ? kN : 0) | (isDeck(x + 1, y) ? kE : 0) | (isDeck(x, y + 1) ? kS : 0) |
                                 (isDeck(x - 1, y) ? kWest : 0);
                tile = kDeckFirst + mask;
                const bool bInterior = mask == 15 && isDeck(x - 1, y - 1) && isDeck(x + 1, y - 1) && isDeck(x - 1, y + 1) &&
                                       isDeck(x + 1, y + 1);
                if (bInterior && x >= 16 && x <= 20) {
                    tile = x == 16 ? kRunwayLeft : x == 20 ? kRunwayRight : kRunway;
                } else if (bInterior) {
                    const std::uint32_t h = Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 41) % 12;
                    const int details[] = {kHatch, kVent, kLights, kPipes, kGrating, kPlate};
                    if (h < 6) tile = details[h];
                }
            }
            cells[y * kMapW + x] = tile;
        }
    // The landing pad on the platform at the map's lower right, where stage 2 starts.
    const int padX = 26, padY = 92;
    if (isDeck(padX, padY) && isDeck(padX + 1, padY + 1))
        for (int q = 0; q < 4; ++q) cells[(padY + q / 2) * kMapW + padX + q % 2] = kPadFirst + q;
    return cells;
}

Generator tiles("TYVOK02.TIL", [](const Context& ctx) {
    std::vector<unsigned char> b{kTile, kTile, kTiles, 0};
    Reducer reduce({kMetal, kWater, kSky, kBrass, kHull, kEnergy}, 16.0);
    for (int n = 0; n < kTiles; ++n) {
        const TileImage t = PaintTile(n);
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x) b.push_back(reduce.At(t[y * kTile + x], x, y));
    }
    // Attributes: 0 sea, 1 deck.
    for (int n = 0; n < kTiles; ++n) b.push_back(static_cast<unsigned char>(n < kDeckFirst ? 0 : 1));
    return bWriteFile(ctx, "TYVOK02.TIL", b);
});

Generator map("TYVOK02.MAP", [](const Context& ctx) {
    std::vector<unsigned char> b{kMapW, 0, kMapH, 0};
    for (int cell : MapCells()) {
        b.push_back(static_cast<unsigned char>(cell));
        b.push_back(0);
    }
    return bWriteFile(ctx, "TYVOK02.MAP", b);
});

}  // namespace
}  // namespace mkdata
