// The desktop icons: the player's craft of PELOX.SPR (frame 0, flying level)
// in the game's palette, centred on a transparent square and resampled to the
// hicolor sizes: enlarged by a whole multiple with nearest-neighbour, then
// area-averaged down to the size, so the pixel art stays crisp. They are no
// game data: they go beside the data folder, into icons/tyvok-<size>.png,
// for the desktop. The 64-pixel one also goes into the data folder as
// "tyvok.png", which the SDL backend puts on the window for the task bar.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/common/window_icon.h"
#include "tools/mkdata/generator.h"
#include "util/file.h"
#include "util/png_file.h"

namespace mkdata {
namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};
constexpr int kCanvas = 48;  // the sprite's frame, centred on a square with a little room

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;  // premultiplied
};

using Image = std::vector<Rgba>;

std::vector<unsigned char> ReadAll(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The icon rests on files other generators write: make sure they are there first.
bool bMake(const Context& ctx, const std::string& name) {
    for (const Entry& e : Registry())
        if (e.name == name) return e.fn(ctx);
    std::fprintf(stderr, "mkdata: icons need %s, which nothing makes\n", name.c_str());
    return false;
}

unsigned Word(const std::vector<unsigned char>& b, std::size_t at) {
    return at + 1 < b.size() ? static_cast<unsigned>(b[at] | (b[at + 1] << 8)) : 0;
}

// Frame 0 of a sprite file, as palette indices on a kCanvas square; -1 is transparent.
bool bReadFirstFrame(const std::vector<unsigned char>& spr, std::vector<int>& canvas) {
    canvas.assign(kCanvas * kCanvas, -1);
    if (Word(spr, 0) == 0) return false;
    std::size_t at = 2 + 4;
    const unsigned keyLo = Word(spr, at), keyHi = Word(spr, at + 4);
    at += 8;
    const int w = static_cast<int>(Word(spr, at + 4)), h = static_cast<int>(Word(spr, at + 6));
    at += 8;
    if (w <= 0 || h <= 0 || w > kCanvas || h > kCanvas) return false;
    const int ox = (kCanvas - w) / 2, oy = (kCanvas - h) / 2;
    for (int y = 0; y < h; ++y) {
        const unsigned pairs = Word(spr, at);
        at += 2;
        int x = 0;
        for (unsigned p = 0; p < pairs; ++p) {
            x += static_cast<int>(Word(spr, at));
            const unsigned run = Word(spr, at + 2);
            at += 4;
            if (at + run > spr.size() || x + static_cast<int>(run) > w) return false;
            for (unsigned i = 0; i < run; ++i, ++x) {
                const unsigned c = spr[at + i];
                if (c < keyLo || c > keyHi) canvas[(oy + y) * kCanvas + ox + x] = static_cast<int>(c);
            }
            at += run;
        }
    }
    return true;
}

// Nearest-neighbour by a whole multiple, then each target pixel the area
// average of what it covers.
Image Resample(const Image& src, int srcSize, int size) {
    const int k = std::max(1, (size + srcSize - 1) / srcSize);
    const int big = srcSize * k;
    Image out(static_cast<std::size_t>(size) * size);
    const double step = static_cast<double>(big) / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgba sum;
            double area = 0;
            const double x0 = x * step, x1 = (x + 1) * step, y0 = y * step, y1 = (y + 1) * step;
            for (int by = static_cast<int>(y0); by < std::min(big, static_cast<int>(std::ceil(y1))); ++by) {
                const double wy = std::min<double>(by + 1, y1) - std::max<double>(by, y0);
                for (int bx = static_cast<int>(x0); bx < std::min(big, static_cast<int>(std::ceil(x1))); ++bx) {
                    const double wx = std::min<double>(bx + 1, x1) - std::max<double>(bx, x0);
                    const Rgba& s = src[(by / k) * srcSize + bx / k];
                    const double wgt = wx * wy;
                    sum.r += s.r * wgt;
                    sum.g += s.g * wgt;
                    sum.b += s.b * wgt;
                    sum.a += s.a * wgt;
                    area += wgt;
                }
            }
            if (area > 0) out[y * size + x] = {sum.r / area, sum.g / area, sum.b / area, sum.a / area};
        }
    }
    return out;
}

bool bWritePng(const std::filesystem::path& path, const Image& img, int size) {
    util::File f(path.c_str(), "wb");
    if (!f) return false;
    auto byte = [](double v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 255.0))); };
    const bool bWritten = util::bWritePngRows(f.get(), size, size, true, [&](int y, unsigned char* row) {
        for (int x = 0; x < size; ++x) {
            const Rgba& p = img[y * size + x];
            const double a = p.a > 0 ? p.a : 1;  // back from premultiplied
            row[x * 4 + 0] = byte(p.r / a);
            row[x * 4 + 1] = byte(p.g / a);
            row[x * 4 + 2] = byte(p.b / a);
            row[x * 4 + 3] = byte(p.a * 255);
        }
    });
    return bWritten && f.bClose();
}

bool bMakeIcons(const Context& ctx) {
    if (!bMake(ctx, "Tyvok.Pal") || !bMake(ctx, "PELOX.SPR")) return false;
    const std::vector<unsigned char> pal = ReadAll(ctx.out / "Tyvok.Pal");
    std::vector<int> indices;
    if (pal.size() < 768 || !bReadFirstFrame(ReadAll(ctx.out / "PELOX.SPR"), indices)) {
        std::fprintf(stderr, "mkdata: icons: cannot read the palette or the craft\n");
        return false;
    }
    Image art(indices.size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0) continue;
        const unsigned char* c = &pal[static_cast<std::size_t>(indices[i]) * 3];
        art[i] = {double(c[0]), double(c[1]), double(c[2]), 1.0};
    }
    const std::filesystem::path dir = ctx.out / ".." / "icons";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (int size : kSizes) {
        const std::filesystem::path file = dir / ("tyvok-" + std::to_string(size) + ".png");
        if (!bWritePng(file, Resample(art, kCanvas, size), size)) {
            std::fprintf(stderr, "mkdata: cannot write %s\n", file.c_str());
            return false;
        }
    }
    const std::filesystem::path windowIcon = ctx.out / plat::common::kWindowIconFile;
    const int iconSize = plat::common::kWindowIconSize;
    if (!bWritePng(windowIcon, Resample(art, kCanvas, iconSize), iconSize)) {
        std::fprintf(stderr, "mkdata: cannot write %s\n", windowIcon.c_str());
        return false;
    }
    return true;
}

Generator icons("icons", bMakeIcons);

}  // namespace
}  // namespace mkdata
