// The stage's two picture layers. Layer 1 (640 x 800, opaque): ground seen
// from above with a river, fields, rocks, craters and structures. Layer 2
// (640 x 700): clouds over it, index 190 wherever layer 1 shows through. Both
// loop vertically: every feature is periodic in y over the picture's height.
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

double RiverCentre(double y) { return 300 + 120 * std::sin(kTau * y / kH1) + 50 * std::sin(kTau * 2 * y / kH1 + 1.3); }
double RiverHalfWidth(double y) { return 22 + 8 * std::sin(kTau * 3 * y / kH1 + 0.4); }

struct Crater {
    double x, y, r;
};
const Crater kCraters[] = {{90, 120, 26}, {520, 260, 18}, {180, 520, 34}, {560, 640, 22}, {430, 60, 14},
                           {60, 700, 16}, {610, 430, 28}, {250, 330, 12}};

struct Block {
    int x, y, w, h;
};
// A base on each bank, with pads and sheds.
const Block kBlocks[] = {{470, 380, 70, 44}, {548, 392, 40, 28}, {480, 432, 24, 24}, {60, 560, 60, 36},
                         {128, 566, 30, 22}, {520, 90, 44, 30},  {110, 250, 36, 52}};

RpcPicture GroundLayer() {
    RpcPicture p(kW, kH1);
    std::vector<double> height(static_cast<std::size_t>(kW) * kH1);
    for (int y = 0; y < kH1; ++y)
        for (int x = 0; x < kW; ++x) height[y * kW + x] = Fbm(x, y, kH1, 5, 6, 11);
    auto h = [&](int x, int y) {
        x = std::clamp(x, 0, kW - 1);
        y = ((y % kH1) + kH1) % kH1;
        return height[y * kW + x];
    };
    for (int y = 0; y < kH1; ++y) {
        for (int x = 0; x < kW; ++x) {
            const double t = h(x, y);
            // Light from the top left.
            const double slope = (h(x - 2, y - 2) - h(x + 2, y + 2)) * 6.0;
            const double moist = Fbm(x + 1000, y, kH1, 4, 4, 23);
            unsigned char c;
            if (t > 0.62) c = Dithered(kGround, 0.35 + (t - 0.62) * 1.4 + slope, x, y);       // rock
            else if (moist > 0.52) c = Dithered(kGreen, 0.15 + t * 0.7 + slope, x, y);         // forest
            else c = Dithered(kGround, 0.15 + t * 0.55 + slope, x, y);                          // fields
            // Field furrows on the dry lowland.
            if (t <= 0.62 && moist <= 0.52 && ((x + y / 3) % 14) < 2) c = static_cast<unsigned char>(c > 80 ? c - 1 : c);
            p.at(x, y) = c;
        }
    }
    for (const Crater& cr : kCraters) {
        for (int dy = -static_cast<int>(cr.r) - 3; dy <= cr.r + 3; ++dy) {
            for (int dx = -static_cast<int>(cr.r) - 3; dx <= cr.r + 3; ++dx) {
                const double d = std::sqrt(dx * dx + dy * dy) / cr.r;
                const int x = static_cast<int>(cr.x) + dx;
                const int y = ((static_cast<int>(cr.y) + dy) % kH1 + kH1) % kH1;
                if (x < 0 || x >= kW || d > 1.12) continue;
                const double lit = -(dx + dy) / (cr.r * 1.41);  // the bowl is lit at the bottom right
                if (d < 0.85) p.at(x, y) = Dithered(kGround, 0.12 + 0.25 * lit + 0.1 * d, x, y);
                else p.at(x, y) = Dithered(kGround, 0.55 - 0.35 * lit, x, y);  // rim
            }
        }
    }
    for (int y = 0; y < kH1; ++y) {
        const double cx = RiverCentre(y);
        const double hw = RiverHalfWidth(y);
        for (int x = 0; x < kW; ++x) {
            const double d = std::fabs(x - cx);
            if (d < hw) {
                const double glint = Fbm(x * 3.0, y * 1.0, kH1, 20, 2, 31);
                p.at(x, y) = Dithered(kWater, 0.2 + 0.5 * (1 - d / hw) + (glint > 0.72 ? 0.5 : 0), x, y);
            } else if (d < hw + 5) {
                p.at(x, y) = Dithered(kGround, 0.78 - (d - hw) * 0.05, x, y);  // sand banks
            }
        }
    }
    for (const Block& b : kBlocks) {
        for (int y = b.y - 3; y < b.y + b.h + 4; ++y) {
            for (int x = b.x - 3; x < b.x + b.w + 4; ++x) {
                if (x < 0 || x >= kW) continue;
                const int wy = ((y % kH1) + kH1) % kH1;
                const bool inside = x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
                if (!inside) {
                    if (x >= b.x + 2 && y >= b.y + 2) p.at(x, wy) = Dithered(kGround, 0.05, x, y);  // shadow
                    continue;
                }
                const bool top = y < b.y + 2 || x < b.x + 2;
                const bool bottom = y >= b.y + b.h - 2 || x >= b.x + b.w - 2;
                double t = 0.45 + 0.1 * (((x - b.x) / 6 + (y - b.y) / 6) % 2);
                if (top) t = 0.8;
                if (bottom) t = 0.2;
                if ((x - b.x) % 12 == 6 && (y - b.y) % 12 == 6) t = 0.95;  // lights
                p.at(x, wy) = kMetal.at(t);
            }
        }
    }
    return p;
}

RpcPicture CloudLayer(double* pTransparent) {
    RpcPicture p(kW, kH2, kTransparent);
    int clear = 0;
    auto density = [](int x, int y) {
        // Clouds gather in drifting bands, thin between them.
        const double band = 0.5 + 0.5 * std::sin(kTau * 2 * y / kH2 + x * 0.004);
        return Fbm(x, y, kH2, 5, 6, 47) * 0.8 + band * 0.2;
    };
    for (int y = 0; y < kH2; ++y) {
        for (int x = 0; x < kW; ++x) {
            const double d = density(x, y);
            constexpr double kEdge = 0.58;
            if (d < kEdge) {
                ++clear;
                continue;
            }
            const double thick = (d - kEdge) / (1 - kEdge);
            const double lit = (density(x - 3, ((y - 3) % kH2 + kH2) % kH2) - density(x + 3, (y + 3) % kH2)) * 4;
            p.at(x, y) = Dithered(kGrey, 0.6 + thick * 0.5 + lit, x, y);
        }
    }
    *pTransparent = static_cast<double>(clear) / (kW * kH2);
    return p;
}

Generator layer1("TYVOK1B1.RPC", [](const Context& ctx) {
    return bWriteFile(ctx, "TYVOK1B1.RPC", EncodeRpc({GroundLayer()}));
});

Generator layer2("TYVOK1B2.RPC", [](const Context& ctx) {
    double clear = 0;
    RpcPicture clouds = CloudLayer(&clear);
    return bWriteFile(ctx, "TYVOK1B2.RPC", EncodeRpc({clouds}));
});

}  // namespace
}  // namespace mkdata
