// Tyvok.Pal: 256 RGB triples. The roles the game relies on: 0 black; 1 to 15
// a ramp up to white (15) for the menu and the status line; 104 the side
// panel's text; 137 the highlight; 190 the second layer's transparent index,
// which no opaque art uses; 253 the sprites' key.
#include <array>
#include <cmath>

#include "tools/mkdata/generator.h"

namespace {

using Rgb = std::array<unsigned char, 3>;

unsigned char Channel(double v) { return static_cast<unsigned char>(std::lround(std::fmin(255.0, std::fmax(0.0, v)))); }

Rgb Mix(const Rgb& a, const Rgb& b, double t) {
    return {Channel(a[0] + (b[0] - a[0]) * t), Channel(a[1] + (b[1] - a[1]) * t), Channel(a[2] + (b[2] - a[2]) * t)};
}

// Fills [first, first + count) with a ramp through the given stops.
void Ramp(std::array<Rgb, 256>& pal, int first, int count, const std::vector<Rgb>& stops) {
    for (int i = 0; i < count; ++i) {
        const double pos = count == 1 ? 0.0 : static_cast<double>(i) / (count - 1) * (stops.size() - 1);
        const std::size_t k = std::min(static_cast<std::size_t>(pos), stops.size() - 2);
        pal[first + i] = Mix(stops[k], stops[k + 1], pos - static_cast<double>(k));
    }
}

std::array<Rgb, 256> MakePalette() {
    std::array<Rgb, 256> pal{};
    Ramp(pal, 0, 16, {{0, 0, 0}, {255, 255, 255}});                                       // text ramp
    Ramp(pal, 16, 32, {{8, 10, 18}, {70, 82, 104}, {170, 184, 204}, {250, 252, 255}});    // metal
    Ramp(pal, 48, 32, {{0, 0, 0}, {170, 20, 0}, {250, 120, 0}, {255, 230, 40}, {255, 255, 255}});  // fire
    Ramp(pal, 80, 24, {{20, 14, 6}, {92, 70, 38}, {160, 136, 92}, {220, 204, 160}});      // ground
    pal[104] = {120, 255, 200};                                                            // panel text
    Ramp(pal, 105, 27, {{6, 30, 10}, {40, 96, 34}, {120, 170, 70}, {200, 230, 140}});     // vegetation
    Ramp(pal, 132, 5, {{10, 30, 70}, {40, 90, 160}});                                      // water
    pal[137] = {255, 214, 64};                                                             // highlight
    Ramp(pal, 138, 24, {{12, 28, 70}, {60, 120, 200}, {170, 210, 250}, {240, 248, 255}}); // sky
    Ramp(pal, 162, 28, {{20, 0, 40}, {120, 20, 200}, {60, 160, 255}, {200, 255, 255}});   // energy
    pal[190] = {255, 0, 255};                                                              // transparent
    Ramp(pal, 191, 32, {{40, 4, 4}, {140, 20, 16}, {230, 80, 60}, {255, 200, 180}});      // hull red
    Ramp(pal, 223, 30, {{24, 24, 8}, {110, 104, 30}, {200, 190, 80}, {255, 250, 200}});   // brass
    pal[253] = {255, 0, 128};                                                              // sprite key
    pal[254] = {255, 255, 255};
    pal[255] = {255, 255, 255};
    return pal;
}

mkdata::Generator palette("Tyvok.Pal", [](const mkdata::Context& ctx) {
    std::vector<unsigned char> bytes;
    for (const Rgb& c : MakePalette()) bytes.insert(bytes.end(), c.begin(), c.end());
    return mkdata::bWriteFile(ctx, "Tyvok.Pal", bytes);
});

}  // namespace
