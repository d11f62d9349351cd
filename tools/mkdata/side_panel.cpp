// TYVOK1S.RPC: the 140 x 480 instrument panel at the right of the play field.
// The game prints the score at (55, 26) and the spare craft at (75, 86) of the
// panel in colour 104; the panel gives them dark windows with labels above.
#include <cmath>
#include <map>
#include <string>

#include "tools/mkdata/art.h"
#include "tools/mkdata/generator.h"
#include "tools/mkdata/rpc_writer.h"

namespace mkdata {
namespace {

constexpr int kW = 140;
constexpr int kH = 480;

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
    };
    return g;
}

void Label(RpcPicture& p, int x, int y, const std::string& text, unsigned char colour, unsigned char shadow) {
    for (char ch : text) {
        auto it = Glyphs().find(ch);
        if (it != Glyphs().end()) {
            const std::string rows = it->second;
            for (int r = 0; r < 7; ++r)
                for (int c = 0; c < 5; ++c) {
                    if (static_cast<std::size_t>(r * 5 + c) >= rows.size() || rows[r * 5 + c] != '#') continue;
                    p.at(x + c + 1, y + r + 1) = shadow;
                    p.at(x + c, y + r) = colour;
                }
        }
        x += 6;
    }
}

// A recessed window: dark glass inside a bevel lit from the top left.
void Window(RpcPicture& p, int x0, int y0, int x1, int y1) {
    for (int y = y0 - 2; y <= y1 + 2; ++y)
        for (int x = x0 - 2; x <= x1 + 2; ++x) {
            const bool inside = x >= x0 && x <= x1 && y >= y0 && y <= y1;
            if (inside) p.at(x, y) = Dithered(kEnergy, 0.03 + 0.05 * (y - y0) / (y1 - y0 + 1), x, y);
            else if (x < x0 || y < y0) p.at(x, y) = kMetal.at(0.1);  // the recess' shadowed edge
            else p.at(x, y) = kMetal.at(0.85);
        }
}

void Rivet(RpcPicture& p, int x, int y) {
    p.at(x, y) = kMetal.at(0.95);
    p.at(x + 1, y) = kMetal.at(0.7);
    p.at(x, y + 1) = kMetal.at(0.7);
    p.at(x + 1, y + 1) = kMetal.at(0.25);
}

RpcPicture Panel() {
    RpcPicture p(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Brushed plate with a bevel all round and a seam every 120 rows.
            double t = 0.42 + 0.04 * std::sin(x * 0.9 + y * 0.05) + 0.03 * ((x * 7 + y * 13) % 5) / 5.0;
            if (x < 3 || y < 3) t = 0.78;
            if (x >= kW - 3 || y >= kH - 3) t = 0.15;
            if (y % 120 == 118) t = 0.12;
            if (y % 120 == 119) t = 0.7;
            p.at(x, y) = Dithered(kMetal, t, x, y);
        }
    // Score: eight digits at (55, 26); spare craft at (75, 86).
    Window(p, 50, 22, 124, 45);
    Label(p, 50, 10, "SCORE", kPanelText, kMetal.at(0.1));
    Window(p, 70, 82, 100, 105);
    Label(p, 46, 70, "SHIPS", kPanelText, kMetal.at(0.1));
    // A small craft icon beside the spare-craft window.
    for (int dy = 0; dy < 16; ++dy)
        for (int dx = -dy / 2; dx <= dy / 2; ++dx) p.at(30 + dx, 86 + dy) = kHull.at(0.5 + 0.3 * (dx < 0));
    // A radar scope lower down.
    const int cx = 70, cy = 300, r = 48;
    for (int y = cy - r - 3; y <= cy + r + 3; ++y)
        for (int x = cx - r - 3; x <= cx + r + 3; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            if (d <= r) {
                const bool ring = std::fabs(d - r * 0.5) < 0.6 || std::fabs(d - r * 0.25) < 0.6 || x == cx || y == cy;
                p.at(x, y) = ring ? kEnergy.at(0.35) : Dithered(kEnergy, 0.04 + 0.06 * (1 - d / r), x, y);
            } else if (d <= r + 3) {
                p.at(x, y) = kMetal.at(x + y < cx + cy ? 0.1 : 0.85);
            }
        }
    Label(p, 40, 230, "RADAR", kPanelText, kMetal.at(0.1));
    for (int y : {8, 160, 440})
        for (int x : {8, 128}) Rivet(p, x, y);
    return p;
}

Generator panel("TYVOK1S.RPC", [](const Context& ctx) { return bWriteFile(ctx, "TYVOK1S.RPC", EncodeRpc({Panel()})); });

}  // namespace
}  // namespace mkdata
