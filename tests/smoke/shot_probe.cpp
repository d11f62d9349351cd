// For the smoke test of the real game: which colours only the craft's shots
// have, and how many pixels of them a screenshot holds in the column above
// the craft's starting place.
//   shot_probe colours PALETTE FIRE.idx CALM.idx   the colours, one RRGGBB a line
//   shot_probe count SHOT.png COLOURS              the number of such pixels
// The two .idx frames are the harness's, at the same stage frame with fire
// held and without; a colour counts when the column holds it with fire and
// never without.
#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 480;
// The craft starts with its anchor at (250, 410); its shots fly up from 16
// pixels left and 17 right of it.
constexpr int kLeft = 220, kRight = 281, kTop = 0, kBottom = 400;

std::vector<unsigned char> Read(const char* path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

std::set<int> ColumnIndices(const std::vector<unsigned char>& frame) {
    std::set<int> seen;
    for (int y = kTop; y < kBottom; ++y)
        for (int x = kLeft; x < kRight; ++x) seen.insert(frame[static_cast<std::size_t>(y) * kWidth + x]);
    return seen;
}

int Colours(const char* pPalette, const char* pFire, const char* pCalm) {
    const std::vector<unsigned char> pal = Read(pPalette), fire = Read(pFire), calm = Read(pCalm);
    const std::size_t frameBytes = static_cast<std::size_t>(kWidth) * kHeight;
    if (pal.size() < 768 || fire.size() != frameBytes || calm.size() != frameBytes) {
        std::fprintf(stderr, "shot_probe: a palette of 768 bytes and two 640 x 480 frames, please\n");
        return 2;
    }
    const std::set<int> without = ColumnIndices(calm);
    for (int i : ColumnIndices(fire))
        if (without.count(i) == 0) std::printf("%02x%02x%02x\n", pal[i * 3], pal[i * 3 + 1], pal[i * 3 + 2]);
    return 0;
}

int Count(const char* pPng, const char* pColours) {
    std::set<std::string> colours;
    std::ifstream in(pColours);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) colours.insert(line);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, pPng) == 0) {
        std::fprintf(stderr, "shot_probe: cannot read %s\n", pPng);
        return 2;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0 || image.width != kWidth ||
        image.height != kHeight) {
        std::fprintf(stderr, "shot_probe: %s is no 640 x 480 picture\n", pPng);
        return 2;
    }
    int count = 0;
    for (int y = kTop; y < kBottom; ++y)
        for (int x = kLeft; x < kRight; ++x) {
            const png_byte* p = &rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
            char hex[8];
            std::snprintf(hex, sizeof hex, "%02x%02x%02x", p[0], p[1], p[2]);
            count += colours.count(hex) != 0 ? 1 : 0;
        }
    std::printf("%d\n", count);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "colours" && argc == 5) return Colours(argv[2], argv[3], argv[4]);
    if (mode == "count" && argc == 4) return Count(argv[2], argv[3]);
    std::fprintf(stderr, "usage: shot_probe colours PALETTE FIRE.idx CALM.idx | count SHOT.png COLOURS\n");
    return 2;
}
