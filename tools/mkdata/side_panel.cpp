// TYVOK1S.RPC: the 140 x 480 instrument panel at the right of the play field.
// The game prints the score at (55, 26) and the spare craft at (75, 86) of the
// panel in colour 104, a green LED; the panel gives them dark glass windows
// with engraved brass labels above, and around them a radar scope, power
// gauges, warning lamps and the game's name plate on a riveted gunmetal
// plate. The panel never uses 104 itself, so only the game's numbers do.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tools/mkdata/art.h"
#include "tools/mkdata/generator.h"
#include "tools/mkdata/noise.h"
#include "tools/mkdata/rpc_writer.h"

namespace mkdata {
namespace {

constexpr int kW = 140;
constexpr int kH = 480;
constexpr double kPi = 3.14159265358979323846;

// 5 x 7 capitals for the labels.
const std::map<char, const char*>& Glyphs() {
    static const std::map<char, const char*> g = {
        {'S', " ### #     #     ###      #    # ### "}, {'C', " ### #   ##    #    #    #   # ### "},
        {'O', " ### #   ##   ##   ##   ##   # ### "},   {'R', "#### #   ##   #####  # #  #  #   #"},
        {'E', "######    #    #### #    #    #####"},   {'H', "#   ##   ##   #######   ##   ##   #"},
        {'I', " ###   #    #    #    #    #   ### "},   {'P', "#### #   ##   #####  #    #    #    "},
        {'A', " ### #   ##   #######   ##   ##   #"},   {'D', "#### #   ##   ##   ##   ##   #### "},
        {'V', "#   ##   ##   ##   ##   # # #   #  "},   {'N', "#   ###  ## # ##  ###   ##   ##   #"},
        {'G', " ### #   ##    # ####   ##   # ### "},   {'Y', "#   ##   # # #   #    #    #    #  "},
        {'T', "#####  #    #    #    #    #    #  "},   {'K', "#   ##  # # #  ##   # #  #  # #   #"},
        {'W', "#   ##   ##   ## # ## # ## # # # # "},   {'L', "#    #    #    #    #    #    #####"},
    };
    return g;
}

int LabelWidth(const std::string& text) { return static_cast<int>(text.size()) * 6 - 1; }

// Engraved lettering: dark cut on the upper left, the letter, a lit edge below right.
void Label(RpcPicture& p, int x, int y, const std::string& text, const Ramp& ramp) {
    for (char ch : text) {
        auto it = Glyphs().find(ch);
        if (it != Glyphs().end()) {
            const std::string rows = it->second;
            auto ink = [&](int c, int r) {
                return c >= 0 && c < 5 && r >= 0 && r < 7 && static_cast<std::size_t>(r * 5 + c) < rows.size() &&
                       rows[r * 5 + c] == '#';
            };
            for (int r = -1; r <= 7; ++r)
                for (int c = -1; c <= 5; ++c) {
                    if (ink(c, r)) p.at(x + c, y + r) = ramp.at(0.9 - 0.3 * r / 7.0);
                    else if (ink(c + 1, r + 1)) p.at(x + c, y + r) = kMetal.at(0.05);
                }
        }
        x += 6;
    }
}

struct Canvas {
    std::vector<Colour> px = std::vector<Colour>(static_cast<std::size_t>(kW) * kH);
    Colour& at(int x, int y) { return px[static_cast<std::size_t>(y) * kW + x]; }
};

// A raised or sunken rectangular bevel, lit from the top left.
void Bevel(Canvas& c, int x0, int y0, int x1, int y1, int width, bool bSunken) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const int toLit = std::min(x - x0, y - y0), toDark = std::min(x1 - x, y1 - y);
            if (std::min(toLit, toDark) >= width) continue;
            const bool bFacesLight = toLit < toDark;
            c.at(x, y) = c.at(x, y) * (bFacesLight != bSunken ? 1.5 : 0.45);
        }
}

// A dark glass window in a sunken bezel.
void Window(Canvas& c, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double v = static_cast<double>(y - y0) / (y1 - y0);
            Colour glass = Mix(Colour{6, 22, 14}, Colour{14, 40, 24}, v);
            if ((y - y0) % 2 == 1) glass = glass * 0.8;  // faint scan lines
            // A sheen across the top left corner of the glass.
            if ((x - x0) + (y - y0) * 2 < 14 && (x - x0) + (y - y0) * 2 > 8) glass = glass + Colour{26, 40, 36};
            c.at(x, y) = glass;
        }
    for (int y = y0 - 3; y <= y1 + 3; ++y)
        for (int x = x0 - 3; x <= x1 + 3; ++x)
            if (x < x0 || x > x1 || y < y0 || y > y1) c.at(x, y) = (x < x0 || y < y0) && !(x > x1 || y > y1) ? Colour{24, 28, 40}
                                                                                                        : Colour{150, 160, 178};
    for (int x = x0 - 4; x <= x1 + 4; ++x) c.at(x, y0 - 4) = Colour{18, 20, 30};
}

void Rivet(Canvas& c, int x, int y) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const double d = std::hypot(dx, dy);
            if (d < 1.8) c.at(x + dx, y + dy) = Mix(Colour{60, 66, 84}, Colour{226, 230, 240}, std::clamp(0.5 - (dx + dy) * 0.25, 0.0, 1.0));
            else if (d < 2.6 && dx + dy > 0) c.at(x + dx, y + dy) = c.at(x + dx, y + dy) * 0.55;
        }
}

void Lamp(Canvas& c, int x, int y, Colour colour) {
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const double d = std::hypot(dx, dy);
            if (d < 3.2) c.at(x + dx, y + dy) = Mix(colour, Colour{255, 250, 230}, std::clamp(0.8 - std::hypot(dx + 1, dy + 1) * 0.35, 0.0, 1.0));
            else if (d < 4.3) c.at(x + dx, y + dy) = (dx + dy < 0) ? Colour{20, 22, 32} : Colour{150, 160, 178};
        }
}

Canvas PaintPanel() {
    Canvas c;
    // Brushed gunmetal: fine horizontal streaks.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const double streak = ValueNoise(x / 14.0, y / 1.2, 1 << 16, 1 << 16, 3);
            c.at(x, y) = Colour{62, 70, 88} * (0.9 + 0.2 * streak);
        }
    // The frame round the whole panel, and the seams between its sections.
    Bevel(c, 0, 0, kW - 1, kH - 1, 3, false);
    for (int y : {118, 330}) {
        for (int x = 3; x < kW - 3; ++x) {
            c.at(x, y) = Colour{18, 20, 30};
            c.at(x, y + 1) = Colour{132, 142, 162};
        }
    }

    // Score and spare craft windows round the numbers the game prints.
    Window(c, 50, 22, 124, 45);
    Window(c, 70, 82, 100, 105);
    // A small plan of the craft beside the spare-craft window.
    for (int dy = 0; dy < 18; ++dy)
        for (int dx = -8; dx <= 8; ++dx) {
            const int x = 38 + dx, y = 84 + dy;
            const bool bBody = std::abs(dx) <= 1 + (dy > 3 ? 1 : 0) && dy < 17;
            const bool bWing = dy >= 7 && dy <= 12 && std::abs(dx) <= (dy - 4);
            const bool bTail = dy >= 14 && std::abs(dx) <= 4;
            if (bBody || bWing || bTail) {
                Colour col = Mix(Colour{110, 120, 140}, Colour{220, 226, 236}, dx < 0 ? 0.8 : 0.3);
                if (bBody && dx == 0 && dy > 6) col = Colour{200, 40, 40};
                if (bBody && dy >= 2 && dy <= 4) col = Colour{70, 200, 255};
                c.at(x, y) = col;
            }
        }

    // The radar: a green phosphor scope with range rings, a sweep and two echoes.
    const int rx = 70, ry = 228, rr = 50;
    for (int y = ry - rr - 6; y <= ry + rr + 6; ++y)
        for (int x = rx - rr - 6; x <= rx + rr + 6; ++x) {
            const double dx = x - rx, dy = y - ry, d = std::hypot(dx, dy);
            if (d <= rr) {
                const double a = std::atan2(dy, dx);  // the sweep trails behind its edge at -60 degrees
                double trail = std::fmod(-kPi / 3 - a + 4 * kPi, 2 * kPi);
                trail = trail < 1.4 ? 1 - trail / 1.4 : 0;
                Colour col = Mix(Colour{4, 18, 10}, Colour{10, 44, 22}, 1 - d / rr) + Colour{40, 150, 70} * (trail * trail * 0.8);
                const bool bRing = std::fabs(d - rr * 0.66) < 0.55 || std::fabs(d - rr * 0.33) < 0.55;
                const bool bCross = (std::fabs(dx) < 0.5 || std::fabs(dy) < 0.5) && d > 3;
                if (bRing || bCross) col = col + Colour{20, 70, 36};
                c.at(x, y) = col;
            } else if (d <= rr + 3) {
                c.at(x, y) = Mix(Colour{200, 206, 220}, Colour{30, 34, 46}, std::clamp(0.5 + (dx + dy) / (2.0 * d) * 0.9, 0.0, 1.0));
            } else if (d <= rr + 6 && dx + dy > 0) {
                c.at(x, y) = c.at(x, y) * 0.55;
            }
        }
    for (const auto& e : {std::pair<int, int>{rx + 18, ry - 24}, {rx - 27, ry + 12}})
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) c.at(e.first + dx, e.second + dy) = std::abs(dx) + std::abs(dy) < 2 ? Colour{200, 255, 200} : Colour{60, 170, 90};

    // Power gauges: four columns of lit segments in sunken slots.
    for (int g = 0; g < 4; ++g) {
        const int x0 = 22 + g * 26, y0 = 346, y1 = 406;
        const int lit = 14 - g * 3;  // segments lit, counted from the bottom
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x < x0 + 14; ++x) c.at(x, y) = Colour{12, 14, 22};
        Bevel(c, x0 - 2, y0 - 2, x0 + 15, y1 + 2, 2, true);
        for (int s = 0; s < 15; ++s) {
            const int sy = y1 - 2 - s * 4;
            const bool bOn = s < lit;
            const Colour on = s < 9 ? Colour{60, 200, 255} : s < 12 ? Colour{255, 200, 60} : Colour{255, 70, 50};
            for (int y = sy - 2; y <= sy; ++y)
                for (int x = x0 + 2; x < x0 + 12; ++x) c.at(x, y) = bOn ? on * (y == sy - 2 ? 1.0 : 0.8) : on * 0.18;
        }
    }
    // Warning lamps.
    Lamp(c, 34, 428, Colour{230, 40, 30});
    Lamp(c, 56, 428, Colour{250, 190, 40});
    Lamp(c, 78, 428, Colour{60, 220, 90});
    Lamp(c, 100, 428, Colour{60, 150, 255});
    // The name plate: brass, raised.
    for (int y = 446; y <= 468; ++y)
        for (int x = 24; x <= 115; ++x) c.at(x, y) = Mix(Colour{180, 140, 50}, Colour{110, 80, 26}, (y - 446) / 22.0);
    Bevel(c, 24, 446, 115, 468, 2, false);
    // Vent slots between the score and the radar.
    for (int s = 0; s < 6; ++s)
        for (int x = 30; x < 110; ++x) {
            c.at(x, 132 + s * 5) = Colour{14, 16, 24};
            c.at(x, 133 + s * 5) = Colour{120, 130, 150};
        }
    for (int y : {8, 112, 124, 324, 336, 472})
        for (int x : {8, 131}) Rivet(c, x, y);
    return c;
}

RpcPicture Panel() {
    Canvas c = PaintPanel();
    RpcPicture p(kW, kH);
    Reducer reduce({kMetal, kBrass, kGreen, kEnergy, kHull, kFire}, 14.0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) p.at(x, y) = reduce.At(c.at(x, y), x, y);
    Label(p, 50 + (75 - LabelWidth("SCORE")) / 2, 9, "SCORE", kBrass);
    Label(p, 70 + (31 - LabelWidth("SHIPS")) / 2, 69, "SHIPS", kBrass);
    Label(p, 70 - LabelWidth("RADAR") / 2, 162, "RADAR", kBrass);
    Label(p, 70 - LabelWidth("POWER") / 2, 412, "POWER", kBrass);
    // The plate's lettering is stamped dark into the brass.
    Label(p, 70 - (LabelWidth("TYVOK") * 2) / 4 - 1, 454, "TYVOK", Ramp{kMetal.first, 6});
    return p;
}

Generator panel("TYVOK1S.RPC", [](const Context& ctx) { return bWriteFile(ctx, "TYVOK1S.RPC", EncodeRpc({Panel()})); });

}  // namespace
}  // namespace mkdata
