// Tileable value noise for the generated art: the same seed always gives the
// same picture, and a picture made with periods equal to its size loops.
#pragma once

#include <cmath>
#include <cstdint>

namespace mkdata {

inline std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

// 0..1, periodic in x with period px and in y with period py (in lattice cells).
inline double LatticeValue(int x, int y, int px, int py, std::uint32_t seed) {
    const int wx = ((x % px) + px) % px;
    const int wy = ((y % py) + py) % py;
    return (Hash(static_cast<std::uint32_t>(wx), static_cast<std::uint32_t>(wy), seed) & 0xFFFF) / 65535.0;
}

// Smooth noise at (u, v) in lattice units, periodic over (px, py) cells.
inline double ValueNoise(double u, double v, int px, int py, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(u));
    const int y0 = static_cast<int>(std::floor(v));
    const double fx = u - x0;
    const double fy = v - y0;
    const double sx = fx * fx * (3 - 2 * fx);
    const double sy = fy * fy * (3 - 2 * fy);
    const double a = LatticeValue(x0, y0, px, py, seed);
    const double b = LatticeValue(x0 + 1, y0, px, py, seed);
    const double c = LatticeValue(x0, y0 + 1, px, py, seed);
    const double d = LatticeValue(x0 + 1, y0 + 1, px, py, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Fractal noise that loops vertically over h rows: the coarsest octave has
// `cells` lattice cells down the height (x does not loop).
inline double Fbm(double x, double y, int h, int cells, int octaves, std::uint32_t seed) {
    double sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        const int cy = cells << o;
        const double cellSize = static_cast<double>(h) / cy;
        sum += amp * ValueNoise(x / cellSize, y / cellSize, 1 << 20, cy, seed + static_cast<std::uint32_t>(o) * 101u);
        norm += amp;
        amp *= 0.5;
    }
    return sum / norm;
}

}  // namespace mkdata
