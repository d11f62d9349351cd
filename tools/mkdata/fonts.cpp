// HAN-KS.FNT and ENG.FNT, from GNU Unifont's unifont.hex (--unifont; the build
// finds it, CMake's TYVOK_UNIFONT).
// HAN-KS.FNT: the 2350 KS X 1001 syllables in code order (lead 0xB0-0xC8,
// trail 0xA1-0xFE), 16 x 16, 32 bytes each. ENG.FNT: 256 glyphs of 8 x 16,
// glyph n being Unifont's for code point n where it has a narrow one.
// Both: rows top to bottom, most significant bit the leftmost pixel, which is
// Unifont's own bit order.
#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "tools/mkdata/generator.h"

namespace {

// Unifont's glyphs by code point, as bytes (16 for narrow, 32 for wide).
using GlyphMap = std::map<unsigned, std::vector<unsigned char>>;

std::optional<GlyphMap> ReadUnifont(const std::filesystem::path& path) {
    std::ifstream f(path);
    if (!f) {
        std::fprintf(stderr, "mkdata: cannot read %s (install the package unifont)\n", path.c_str());
        return std::nullopt;
    }
    GlyphMap glyphs;
    std::string line;
    while (std::getline(f, line)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string hex = line.substr(colon + 1);
        if (hex.size() != 32 && hex.size() != 64) continue;
        std::vector<unsigned char> bytes;
        for (std::size_t i = 0; i < hex.size(); i += 2)
            bytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
        glyphs[static_cast<unsigned>(std::stoul(line.substr(0, colon), nullptr, 16))] = std::move(bytes);
    }
    return glyphs;
}

// The Unicode code point of one EUC-KR character, or nothing.
std::optional<unsigned> ToUnicode(iconv_t cd, const unsigned char* pChar, std::size_t bytes) {
    char in[2] = {static_cast<char>(pChar[0]), bytes > 1 ? static_cast<char>(pChar[1]) : '\0'};
    unsigned char out[4] = {};
    char* pIn = in;
    char* pOut = reinterpret_cast<char*>(out);
    std::size_t inLeft = bytes;
    std::size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &pIn, &inLeft, &pOut, &outLeft) == static_cast<std::size_t>(-1) || outLeft != 0)
        return std::nullopt;
    return static_cast<unsigned>(out[0] | (out[1] << 8) | (out[2] << 16) | (out[3] << 24));
}

bool bMakeHangul(const mkdata::Context& ctx) {
    const auto glyphs = ReadUnifont(ctx.unifont);
    if (!glyphs) return false;
    iconv_t cd = iconv_open("UTF-32LE", "EUC-KR");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "mkdata: iconv has no EUC-KR\n");
        return false;
    }
    std::vector<unsigned char> font;
    bool bOk = true;
    for (unsigned lead = 0xB0; lead <= 0xC8 && bOk; ++lead) {
        for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
            const unsigned char code[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
            const auto cp = ToUnicode(cd, code, 2);
            const auto it = cp ? glyphs->find(*cp) : glyphs->end();
            if (it == glyphs->end() || it->second.size() != 32) {
                std::fprintf(stderr, "mkdata: no 16 x 16 glyph for EUC-KR %02X%02X\n", lead, trail);
                bOk = false;
                break;
            }
            font.insert(font.end(), it->second.begin(), it->second.end());
        }
    }
    iconv_close(cd);
    return bOk && mkdata::bWriteFile(ctx, "HAN-KS.FNT", font);
}

bool bMakeEnglish(const mkdata::Context& ctx) {
    const auto glyphs = ReadUnifont(ctx.unifont);
    if (!glyphs) return false;
    std::vector<unsigned char> font(256 * 16, 0);
    for (unsigned n = 0; n < 256; ++n) {
        const auto it = glyphs->find(n);
        // Control codes are wide boxes in Unifont: they stay blank here.
        if (it != glyphs->end() && it->second.size() == 16)
            std::copy(it->second.begin(), it->second.end(), font.begin() + n * 16);
    }
    return mkdata::bWriteFile(ctx, "ENG.FNT", font);
}

mkdata::Generator hangul("HAN-KS.FNT", bMakeHangul);
mkdata::Generator english("ENG.FNT", bMakeEnglish);

}  // namespace
