// TYVOK0.RPC: the title picture, 640 x 480. A night planet's rim with the
// sun rising behind it, stars and a faint nebula above, and the game's name
// as a chrome logo with depth. The scene is painted in full colour and then
// reduced to the palette; the logo is drawn in palette colours on top. The
// menu's own colours (the text ramp 1-15, the highlight 137) and the reserved
// indices are never used, so the menu labels at (290, 400) and (290, 420)
// stand out and only they carry those colours.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/mkdata/art.h"
#include "tools/mkdata/generator.h"
#include "tools/mkdata/rpc_writer.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

using Rgb = mkdata::Colour;
using mkdata::Mix;
using mkdata::Smoothstep;

// ---- noise ----

double Hash(int x, int y, int z) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(z) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / static_cast<double>(0x1000000);
}

double Noise3(double x, double y, double z) {
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y)),
              zi = static_cast<int>(std::floor(z));
    const double fx = x - xi, fy = y - yi, fz = z - zi;
    const double u = fx * fx * (3 - 2 * fx), v = fy * fy * (3 - 2 * fy), w = fz * fz * (3 - 2 * fz);
    auto lerp = [](double a, double b, double t) { return a + (b - a) * t; };
    auto plane = [&](int dz) {
        return lerp(lerp(Hash(xi, yi, zi + dz), Hash(xi + 1, yi, zi + dz), u),
                    lerp(Hash(xi, yi + 1, zi + dz), Hash(xi + 1, yi + 1, zi + dz), u), v);
    };
    return lerp(plane(0), plane(1), w);
}

double Fbm(double x, double y, double z, int octaves) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * Noise3(x, y, z);
        norm += amp;
        x *= 2.03;
        y *= 2.03;
        z *= 2.03;
        amp *= 0.5;
    }
    return sum / norm;
}

// A small deterministic generator for the stars.
struct Lcg {
    std::uint32_t state;
    double Next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / static_cast<double>(1u << 24);
    }
};

// ---- the scene in full colour ----

constexpr double kPlanetX = 320, kPlanetY = 1180, kPlanetR = 900;
constexpr double kSunX = 452;
constexpr double kLabelX = 314, kLabelY = 418;  // middle of the two menu labels

double Horizon(double x) { return kPlanetY - std::sqrt(kPlanetR * kPlanetR - (x - kPlanetX) * (x - kPlanetX)); }

Rgb PlanetSurface(double x, double y) {
    const double nx = (x - kPlanetX) / kPlanetR, ny = (y - kPlanetY) / kPlanetR;
    const double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
    // Light from the sun just behind the rim: up, right and away from us.
    const double lx = 0.25, ly = -0.45, lz = -0.86;
    const double lambert = nx * lx + ny * ly + nz * lz;
    const double day = Smoothstep(-0.04, 0.3, lambert);

    const double land = Fbm(nx * 4 + 11, ny * 4 + 3, nz * 4, 6);
    const double tone = Fbm(nx * 9 + 40, ny * 9, nz * 9 + 7, 4);
    const bool bLand = land > 0.53;
    Rgb surface = bLand ? Mix(Rgb{34, 62, 30}, Rgb{96, 80, 50}, Smoothstep(0.35, 0.65, tone)) : Rgb{10, 26, 70};
    const double cloud = Smoothstep(0.55, 0.72, Fbm(nx * 7 + 5, ny * 12 + 9, nz * 7 + 1, 5));
    surface = Mix(surface, Rgb{200, 210, 230}, cloud * 0.8);

    Rgb c = surface * (0.05 + 1.25 * day);
    // Haze towards the rim, where we look through more air.
    const double rim = std::pow(1 - nz, 5);
    c = c + Rgb{60, 120, 255} * (rim * (0.25 + 0.9 * day));
    // City lights on the night side, kept away from the menu.
    const double dLabel = std::hypot((x - kLabelX) / 130, (y - kLabelY) / 60);
    if (bLand && day < 0.05 && cloud < 0.3 && dLabel > 1 && Hash(static_cast<int>(x), static_cast<int>(y), 3) < 0.012 &&
        tone > 0.45)
        c = c + Rgb{255, 170, 70} * (0.5 + 0.5 * Hash(static_cast<int>(x), static_cast<int>(y), 4));
    return c;
}

Rgb Sky(double x, double y) {
    const double t = std::clamp(y / 340.0, 0.0, 1.0);
    Rgb c = Mix(Rgb{0, 0, 4}, Rgb{6, 12, 34}, t * t);
    // Nebula: two tints of cloud, thin and patchy.
    const double n = Fbm(x / 170 + 2, y / 130 + 8, 0.5, 6);
    const double m = Smoothstep(0.5, 0.78, n) * (1 - Smoothstep(200, 330, y));
    const double tint = Fbm(x / 90, y / 90, 3.5, 3);
    c = c + Mix(Rgb{90, 20, 120}, Rgb{20, 70, 160}, tint) * (m * 0.55);
    return c;
}

std::vector<Rgb> PaintScene() {
    std::vector<Rgb> img(static_cast<std::size_t>(kWidth) * kHeight);
    auto at = [&](int x, int y) -> Rgb& { return img[static_cast<std::size_t>(y) * kWidth + x]; };
    const double sunY = Horizon(kSunX) + 5;

    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double d = std::hypot(px - kPlanetX, py - kPlanetY);
            const bool bPlanet = d < kPlanetR;
            Rgb c = bPlanet ? PlanetSurface(px, py) : Sky(px, py);
            const double nearSun = std::exp(-std::fabs(px - kSunX) / 200);
            if (!bPlanet) {
                // Air lit from behind: a bright thin band on the rim, a wide faint one above it.
                const double h = d - kPlanetR;
                c = c + Rgb{70, 140, 255} * ((std::exp(-h / 6) * 0.9 + std::exp(-h / 35) * 0.3) * (0.3 + 0.9 * nearSun));
            } else {
                c = c + Rgb{120, 180, 255} * (std::exp(-(kPlanetR - d) / 2.5) * (0.4 + 0.8 * nearSun));
            }
            // The sun behind the rim, and the streak of its light across the lens.
            const double r = std::hypot(px - kSunX, py - sunY);
            const double glow = std::exp(-r / 14) * 1.8 + std::exp(-r / 60) * 0.45;
            c = c + Rgb{255, 225, 170} * (glow * (bPlanet ? 0.3 : 1.0));
            const double streak = std::exp(-std::fabs(py - sunY) / 1.6) * std::exp(-std::fabs(px - kSunX) / 230);
            c = c + Rgb{190, 215, 255} * (streak * 0.9);
            // The menu sits on a calm dark patch.
            const double dl = std::pow((px - kLabelX) / 120, 2) + std::pow((py - kLabelY) / 42, 2);
            c = c * (1 - 0.6 * std::exp(-2 * dl));
            at(x, y) = c;
        }
    }

    // Stars above the rim; the brightest get spikes.
    Lcg rng{20260418u};
    for (int i = 0; i < 520; ++i) {
        const double sx = rng.Next() * kWidth, sy = rng.Next() * 340;
        const double b = std::pow(rng.Next(), 2.2);
        const double tint = rng.Next();
        const int x = static_cast<int>(sx), y = static_cast<int>(sy);
        if (std::hypot(sx - kPlanetX, sy - kPlanetY) < kPlanetR + 3) continue;
        const Rgb colour = tint < 0.2 ? Rgb{255, 210, 170} : tint < 0.5 ? Rgb{180, 200, 255} : Rgb{235, 240, 255};
        at(x, y) = at(x, y) + colour * (0.25 + 0.9 * b);
        if (b > 0.85) {
            const int len = 3 + static_cast<int>(b * 5);
            for (int k = 1; k <= len; ++k) {
                const double f = 0.7 * (1 - static_cast<double>(k) / (len + 1));
                const int pts[4][2] = {{x + k, y}, {x - k, y}, {x, y + k}, {x, y - k}};
                for (const auto& p : pts)
                    if (p[0] >= 0 && p[0] < kWidth && p[1] >= 0 && p[1] < kHeight)
                        at(p[0], p[1]) = at(p[0], p[1]) + colour * f;
            }
        }
    }
    return img;
}

// ---- reduction to the palette ----

// Floyd-Steinberg, serpentine, with the error kept small so that it does not
// smear across the dark sky.
mkdata::RpcPicture Reduce(const std::vector<Rgb>& img, mkdata::Reducer& q) {
    mkdata::RpcPicture pic(kWidth, kHeight);
    std::vector<Rgb> cur(img), err(static_cast<std::size_t>(kWidth) * kHeight);
    auto idx = [](int x, int y) { return static_cast<std::size_t>(y) * kWidth + x; };
    for (int y = 0; y < kHeight; ++y) {
        const bool bLeft = (y & 1) != 0;
        for (int n = 0; n < kWidth; ++n) {
            const int x = bLeft ? kWidth - 1 - n : n;
            const int dir = bLeft ? -1 : 1;
            const Rgb want = cur[idx(x, y)];
            const unsigned char i = q.Nearest(want);
            pic.at(x, y) = i;
            const auto& got = mkdata::GamePalette()[i];
            auto clampErr = [](double e) { return std::clamp(e, -40.0, 40.0); };
            const Rgb e{clampErr(std::clamp(want.r, 0.0, 255.0) - got[0]),
                        clampErr(std::clamp(want.g, 0.0, 255.0) - got[1]),
                        clampErr(std::clamp(want.b, 0.0, 255.0) - got[2])};
            auto spread = [&](int dx, int dy, double k) {
                const int nx = x + dx * dir, ny = y + dy;
                if (nx < 0 || nx >= kWidth || ny >= kHeight) return;
                cur[idx(nx, ny)] = cur[idx(nx, ny)] + e * k;
            };
            spread(1, 0, 7.0 / 16);
            spread(-1, 1, 3.0 / 16);
            spread(0, 1, 5.0 / 16);
            spread(1, 1, 1.0 / 16);
        }
    }
    return pic;
}

// ---- the logo ----

struct Polygon {
    bool bHole = false;
    std::vector<std::array<double, 2>> points;
};
struct Letter {
    double advance = 0;
    std::vector<Polygon> polygons;
};
struct Logo {
    double spacing = 0;
    std::vector<Letter> letters;
};

bool bReadLogo(const std::filesystem::path& file, Logo& logo) {
    std::ifstream f(file);
    if (!f) {
        std::fprintf(stderr, "mkdata: cannot read %s\n", file.c_str());
        return false;
    }
    std::string line;
    while (std::getline(f, line)) {
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word)) continue;
        if (word == "spacing") {
            in >> logo.spacing;
        } else if (word == "letter") {
            std::string name;
            Letter letter;
            in >> name >> letter.advance;
            logo.letters.push_back(letter);
        } else if ((word == "fill" || word == "hole") && !logo.letters.empty()) {
            Polygon poly;
            poly.bHole = word == "hole";
            double x = 0, y = 0;
            while (in >> x >> y) poly.points.push_back({x, y});
            logo.letters.back().polygons.push_back(poly);
        } else {
            std::fprintf(stderr, "mkdata: %s: cannot read \"%s\"\n", file.c_str(), line.c_str());
            return false;
        }
    }
    return !logo.letters.empty();
}

bool bInside(const Polygon& poly, double x, double y) {
    bool bIn = false;
    const auto& p = poly.points;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        if ((p[i][1] > y) != (p[j][1] > y) &&
            x < (p[j][0] - p[i][0]) * (y - p[i][1]) / (p[j][1] - p[i][1]) + p[i][0])
            bIn = !bIn;
    }
    return bIn;
}

bool bInLetter(const Letter& letter, double u, double v) {
    bool bFill = false;
    for (const Polygon& poly : letter.polygons) {
        if (!bInside(poly, u, v)) continue;
        if (poly.bHole) return false;
        bFill = true;
    }
    return bFill;
}

constexpr double kScale = 1.06;   // pixels per letter unit
constexpr double kSlant = 0.22;   // units of x per unit of height, for the italic lean
constexpr double kLogoTop = 58;
constexpr double kVanishX = 320, kVanishY = 430;  // the letters' depth runs towards this point
constexpr int kDepth = 26;
constexpr double kDepthStep = 0.0026;

// Where a screen point falls in the logo: letter box coordinates, or nothing.
struct LogoHit {
    bool bHit = false;
    double v = 0;  // height in the letter box, 0 top, 100 bottom
};

class LogoShape {
public:
    explicit LogoShape(const Logo& logo) : m_logo(logo) {
        double width = 0;
        for (const Letter& l : logo.letters) width += l.advance;
        width += logo.spacing * static_cast<double>(logo.letters.size() - 1);
        m_left = (kWidth - (width + 100 * kSlant) * kScale) / 2;
    }
    double Left() const { return m_left; }

    LogoHit Hit(double x, double y) const {
        const double v = (y - kLogoTop) / kScale;
        if (v < 0 || v > 100) return {};
        double u = (x - m_left) / kScale - kSlant * (100 - v);
        for (const Letter& l : m_logo.letters) {
            if (u >= 0 && u <= l.advance) return {bInLetter(l, u, v), v};
            u -= l.advance + m_logo.spacing;
        }
        return {};
    }
    // Screen position of a letter box point of letter n.
    std::array<double, 2> Point(std::size_t n, double u, double v) const {
        double x0 = 0;
        for (std::size_t i = 0; i < n; ++i) x0 += m_logo.letters[i].advance + m_logo.spacing;
        return {m_left + (x0 + u + kSlant * (100 - v)) * kScale, kLogoTop + v * kScale};
    }

private:
    const Logo& m_logo;
    double m_left = 0;
};

// 2 x 2 ordered dither between two neighbouring ramp entries.
int Dither(double pos, int x, int y) {
    static constexpr double kBayer[2][2] = {{0.125, 0.625}, {0.875, 0.375}};
    const double base = std::floor(pos);
    return static_cast<int>(base) + ((pos - base) > kBayer[y & 1][x & 1] ? 1 : 0);
}

void DrawLogo(mkdata::RpcPicture& pic, const Logo& logo) {
    const LogoShape shape(logo);
    std::vector<double> face(static_cast<std::size_t>(kWidth) * kHeight, -1);   // v of face pixels, else -1
    std::vector<int> depth(static_cast<std::size_t>(kWidth) * kHeight, 0);      // layer of extrusion pixels
    auto idx = [](int x, int y) { return static_cast<std::size_t>(y) * kWidth + x; };

    // The face, 4 x 4 samples a pixel.
    for (int y = 40; y < 200; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            int hits = 0;
            double v = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const LogoHit h = shape.Hit(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
                    if (h.bHit) {
                        ++hits;
                        v = h.v;
                    }
                }
            if (hits >= 8) face[idx(x, y)] = v;
        }
    }
    // The depth: each layer is the face pulled a little towards the vanishing point.
    for (int y = 40; y < 230; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (face[idx(x, y)] >= 0) continue;
            for (int i = 1; i <= kDepth; ++i) {
                const double s = i * kDepthStep;
                const int fx = static_cast<int>(std::lround((x - kVanishX * s) / (1 - s)));
                const int fy = static_cast<int>(std::lround((y - kVanishY * s) / (1 - s)));
                if (fx >= 0 && fx < kWidth && fy >= 0 && fy < kHeight && face[idx(fx, fy)] >= 0) {
                    depth[idx(x, y)] = i;
                    break;
                }
            }
        }
    }
    auto inLogo = [&](int x, int y) {
        return x >= 0 && x < kWidth && y >= 0 && y < kHeight && (face[idx(x, y)] >= 0 || depth[idx(x, y)] > 0);
    };

    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double v = face[idx(x, y)];
            if (v >= 0) {
                // Chrome: the sky reflected above the middle line, the sunrise below it.
                int colour;
                if (v < 50) colour = Dither(146 + v / 50 * 15, x, y);
                else colour = Dither(61 + (v - 50) / 50 * 15, x, y);
                const bool bTopEdge = y > 0 && face[idx(x, y - 1)] < 0;
                const bool bLeftEdge = x > 0 && face[idx(x - 1, y)] < 0;
                if (bTopEdge) colour = 255;
                else if (bLeftEdge) colour = v < 50 ? 161 : 76;
                pic.at(x, y) = static_cast<unsigned char>(colour);
            } else if (depth[idx(x, y)] > 0) {
                // Steel sides, darker as they recede.
                const int i = depth[idx(x, y)];
                pic.at(x, y) = static_cast<unsigned char>(std::lround(31 - (i - 1) * 14.0 / (kDepth - 1)));
            } else if (inLogo(x - 1, y) || inLogo(x + 1, y) || inLogo(x, y - 1) || inLogo(x, y + 1)) {
                pic.at(x, y) = 0;  // a dark rim that parts the logo from the sky
            }
        }
    }
    // A glint on the top right corner of the last letter's neighbour.
    const std::size_t n = logo.letters.size() >= 2 ? logo.letters.size() - 2 : 0;
    const auto glint = shape.Point(n, logo.letters[n].advance * 0.8, 0);
    const int gx = static_cast<int>(glint[0]), gy = static_cast<int>(glint[1]);
    for (int k = -16; k <= 16; ++k) {
        const int len = std::abs(k);
        const int colour = len == 0 ? 255 : std::max(24, 47 - len * 2);
        const int pts[2][2] = {{gx + k, gy}, {gx, gy + k * 2 / 3}};
        for (const auto& p : pts)
            if (p[0] >= 0 && p[0] < kWidth && p[1] >= 0 && p[1] < kHeight &&
                (len < 3 || pic.at(p[0], p[1]) < colour || pic.at(p[0], p[1]) > 47))
                pic.at(p[0], p[1]) = static_cast<unsigned char>(colour);
    }
}

mkdata::Generator title("TYVOK0.RPC", [](const mkdata::Context& ctx) {
    Logo logo;
    if (!bReadLogo(ctx.assets / "title" / "logo.txt", logo)) return false;
    mkdata::Reducer q = mkdata::Reducer::AllButReserved();
    mkdata::RpcPicture pic = Reduce(PaintScene(), q);
    DrawLogo(pic, logo);
    return mkdata::bWriteFile(ctx, "TYVOK0.RPC", mkdata::EncodeRpc({pic}));
});

}  // namespace
