// Small drawing helpers and the palette ramps the generated art is painted in.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace mkdata {

// A ramp of palette indices, darkest first.
struct Ramp {
    int first;
    int count;
    // t in 0..1 picks along the ramp.
    unsigned char at(double t) const {
        const int i = static_cast<int>(std::lround(std::clamp(t, 0.0, 1.0) * (count - 1)));
        return static_cast<unsigned char>(first + i);
    }
};

inline constexpr Ramp kGrey{1, 15};
inline constexpr Ramp kMetal{16, 32};
inline constexpr Ramp kFire{48, 32};
inline constexpr Ramp kGround{80, 24};
inline constexpr Ramp kGreen{105, 27};
inline constexpr Ramp kWater{132, 5};
inline constexpr Ramp kSky{138, 24};
inline constexpr Ramp kEnergy{162, 28};
inline constexpr Ramp kHull{191, 32};
inline constexpr Ramp kBrass{223, 30};

inline constexpr unsigned char kTransparent = 190;
inline constexpr unsigned char kPanelText = 104;

// Ordered dither threshold for (x, y), 0..1: blends between ramp steps without noise.
inline double Bayer(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (m[y & 3][x & 3] + 0.5) / 16.0;
}

// A ramp pick with ordered dithering between neighbouring steps.
inline unsigned char Dithered(const Ramp& r, double t, int x, int y) {
    const double pos = std::clamp(t, 0.0, 1.0) * (r.count - 1);
    const int base = static_cast<int>(std::floor(pos));
    const int step = (pos - base) > Bayer(x, y) ? 1 : 0;
    return static_cast<unsigned char>(r.first + std::min(base + step, r.count - 1));
}

}  // namespace mkdata
