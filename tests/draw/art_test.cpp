// The game's pictures and palette as mkdata writes them, read by their file
// formats: the palette's fixed roles and ramps, every picture at the size the
// drawing relies on with colour enough to look finished, the second layer
// mostly clear but never opaque in its key, both layers looping without a
// seam, the text colours left to the text, and stage 2's map within its tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace {

std::string Data(const char* name) { return std::string(TYVOK_DATA_DIR) + "/" + name; }

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> px;
    unsigned char at(int x, int y) const { return px[static_cast<std::size_t>(y) * width + x]; }
};

// The first picture of an RPC file: size, width, height, then rows of codes
// (a byte with both top bits set repeats the next byte, any other is a pixel).
Picture ReadRpc(const char* name) {
    const std::vector<unsigned char> f = ReadFile(Data(name));
    Picture p;
    if (f.size() < 8) return p;
    p.width = f[4] | (f[5] << 8);
    p.height = f[6] | (f[7] << 8);
    p.px.assign(static_cast<std::size_t>(p.width) * p.height, 0);
    std::size_t at = 8;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width && at < f.size();) {
            const unsigned char b = f[at++];
            const bool bRun = (b & 0xC0) == 0xC0;
            const int n = bRun ? b & 0x3F : 1;
            const unsigned char v = bRun && at < f.size() ? f[at++] : b;
            for (int k = 0; k < n && x < p.width; ++k) p.px[static_cast<std::size_t>(y) * p.width + x++] = v;
        }
    return p;
}

using Rgb = std::array<int, 3>;
std::vector<Rgb> Palette() {
    const std::vector<unsigned char> b = ReadFile(Data("Tyvok.Pal"));
    std::vector<Rgb> pal(256);
    for (std::size_t i = 0; i < 256 && 3 * i + 2 < b.size(); ++i) pal[i] = {b[3 * i], b[3 * i + 1], b[3 * i + 2]};
    return pal;
}
double Luma(const Rgb& c) { return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]; }

std::set<int> Colours(const Picture& p) { return {p.px.begin(), p.px.end()}; }

TEST(ArtTest, ThePaletteKeepsItsRolesAndItsRampsRiseFromDarkToLight) {
    const std::vector<Rgb> pal = Palette();
    EXPECT_EQ(pal[0], (Rgb{0, 0, 0}));
    EXPECT_EQ(pal[15], (Rgb{255, 255, 255}));
    // The menu's and the panel's text colours stand out: bright, and not the key colours.
    for (int i : {104, 137}) {
        EXPECT_GT(Luma(pal[i]), 150) << i;
        EXPECT_NE(pal[i], pal[190]) << i;
        EXPECT_NE(pal[i], pal[253]) << i;
    }
    struct RampCase {
        const char* name;
        int first, count;
    };
    const RampCase ramps[] = {{"text", 1, 15},   {"metal", 16, 32},  {"fire", 48, 32},   {"ground", 80, 24},
                              {"plants", 105, 27}, {"water", 132, 5}, {"sky", 138, 24},  {"energy", 162, 28},
                              {"hull", 191, 32},  {"brass", 223, 30}};
    for (const RampCase& r : ramps) {
        for (int i = r.first + 1; i < r.first + r.count; ++i)
            EXPECT_GE(Luma(pal[i]) + 0.5, Luma(pal[i - 1])) << r.name << " ramp falls at " << i;
        EXPECT_GT(Luma(pal[r.first + r.count - 1]) - Luma(pal[r.first]), 60) << r.name << " ramp is flat";
    }
    // Fire runs from near black through red and orange to yellow and white.
    EXPECT_LT(Luma(pal[48]), 30);
    EXPECT_GT(Luma(pal[79]), 230);
    for (int i = 48; i < 80; ++i) EXPECT_TRUE(pal[i][0] >= pal[i][1] && pal[i][1] >= pal[i][2]) << "fire " << i;
}

TEST(ArtTest, EveryPictureHasItsSizeAndColourEnough) {
    struct Want {
        const char* file;
        int width, height;
        std::size_t minColours;  // opaque ones
    };
    for (const Want& w : {Want{"TYVOK0.RPC", 640, 480, 32}, Want{"TYVOK1B1.RPC", 640, 800, 24},
                          Want{"TYVOK1B2.RPC", 640, 700, 16}, Want{"TYVOK1S.RPC", 140, 480, 12}}) {
        SCOPED_TRACE(w.file);
        const Picture p = ReadRpc(w.file);
        ASSERT_EQ(p.width, w.width);
        ASSERT_EQ(p.height, w.height);
        std::set<int> colours = Colours(p);
        colours.erase(190);
        EXPECT_GE(colours.size(), w.minColours);
    }
}

TEST(ArtTest, TheCloudsLetTheGroundThroughWithoutUsingTheirKeyAsAColour) {
    const Picture clouds = ReadRpc("TYVOK1B2.RPC");
    ASSERT_EQ(clouds.px.size(), 640u * 700u);
    const double clear = static_cast<double>(std::count(clouds.px.begin(), clouds.px.end(), 190)) / clouds.px.size();
    EXPECT_GE(clear, 0.30);
    EXPECT_LE(clear, 0.95);
    // 190 is the key of layer 2 only: no other picture may use it, or it would show as a colour there.
    for (const char* file : {"TYVOK0.RPC", "TYVOK1B1.RPC", "TYVOK1S.RPC"})
        EXPECT_EQ(Colours(ReadRpc(file)).count(190), 0u) << file;
}

TEST(ArtTest, TheStagePicturesLeaveTheTextColoursToTheText) {
    // The status line is printed in 15 down to 0 over the layers, the score and
    // spare craft in 104 over the panel; the pictures use none of those.
    for (const char* file : {"TYVOK1B1.RPC", "TYVOK1B2.RPC", "TYVOK1S.RPC"}) {
        const std::set<int> colours = Colours(ReadRpc(file));
        for (int i = 0; i <= 15; ++i) EXPECT_EQ(colours.count(i), 0u) << file << " uses " << i;
        EXPECT_EQ(colours.count(104), 0u) << file;
    }
}

TEST(ArtTest, ThePanelsNumbersStandOnDarkGlass) {
    // The score (eight digits of the 8 x 16 English font at (55, 26)) and the
    // spare craft (up to "-1" at (75, 86)) are printed in 104 over the panel:
    // wherever they fall it is dark, so that the green numbers read.
    const std::vector<Rgb> pal = Palette();
    const Picture panel = ReadRpc("TYVOK1S.RPC");
    ASSERT_EQ(panel.px.size(), 140u * 480u);
    struct Field {
        const char* what;
        int x, y, width;
    };
    for (const Field& f : {Field{"score", 55, 26, 64}, Field{"spare craft", 75, 86, 16}})
        for (int y = f.y; y < f.y + 16; ++y)
            for (int x = f.x; x < f.x + f.width; ++x)
                ASSERT_LT(Luma(pal[panel.at(x, y)]), Luma(pal[104]) / 2) << f.what << " at (" << x << ", " << y << ")";
}

// How much a picture changes from row a to row b: the mean colour distance
// across the row, a key pixel against an opaque one counting as the most.
double RowStep(const Picture& p, const std::vector<Rgb>& pal, int a, int b) {
    double sum = 0;
    for (int x = 0; x < p.width; ++x) {
        const int ca = p.at(x, a), cb = p.at(x, b);
        if ((ca == 190) != (cb == 190)) {
            sum += 255;
            continue;
        }
        for (int k = 0; k < 3; ++k) sum += std::abs(pal[ca][k] - pal[cb][k]) / 3.0;
    }
    return sum / p.width;
}

TEST(ArtTest, BothLayersLoopWithoutASeam) {
    const std::vector<Rgb> pal = Palette();
    for (const char* file : {"TYVOK1B1.RPC", "TYVOK1B2.RPC"}) {
        SCOPED_TRACE(file);
        const Picture p = ReadRpc(file);
        ASSERT_GT(p.height, 100);
        std::vector<double> steps;
        for (int y = 0; y + 1 < p.height; ++y) steps.push_back(RowStep(p, pal, y, y + 1));
        std::sort(steps.begin(), steps.end());
        const double usual = steps[steps.size() * 95 / 100];
        // The step from the last row back to the first is no harder than 19 in
        // 20 of the picture's own steps; a seam is far harder than that.
        EXPECT_LE(RowStep(p, pal, p.height - 1, 0), usual);
        EXPECT_GT(RowStep(p, pal, p.height / 2 - 1, 0), usual) << "the test cannot tell a seam";
    }
}

TEST(ArtTest, StageTwosMapCoversTheViewFromItsTiles) {
    const std::vector<unsigned char> til = ReadFile(Data("TYVOK02.TIL"));
    const std::vector<unsigned char> map = ReadFile(Data("TYVOK02.MAP"));
    ASSERT_GE(til.size(), 4u);
    ASSERT_GE(map.size(), 4u);
    EXPECT_EQ(til[0], 32);
    EXPECT_EQ(til[1], 32);
    const unsigned count = til[2] | (til[3] << 8);
    EXPECT_EQ(til.size(), 4u + count * 1024u + count);
    const unsigned w = map[0] | (map[1] << 8), h = map[2] | (map[3] << 8);
    EXPECT_GE(w, 32u);  // the view starts at map pixel (384, 2720)
    EXPECT_GE(h, 100u);
    ASSERT_EQ(map.size(), 4u + 2u * w * h);
    std::set<unsigned> used;
    for (std::size_t i = 4; i + 1 < map.size(); i += 2) {
        const unsigned cell = map[i] | (map[i + 1] << 8);
        EXPECT_LT(cell, count) << "cell " << (i - 4) / 2;
        used.insert(cell);
    }
    EXPECT_GE(used.size(), 16u) << "a place built from many tiles, not a few";
}

}  // namespace
