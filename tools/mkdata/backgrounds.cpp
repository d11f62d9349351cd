// The stage's two picture layers. Layer 1 (640 x 800, opaque): farmland and
// forest seen from above, cut by a river, with rocky hills, a road and its
// bridge, an air base, a farm and bomb craters. Layer 2 (640 x 700): heaps of
// cumulus with dithered edges, index 190 wherever layer 1 shows through. Both
// loop vertically: every feature is periodic in y over its picture's height,
// and the reduction to the palette works pixel by pixel, so the top row
// continues the bottom row.
#include <cmath>
#include <vector>

#include "tools/mkdata/art.h"
#include "tools/mkdata/generator.h"
#include "tools/mkdata/noise.h"
#include "tools/mkdata/rpc_writer.h"

namespace mkdata {
namespace {

constexpr int kW = 640;
constexpr int kH1 = 800;
constexpr int kH2 = 700;
constexpr double kTau = 6.283185307179586;

int Wrap(int y, int h) { return ((y % h) + h) % h; }
// ---- layer 1: the ground ----

double RiverCentre(double y) {
    return 318 + 132 * std::sin(kTau * y / kH1) + 42 * std::sin(kTau * 2 * y / kH1 + 1.3) +
           10 * std::sin(kTau * 5 * y / kH1 + 0.2);
}
double RiverHalfWidth(double y) { return 25 + 7 * std::sin(kTau * 3 * y / kH1 + 0.4); }
// Distance across the river's course, corrected for its slant.
double RiverDistance(double x, double y) {
    const double slope = (RiverCentre(y + 1) - RiverCentre(y - 1)) / 2;
    return (x - RiverCentre(y)) / std::sqrt(1 + slope * slope);
}

// The road runs across the picture and bridges the river.
double RoadY(double x) { return 548 + 18 * std::sin(x / 95.0) + 8 * std::sin(x / 37.0 + 1.0); }
constexpr double kRoadHalf = 5.5;

struct Box {
    double x, y, w, h;  // top left and size
    double height;      // how tall it stands: the shadow's length
    int kind;           // 0 concrete block, 1 hangar (curved roof), 2 red-roofed house, 3 apron, 4 barn
};
// The air base on the left bank near the top, the farm on the right bank lower down.
const Box kBoxes[] = {
    {56, 86, 196, 148, 0, 3},   {70, 100, 64, 40, 7, 1},   {146, 100, 64, 40, 7, 1},  {72, 170, 40, 26, 5, 0},
    {122, 172, 26, 20, 4, 0},   {160, 166, 74, 14, 0, 3},  {196, 196, 40, 28, 6, 0},  {388, 640, 30, 20, 5, 2},
    {428, 652, 22, 16, 4, 2},   {396, 676, 44, 22, 6, 4},  {540, 300, 26, 18, 4, 2},  {574, 310, 20, 14, 3, 2},
    {40, 430, 28, 18, 4, 2},    {76, 452, 34, 20, 5, 4},
};
struct Tank {
    double x, y, r;
};
const Tank kTanks[] = {{224, 120, 9}, {224, 146, 9}, {84, 214, 6}, {102, 214, 6}};
struct Crater {
    double x, y, r;
};
const Crater kCraters[] = {{268, 300, 15}, {520, 220, 11}, {120, 620, 20}, {600, 470, 14},
                           {470, 40, 9},   {30, 740, 12},  {250, 370, 8},  {560, 760, 17}};

const Colour kSand{196, 176, 126};

// Tree crowns on a jittered 8-pixel grid: the height of the crown over (x, y), 0 between them.
double CrownHeight(double x, double y, double* pNx, double* pNy) {
    const int cx = static_cast<int>(std::floor(x / 8)), cy = static_cast<int>(std::floor(y / 8));
    double best = 0;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            const int gx = cx + i, gy = cy + j;
            const std::uint32_t h = Hash(static_cast<std::uint32_t>(gx + 4096), static_cast<std::uint32_t>(Wrap(gy, kH1 / 8)), 91);
            const double px = gx * 8 + 1 + (h & 0xFF) / 255.0 * 6, py = gy * 8 + 1 + ((h >> 8) & 0xFF) / 255.0 * 6;
            const double r = 3.6 + ((h >> 16) & 0xFF) / 255.0 * 2.4;
            const double dx = x - px, dy = y - py;
            const double q = r * r - dx * dx - dy * dy;
            if (q <= 0) continue;
            const double z = std::sqrt(q);
            if (z > best) {
                best = z;
                *pNx = dx / r;
                *pNy = dy / r;
            }
        }
    return best;
}

// Fields: 16 bands down the loop, each cut into plots of its own widths.
struct Plot {
    int band, col;
    double u, v;  // position inside the plot, pixels from its top left
    double w, h;
};
Plot FindPlot(double x, double y) {
    constexpr int kBands = 16;
    const double bandH = static_cast<double>(kH1) / kBands;
    auto edge = [&](int b) {
        return b * bandH + ((Hash(static_cast<std::uint32_t>(Wrap(b, kBands)), 7, 5) & 0xFF) / 255.0 - 0.5) * 16;
    };
    const double yy = std::fmod(y + kH1, kH1);
    int band = static_cast<int>(yy / bandH);
    if (yy < edge(band)) --band;
    else if (yy >= edge(band + 1)) ++band;
    const double top = edge(band), bottom = edge(band + 1);
    const int wb = Wrap(band, kBands);
    double left = -20;
    int col = 0;
    for (;;) {
        const double w = 46 + (Hash(static_cast<std::uint32_t>(wb), static_cast<std::uint32_t>(col), 9) & 0xFF) / 255.0 * 70;
        if (x < left + w || col > 40) return {wb, col, x - left, yy - top, w, bottom - top};
        left += w;
        ++col;
    }
}

// One plot's crop at a point inside it.
Colour Crop(const Plot& p, double x, double y) {
    const std::uint32_t h = Hash(static_cast<std::uint32_t>(p.band), static_cast<std::uint32_t>(p.col), 13);
    const double grain = ValueNoise(x / 3.0, y / 3.0, 1 << 20, kH1 / 3 + 1, 17);
    const bool bAcross = (h >> 4) & 1;
    const double row = bAcross ? p.v : p.u;
    const double furrow = 0.5 + 0.5 * std::sin(row * kTau / 4.0);
    switch (h % 5) {
    case 0:  // ploughed
        return Mix(Colour{78, 56, 34}, Colour{112, 84, 52}, furrow * 0.7 + grain * 0.3);
    case 1:  // ripe wheat
        return Mix(Colour{150, 132, 62}, Colour{186, 166, 86}, furrow * 0.4 + grain * 0.6);
    case 2:  // young crop in rows
        return Mix(Colour{60, 88, 34}, Colour{100, 124, 48}, furrow * 0.8 + grain * 0.2);
    case 3:  // pasture
        return Mix(Colour{70, 104, 42}, Colour{98, 126, 54}, grain);
    default:  // fallow grass going to seed
        return Mix(Colour{96, 104, 56}, Colour{118, 120, 66}, grain);
    }
}

// A building's roof, or the concrete of an apron, at (x, y).
Colour BoxColour(const Box& b, int x, int y) {
    const double v = (y - b.y) / b.h;
    const int u = static_cast<int>(x - b.x), w = static_cast<int>(y - b.y);
    Colour c;
    switch (b.kind) {
    case 1: {  // hangar: a barrel roof running left to right, lit from above
        const double s = std::sin(v * 3.14159);
        c = Mix(Colour{70, 78, 92}, Colour{196, 204, 214}, std::clamp(0.2 + 0.8 * s * (1.2 - v), 0.0, 1.0));
        if (u % 6 == 0) c = c * 0.82;
        break;
    }
    case 2:  // house: a ridged red roof
        c = v < 0.5 ? Colour{182, 60, 46} : Colour{110, 30, 28};
        if (std::fabs(v - 0.5) < 0.07) c = Colour{214, 120, 90};
        break;
    case 3:  // apron: concrete slabs with joints, flat, no walls
        c = Colour{112, 116, 118} * (0.92 + 0.12 * ValueNoise(x / 4.0, y / 4.0, 1 << 20, kH1 / 4, 97));
        if (u % 24 == 0 || w % 24 == 0) c = c * 0.8;
        return c;
    case 4:  // barn: a long grey roof
        c = v < 0.5 ? Colour{128, 120, 104} : Colour{84, 76, 66};
        break;
    default:  // concrete block with vents on the roof
        c = Colour{150, 152, 150};
        if (u % 10 == 5 && w % 8 == 4) c = Colour{60, 64, 70};
        break;
    }
    if (x < b.x + 1.5 || y < b.y + 1.5) c = c * 1.22;             // edges facing the light
    if (x >= b.x + b.w - 1.5 || y >= b.y + b.h - 1.5) c = c * 0.6;  // and those turned away
    return c;
}

std::vector<Colour> PaintGround() {
    std::vector<double> height(static_cast<std::size_t>(kW) * kH1), moist(height.size());
    for (int y = 0; y < kH1; ++y)
        for (int x = 0; x < kW; ++x) {
            height[y * kW + x] = Fbm(x, y, kH1, 4, 6, 11);
            moist[y * kW + x] = Fbm(x + 2000, y, kH1, 3, 4, 23);
        }
    auto H = [&](int x, int y) { return height[Wrap(y, kH1) * kW + std::clamp(x, 0, kW - 1)]; };

    std::vector<Colour> img(static_cast<std::size_t>(kW) * kH1);
    for (int y = 0; y < kH1; ++y)
        for (int x = 0; x < kW; ++x) {
            const double t = H(x, y), m = moist[y * kW + x];
            // Hill shading, lit from the top left.
            const double slope = (H(x - 2, y - 2) - H(x + 2, y + 2)) * 9.0;
            const double light = std::clamp(1.0 + slope, 0.55, 1.5);
            const double riverFar = std::fabs(RiverDistance(x, y)) - RiverHalfWidth(y);
            const double rock = Smoothstep(0.60, 0.66, t + 0.03 * (ValueNoise(x / 5.0, y / 5.0, 1 << 20, kH1 / 5, 3) - 0.5));
            const double forest = Smoothstep(0.56, 0.60, m + 0.04 * ValueNoise(x / 6.0, y / 6.0, 1 << 20, kH1 / 6, 8));
            const double farm = (1 - forest) * Smoothstep(0.40, 0.44, 0.9 - t + 0.1 * m);

            Colour c = Mix(Colour{70, 96, 40}, Colour{96, 116, 50}, ValueNoise(x / 9.0, y / 9.0, 1 << 20, kH1 / 9 + 1, 4));
            if (farm > 0.5) {
                const Plot p = FindPlot(x, y);
                const bool bHedge = p.u < 2.2 || p.v < 2.2;
                c = bHedge ? Colour{34, 58, 26} * (0.8 + 0.4 * ValueNoise(x / 2.0, y / 2.0, 1 << 20, kH1 / 2, 41))
                           : Crop(p, x, y);
            }
            if (forest > 0.5) {
                double nx = 0, ny = 0;
                const double z = CrownHeight(x, y, &nx, &ny);
                if (z > 0) {
                    const double lit = std::clamp(0.55 - 0.55 * (nx * 0.6 + ny * 0.7) + 0.2 * m, 0.2, 1.2);
                    c = Mix(Colour{22, 50, 24}, Colour{78, 118, 44}, lit);
                } else {
                    c = Colour{14, 34, 18};
                }
            }
            c = c * light;
            if (rock > 0) {
                const double crack = std::fabs(ValueNoise(x / 11.0, y / 11.0, 1 << 20, kH1 / 11 + 1, 61) - 0.5) < 0.025 ? 0.7 : 1.0;
                const Colour stone = Mix(Colour{96, 82, 64}, Colour{150, 134, 108}, (t - 0.6) * 4) * (light * light * crack);
                c = Mix(c, stone, rock);
            }
            // River banks: sand, then wet sand at the water's edge.
            if (riverFar < 8) {
                const double sand = Smoothstep(8, 3, riverFar);
                c = Mix(c, kSand * (0.9 + 0.1 * light), sand);
                if (riverFar < 2) c = Mix(kSand, Colour{100, 88, 62}, Smoothstep(2, 0, riverFar));
            }
            if (riverFar < 0) {
                const double depth = Smoothstep(0, -RiverHalfWidth(y) * 0.8, riverFar);
                const double ripple = ValueNoise(x / 2.5, y / 9.0, 1 << 20, kH1 / 9 + 1, 71);
                c = Mix(Colour{44, 98, 122}, Colour{12, 34, 70}, depth) * (0.92 + 0.16 * ripple);
                if (ripple > 0.86 && Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 5) % 3 == 0)
                    c = Colour{150, 196, 220};
            }
            img[y * kW + x] = c;
        }

    auto at = [&](int x, int y) -> Colour& { return img[Wrap(y, kH1) * kW + x]; };
    auto inWater = [&](double x, double y) { return std::fabs(RiverDistance(x, y)) < RiverHalfWidth(y); };

    // Craters: a scorched ring, a raised rim lit on its upper left, a bowl lit inside on its lower right.
    for (const Crater& cr : kCraters) {
        const int reach = static_cast<int>(cr.r * 1.9);
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const int x = static_cast<int>(cr.x) + dx, y = static_cast<int>(cr.y) + dy;
                if (x < 0 || x >= kW || inWater(x, y)) continue;
                const double d = std::hypot(dx, dy) / cr.r;
                const double n = ValueNoise(x / 3.0, y / 3.0, 1 << 20, kH1 / 3 + 1, 83) - 0.5;
                const double dir = -(dx + dy) / (std::hypot(dx, dy) + 1e-6);  // +1 towards the light
                Colour& c = at(x, y);
                if (d < 0.78) {
                    c = Mix(Colour{46, 36, 26}, Colour{116, 96, 70}, std::clamp(0.45 - 0.5 * dir * d, 0.0, 1.0));
                } else if (d < 1.05) {
                    c = Mix(Colour{82, 66, 46}, Colour{170, 150, 114}, std::clamp(0.5 + 0.5 * dir, 0.0, 1.0));
                } else if (d < 1.9 + n * 0.6) {
                    c = Mix(Colour{34, 28, 22}, c, 0.2 + 0.8 * Smoothstep(1.05, 1.9, d + n * 0.5));  // scorched earth
                }
            }
    }

    // The road, with its bridge and the bridge's shadow on the water.
    for (int x = 0; x < kW; ++x) {
        const double ry = RoadY(x);
        for (int y = static_cast<int>(ry - kRoadHalf - 8); y <= ry + kRoadHalf + 8; ++y) {
            const double d = y - ry;
            const bool bWater = inWater(x, y);
            if (std::fabs(d) <= kRoadHalf) {
                Colour road = std::fabs(d) > kRoadHalf - 1.2 ? Colour{150, 150, 140} : Colour{86, 86, 84};
                if (std::fabs(d) < 0.6 && (x / 6) % 2 == 0) road = Colour{206, 196, 150};  // centre line
                if (bWater || std::fabs(RiverDistance(x, y)) < RiverHalfWidth(y) + 5) {
                    road = std::fabs(d) > kRoadHalf - 1.5 ? Colour{190, 192, 196} : Colour{120, 124, 132};  // bridge deck
                    if (x % 9 == 0) road = road * 0.8;
                }
                at(x, y) = road;
            } else if (d > kRoadHalf && d < kRoadHalf + (bWater ? 7 : 2)) {
                at(x, y) = at(x, y) * 0.55;  // shadow below the road's edge, longer off the bridge
            }
        }
    }

    // Buildings: shadows cast to the lower right first, then the roofs.
    for (const Box& b : kBoxes)
        for (int y = static_cast<int>(b.y); y < b.y + b.h + b.height; ++y)
            for (int x = static_cast<int>(b.x); x < std::min<double>(kW, b.x + b.w + b.height); ++x) {
                const double sx = x - b.height, sy = y - b.height;  // the point of the roof casting onto (x, y)
                if (sx >= b.x && sx < b.x + b.w && sy >= b.y && sy < b.y + b.h) at(x, y) = at(x, y) * 0.5;
            }
    for (const Box& b : kBoxes)
        for (int y = static_cast<int>(b.y); y < b.y + b.h; ++y)
            for (int x = static_cast<int>(b.x); x < b.x + b.w; ++x) at(x, y) = BoxColour(b, x, y);
    // A yellow stripe down the apron's taxiway, and the fuel tanks.
    for (int x = 60; x < 248; ++x)
        if ((x / 8) % 2 == 0) at(x, 157) = Colour{214, 184, 70};
    for (const Tank& t : kTanks)
        for (int dy = -static_cast<int>(t.r) - 4; dy <= t.r + 4; ++dy)
            for (int dx = -static_cast<int>(t.r) - 4; dx <= t.r + 4; ++dx) {
                const double d = std::hypot(dx, dy);
                const int x = static_cast<int>(t.x) + dx, y = static_cast<int>(t.y) + dy;
                if (d < t.r) {
                    const double z = std::sqrt(std::max(0.0, 1 - (d / t.r) * (d / t.r)));
                    const double lit = std::clamp((-dx * 0.6 - dy * 0.7) / t.r * 0.7 + z * 0.8, 0.0, 1.2);
                    at(x, y) = Mix(Colour{60, 66, 76}, Colour{226, 230, 236}, lit * 0.85);
                } else if (std::hypot(dx - 3, dy - 3) < t.r) {
                    at(x, y) = at(x, y) * 0.5;
                }
            }
    return img;
}

// ---- layer 2: the clouds ----

// A heap of cumulus is a cluster of round lobes; the cover is their summed
// field with a ragged edge.
struct Lobe {
    double x, y, r;
};

struct Heap {
    double x, y, rx, ry;
    int lobes;
};
const Heap kHeaps[] = {{120, 50, 120, 62, 22}, {500, 160, 130, 70, 24}, {270, 330, 80, 44, 12},
                       {70, 460, 110, 60, 18}, {460, 520, 140, 76, 26}, {300, 660, 70, 34, 10},
                       {640, 360, 60, 50, 9}};

std::vector<Lobe> CloudLobes() {
    std::vector<Lobe> lobes;
    std::uint32_t n = 0;
    for (const Heap& h : kHeaps)
        for (int i = 0; i < h.lobes; ++i, ++n) {
            auto rnd = [&](std::uint32_t k) { return (Hash(n, k, 555) & 0xFFFF) / 65535.0; };
            const double a = rnd(1) * kTau, d = std::sqrt(rnd(2));
            const double r = 14 + 24 * rnd(3) * (1.1 - 0.6 * d);
            lobes.push_back({h.x + std::cos(a) * d * h.rx, h.y + std::sin(a) * d * h.ry, r});
        }
    return lobes;
}

mkdata::RpcPicture CloudLayer() {
    RpcPicture p(kW, kH2, kTransparent);
    const std::vector<Lobe> lobes = CloudLobes();
    // The summed field over the loop, each lobe counted at its nearest repeat.
    std::vector<double> field(static_cast<std::size_t>(kW) * kH2, 0.0);
    for (const Lobe& l : lobes)
        for (int dy = -static_cast<int>(l.r) - 1; dy <= l.r + 1; ++dy)
            for (int dx = -static_cast<int>(l.r) - 1; dx <= l.r + 1; ++dx) {
                const int x = static_cast<int>(l.x) + dx;
                if (x < 0 || x >= kW) continue;
                const double q = 1 - (dx * dx + dy * dy) / (l.r * l.r);
                if (q > 0) field[Wrap(static_cast<int>(l.y) + dy, kH2) * kW + x] += q * q;
            }
    // The heaps' broad bodies join their lobes; fine noise frays the edges.
    for (int y = 0; y < kH2; ++y)
        for (int x = 0; x < kW; ++x) {
            double body = 0;
            for (const Heap& h : kHeaps) {
                double dy = std::fmod(y - h.y + 1.5 * kH2, kH2) - kH2 / 2.0;
                const double q = 1 - std::pow((x - h.x) / (h.rx * 1.05), 2) - std::pow(dy / (h.ry * 1.05), 2);
                if (q > 0) body += 0.45 * q;
            }
            field[y * kW + x] += body + (Fbm(x, y, kH2, 28, 3, 53) - 0.5) * 0.5;
        }
    auto F = [&](int x, int y) { return field[Wrap(y, kH2) * kW + std::clamp(x, 0, kW - 1)]; };
    Reducer reduce({kSky, kMetal}, 16.0);
    constexpr double kEdge = 0.34;
    const double lx = -0.55, ly = -0.65, lz = 0.52;  // towards the light
    for (int y = 0; y < kH2; ++y)
        for (int x = 0; x < kW; ++x) {
            const double f = F(x, y);
            // A soft rim: coverage rises over a narrow band, dithered.
            const double cover = Smoothstep(kEdge - 0.06, kEdge + 0.16, f);
            if (cover <= Bayer(x, y)) continue;
            // The field as a height: lobes bulge, lit on the side facing the light.
            auto h = [&](int xx, int yy) { return std::sqrt(std::max(0.0, F(xx, yy) - kEdge + 0.05)); };
            const double gx = (h(x + 2, y) - h(x - 2, y)) / 4, gy = (h(x, y + 2) - h(x, y - 2)) / 4;
            const double nz = 0.08, len = std::sqrt(gx * gx + gy * gy + nz * nz);
            const double diffuse = std::max(0.0, (-gx * lx - gy * ly + nz * lz) / len);
            const double core = Smoothstep(kEdge, kEdge + 0.5, f);
            const double lit = std::clamp(0.05 + 0.85 * diffuse + 0.2 * core, 0.0, 1.0);
            const Colour c = Mix(Mix(Colour{84, 100, 146}, Colour{176, 190, 220}, Smoothstep(0.0, 0.5, lit)),
                                 Colour{252, 252, 255}, Smoothstep(0.45, 1.0, lit));
            p.at(x, y) = reduce.At(c, x, y);
        }
    return p;
}

Generator layer1("TYVOK1B1.RPC", [](const Context& ctx) {
    const std::vector<Colour> img = PaintGround();
    RpcPicture p(kW, kH1);
    Reducer reduce({kGround, kGreen, kWater, kMetal, kHull, kBrass, kSky}, 20.0);
    // The ground lies far below the clouds: a little darker and hazier, so the
    // clouds and every sprite stand out in front of it.
    for (int y = 0; y < kH1; ++y)
        for (int x = 0; x < kW; ++x) p.at(x, y) = reduce.At(Mix(img[y * kW + x] * 0.86, Colour{58, 76, 96}, 0.14), x, y);
    return bWriteFile(ctx, "TYVOK1B1.RPC", EncodeRpc({p}));
});

Generator layer2("TYVOK1B2.RPC", [](const Context& ctx) {
    return bWriteFile(ctx, "TYVOK1B2.RPC", EncodeRpc({CloudLayer()}));
});

}  // namespace
}  // namespace mkdata
