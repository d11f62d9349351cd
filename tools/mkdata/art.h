// Small drawing helpers and the palette ramps the generated art is painted in.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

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
    bool has(int index) const { return index >= first && index < first + count; }
};

// The text ramp belongs to the game's own printing (menu, status line): no art uses it.
inline constexpr Ramp kText{1, 15};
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
inline constexpr unsigned char kHighlight = 137;
// The index that marks transparent pixels; no sprite art uses it.
inline constexpr unsigned char kSpriteKey = 253;

// The indices the game gives roles of their own: the text ramp, the panel's
// text, the highlight, the second layer's transparent index, the sprites' key.
inline bool bReservedIndex(int i) {
    return kText.has(i) || i == kPanelText || i == kHighlight || i == kTransparent || i == kSpriteKey;
}

// The game's palette, as palette.cpp writes it to Tyvok.Pal.
const std::array<std::array<unsigned char, 3>, 256>& GamePalette();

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

// A colour in 0..255 per channel, for art painted in full colour first.
struct Colour {
    double r = 0, g = 0, b = 0;
};
inline Colour operator+(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Colour operator*(Colour a, double k) { return {a.r * k, a.g * k, a.b * k}; }
inline Colour Mix(Colour a, Colour b, double t) { return a * (1 - t) + b * t; }
inline Colour Of(unsigned char index) {
    const auto& c = GamePalette()[index];
    return {static_cast<double>(c[0]), static_cast<double>(c[1]), static_cast<double>(c[2])};
}

// Reduces full colour to the palette entries of the given ramps, nearest by a
// weighted distance, with an ordered dither so that neighbouring pixels mix
// to the colours in between. Every pixel is reduced on its own (no error
// carried from pixel to pixel), so a picture that loops keeps looping.
class Reducer {
public:
    explicit Reducer(const std::vector<Ramp>& ramps, double spread = 22.0) : m_spread(spread), m_cache(1 << 18, -1) {
        for (const Ramp& r : ramps)
            for (int i = r.first; i < r.first + r.count; ++i) m_allowed.push_back(i);
    }
    // Every index but the reserved ones, lowest first.
    static Reducer AllButReserved() {
        std::vector<Ramp> ramps;
        for (int i = 0; i < 256; ++i)
            if (!bReservedIndex(i)) ramps.push_back(Ramp{i, 1});
        return Reducer(ramps);
    }
    unsigned char Nearest(Colour c) {
        const int r = std::clamp(static_cast<int>(std::lround(c.r)), 0, 255);
        const int g = std::clamp(static_cast<int>(std::lround(c.g)), 0, 255);
        const int b = std::clamp(static_cast<int>(std::lround(c.b)), 0, 255);
        const int key = ((r >> 2) << 12) | ((g >> 2) << 6) | (b >> 2);
        int& cached = m_cache[static_cast<std::size_t>(key)];
        if (cached >= 0) return static_cast<unsigned char>(cached);
        long bestD = -1;
        int best = m_allowed.front();
        for (int i : m_allowed) {
            const auto& p = GamePalette()[i];
            const long dr = r - p[0], dg = g - p[1], db = b - p[2];
            const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (bestD < 0 || d < bestD) {
                bestD = d;
                best = i;
            }
        }
        cached = best;
        return static_cast<unsigned char>(best);
    }
    // The palette index for colour c at pixel (x, y).
    unsigned char At(Colour c, int x, int y) {
        const double o = (Bayer(x, y) - 0.5) * m_spread;
        return Nearest({c.r + o, c.g + o, c.b + o});
    }

private:
    double m_spread;
    std::vector<int> m_allowed;
    std::vector<int> m_cache;
};

inline double Smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

}  // namespace mkdata
