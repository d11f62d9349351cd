// TYVOK1S.RPC: the 140 x 480 side panel at the right of the play field.
// The game prints the score at (55, 26) and the spare craft at (75, 86) of the
// panel in colour 104, a green LED; the panel gives them dark glass windows
// with engraved brass labels above. Below them it holds only ornaments, since
// the picture never changes and nothing on it may pose as a working gauge:
// the squadron's badge (the craft on a brass shield), a cover plate with a
// grille, and the game's name plate, on a riveted gunmetal plate. The panel
// never uses 104 itself, so only the game's numbers do.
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

// The plan of the player's craft, nose up, in cells of the small picture
// beside the spare craft: its body, wings and tail.
enum class Plan { None, Hull, Stripe, Canopy };
Plan CraftPlan(double dx, double dy) {
    const bool bBody = std::fabs(dx) <= 1 + (dy > 3 ? 1 : 0) && dy < 17;
    const bool bWing = dy >= 7 && dy <= 12 && std::fabs(dx) <= (dy - 4);
    const bool bTail = dy >= 14 && std::fabs(dx) <= 4;
    if (!bBody && !bWing && !bTail) return Plan::None;
    if (bBody && dx == 0 && dy > 6) return Plan::Stripe;
    if (bBody && dy >= 2 && dy <= 4) return Plan::Canopy;
    return Plan::Hull;
}

Colour PlanColour(Plan part, bool bLeft) {
    switch (part) {
    case Plan::Stripe: return Colour{200, 40, 40};
    case Plan::Canopy: return Colour{70, 200, 255};
    default: return Mix(Colour{110, 120, 140}, Colour{220, 226, 236}, bLeft ? 0.8 : 0.3);
    }
}

// The squadron's badge: a brass shield with the craft embossed on dark blue
// enamel. Inside for a point `inset` pixels within its edge.
constexpr int kShieldX = 70, kShieldTop = 174, kShieldBend = 236, kShieldBottom = 302, kShieldHalf = 40;
bool bInShield(int x, int y, int inset) {
    if (y < kShieldTop + inset || y > kShieldBottom - inset) return false;
    double half = kShieldHalf;
    if (y > kShieldBend) {
        const double t = static_cast<double>(y - kShieldBend) / (kShieldBottom - kShieldBend);
        half = kShieldHalf * std::sqrt(std::max(0.0, 1 - t * t));
    }
    return std::abs(x - kShieldX) <= half - inset;
}

void Badge(Canvas& c) {
    // Its shadow on the plate, down and to the right.
    for (int y = kShieldTop; y <= kShieldBottom + 4; ++y)
        for (int x = kShieldX - kShieldHalf; x <= kShieldX + kShieldHalf + 4; ++x)
            if (bInShield(x - 3, y - 3, 0) && !bInShield(x, y, 0)) c.at(x, y) = c.at(x, y) * 0.5;
    for (int y = kShieldTop; y <= kShieldBottom; ++y)
        for (int x = kShieldX - kShieldHalf; x <= kShieldX + kShieldHalf; ++x) {
            if (!bInShield(x, y, 0)) continue;
            const double tx = static_cast<double>(x - kShieldX) / kShieldHalf;
            const double ty = static_cast<double>(y - kShieldTop) / (kShieldBottom - kShieldTop);
            if (!bInShield(x, y, 5)) {
                // The brass rim, lit from the top left.
                const double light = std::clamp(0.6 - 0.45 * tx - 0.5 * (ty - 0.4), 0.0, 1.0);
                Colour rim = Mix(Colour{110, 78, 22}, Colour{246, 214, 120}, light);
                if (bInShield(x, y, 2) && !bInShield(x, y, 3)) rim = rim * 0.7;  // a cut line round it
                c.at(x, y) = rim;
            } else {
                c.at(x, y) = Mix(Colour{26, 40, 110}, Colour{8, 12, 44}, std::clamp(ty * 0.8 + tx * 0.15, 0.0, 1.0));
            }
        }
    // The craft, three times the small plan, with its shadow on the enamel.
    constexpr double kScale = 3.0;
    constexpr int kTop = 190;
    auto part = [&](int x, int y) {
        return CraftPlan(std::round((x - kShieldX) / kScale), std::floor((y - kTop) / kScale));
    };
    for (int y = kTop; y < kTop + 18 * 3 + 3; ++y)
        for (int x = kShieldX - 30; x <= kShieldX + 30; ++x) {
            if (!bInShield(x, y, 6)) continue;
            if (part(x, y) != Plan::None) c.at(x, y) = PlanColour(part(x, y), x < kShieldX);
            else if (part(x - 2, y - 2) != Plan::None) c.at(x, y) = c.at(x, y) * 0.45;
        }
    // Three brass stars under it.
    for (int s = -1; s <= 1; ++s) {
        const int sx = kShieldX + s * 14, sy = 262 - (s == 0 ? 4 : 0);
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const double a = std::atan2(dy, dx), d = std::hypot(dx, dy);
                const double reach = 2.0 + 2.6 * std::pow(std::fabs(std::cos(2.5 * (a + kPi / 2))), 3);
                if (d <= reach) c.at(sx + dx, sy + dy) = Mix(Colour{250, 226, 140}, Colour{150, 110, 36}, (dx + dy + 8) / 16.0);
            }
    }
}

// A raised cover plate held by four screws, with a grille of round holes.
void GrillePlate(Canvas& c) {
    constexpr int x0 = 16, y0 = 344, x1 = 123, y1 = 434;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) c.at(x, y) = c.at(x, y) * 1.08;
    Bevel(c, x0, y0, x1, y1, 2, false);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 10; ++col) {
            const int hx = 32 + col * 8 + (row % 2) * 4, hy = 360 + row * 8;
            if (hx > 108) continue;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    const double d = std::hypot(dx, dy);
                    if (d < 2.4) c.at(hx + dx, hy + dy) = Colour{10, 12, 20};
                    else if (d < 3.2 && dx + dy > 0) c.at(hx + dx, hy + dy) = c.at(hx + dx, hy + dy) * 1.4;
                }
        }
    for (int y : {y0 + 6, y1 - 6})
        for (int x : {x0 + 6, x1 - 6}) Rivet(c, x, y);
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
        for (int dx = -8; dx <= 8; ++dx)
            if (const Plan part = CraftPlan(dx, dy); part != Plan::None) c.at(38 + dx, 84 + dy) = PlanColour(part, dx < 0);

    // Nothing below shows the game's state: the badge and the cover plate
    // are ornaments, not instruments, so they never pretend to move.
    Badge(c);
    GrillePlate(c);
    // The name plate: brass, raised.
    for (int y = 446; y <= 468; ++y)
        for (int x = 24; x <= 115; ++x) c.at(x, y) = Mix(Colour{180, 140, 50}, Colour{110, 80, 26}, (y - 446) / 22.0);
    Bevel(c, 24, 446, 115, 468, 2, false);
    // Vent slots between the score and the badge.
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
    // The plate's lettering is stamped dark into the brass.
    Label(p, 70 - (LabelWidth("TYVOK") * 2) / 4 - 1, 454, "TYVOK", Ramp{kMetal.first, 6});
    return p;
}

Generator panel("TYVOK1S.RPC", [](const Context& ctx) { return bWriteFile(ctx, "TYVOK1S.RPC", EncodeRpc({Panel()})); });

}  // namespace
}  // namespace mkdata
