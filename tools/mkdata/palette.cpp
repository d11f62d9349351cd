// Tyvok.Pal: 256 RGB triples. The roles the game relies on: 0 black; 1 to 15
// a ramp up to white (15) for the menu and the status line; 104 the side
// panel's text; 137 the highlight; 190 the second layer's transparent index,
// which no opaque art uses; 253 the sprites' key. Everything else is ramps,
// darkest first, that the art is painted in (see art.h).
#include <array>
#include <cmath>
#include <vector>

#include "tools/mkdata/art.h"
#include "tools/mkdata/generator.h"

namespace mkdata {
namespace {

using Rgb8 = std::array<unsigned char, 3>;

unsigned char Channel(double v) { return static_cast<unsigned char>(std::lround(std::fmin(255.0, std::fmax(0.0, v)))); }

Rgb8 Mix(const Rgb8& a, const Rgb8& b, double t) {
    return {Channel(a[0] + (b[0] - a[0]) * t), Channel(a[1] + (b[1] - a[1]) * t), Channel(a[2] + (b[2] - a[2]) * t)};
}

// Fills the ramp's entries through the given stops, spaced evenly.
void Fill(std::array<Rgb8, 256>& pal, const Ramp& r, const std::vector<Rgb8>& stops) {
    for (int i = 0; i < r.count; ++i) {
        const double pos = r.count == 1 ? 0.0 : static_cast<double>(i) / (r.count - 1) * (stops.size() - 1);
        const std::size_t k = std::min(static_cast<std::size_t>(pos), stops.size() - 2);
        pal[r.first + i] = Mix(stops[k], stops[k + 1], pos - static_cast<double>(k));
    }
}

std::array<Rgb8, 256> MakePalette() {
    std::array<Rgb8, 256> pal{};
    // The text ramp: deep orange through gold to white. The status line runs
    // down it row by row (glyph rows in 13 down to 2), so every row of its
    // letters is a strong colour that reads over the ground and the clouds.
    Fill(pal, kText, {{120, 36, 0}, {200, 76, 6}, {246, 136, 28}, {255, 190, 64}, {255, 232, 150}, {255, 255, 255}});
    // Gunmetal with a cold blue cast.
    Fill(pal, kMetal, {{10, 12, 22}, {34, 40, 58}, {74, 84, 106}, {124, 136, 158}, {180, 190, 206}, {240, 244, 250}});
    // Fire: ember, red, orange, yellow, white-hot.
    Fill(pal, kFire, {{30, 4, 2}, {112, 12, 4}, {196, 40, 6}, {244, 116, 16}, {255, 196, 52}, {255, 246, 200}});
    // Earth: dark loam to pale sand.
    Fill(pal, kGround, {{30, 20, 12}, {72, 50, 30}, {118, 88, 54}, {164, 130, 88}, {204, 176, 128}, {236, 220, 178}});
    pal[kPanelText] = {150, 255, 196};  // a green LED
    // Vegetation: deep forest to sunlit meadow and ripe crops.
    Fill(pal, kGreen, {{10, 30, 16}, {22, 58, 26}, {44, 90, 34}, {86, 124, 44}, {140, 158, 64}, {196, 196, 112}});
    // Deep water to the shallows.
    Fill(pal, kWater, {{10, 28, 58}, {60, 124, 168}});
    pal[kHighlight] = {255, 214, 64};
    // Sky and clouds: night blue through a soft blue-grey to white.
    Fill(pal, kSky, {{16, 24, 56}, {48, 70, 124}, {96, 122, 172}, {150, 170, 208}, {204, 216, 236}, {250, 252, 255}});
    // Energy: violet, blue, cyan, white.
    Fill(pal, kEnergy, {{28, 0, 52}, {104, 20, 176}, {56, 110, 250}, {64, 200, 255}, {210, 255, 255}});
    pal[kTransparent] = {255, 0, 255};
    // Hull: a deep crimson lacquer.
    Fill(pal, kHull, {{32, 4, 8}, {92, 10, 20}, {164, 22, 30}, {220, 64, 48}, {255, 146, 104}, {255, 226, 204}});
    // Brass and gold.
    Fill(pal, kBrass, {{34, 24, 8}, {96, 68, 20}, {164, 124, 40}, {220, 184, 76}, {255, 236, 164}});
    pal[kSpriteKey] = {255, 0, 128};
    pal[254] = {255, 255, 255};
    pal[255] = {255, 255, 255};
    return pal;
}

Generator palette("Tyvok.Pal", [](const Context& ctx) {
    std::vector<unsigned char> bytes;
    for (const Rgb8& c : MakePalette()) bytes.insert(bytes.end(), c.begin(), c.end());
    return bWriteFile(ctx, "Tyvok.Pal", bytes);
});

}  // namespace

const std::array<std::array<unsigned char, 3>, 256>& GamePalette() {
    static const std::array<std::array<unsigned char, 3>, 256> pal = MakePalette();
    return pal;
}

}  // namespace mkdata
