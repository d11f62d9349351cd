// The fonts the build writes: their sizes, and glyphs that must be Unifont's.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Unifont's bitmap for a code point, from the hex file itself.
std::vector<unsigned char> Unifont(unsigned code) {
    std::ifstream f("/usr/share/unifont/unifont.hex");
    char key[8];
    std::snprintf(key, sizeof key, "%04X:", code);
    std::string line;
    while (std::getline(f, line)) {
        if (line.rfind(key, 0) != 0) continue;
        std::vector<unsigned char> bytes;
        for (std::size_t i = 5; i + 1 < line.size(); i += 2)
            bytes.push_back(static_cast<unsigned char>(std::stoul(line.substr(i, 2), nullptr, 16)));
        return bytes;
    }
    return {};
}

std::vector<unsigned char> Slice(const std::vector<unsigned char>& v, std::size_t at, std::size_t n) {
    return at + n <= v.size() ? std::vector<unsigned char>(v.begin() + at, v.begin() + at + n)
                              : std::vector<unsigned char>{};
}

TEST(FontData, HangulFontHoldsTheKSSyllablesFromUnifont) {
    const auto font = Read(std::string(TYVOK_DATA_DIR) + "/HAN-KS.FNT");
    ASSERT_EQ(font.size(), 75200u);
    const struct {
        std::size_t glyph;
        unsigned code;  // KS skips syllables: 가 각 간 갇 갈 …, 감 eighth, 괌 first of row 0xB1, 힝 last
    } cases[] = {{0, 0xAC00}, {1, 0xAC01}, {4, 0xAC08}, {7, 0xAC10}, {94, 0xAD0C}, {2349, 0xD79D}};
    for (const auto& c : cases) {
        const auto expected = Unifont(c.code);
        ASSERT_EQ(expected.size(), 32u) << std::hex << c.code;
        EXPECT_EQ(Slice(font, c.glyph * 32, 32), expected) << "glyph " << c.glyph;
    }
}

TEST(FontData, EnglishFontHoldsUnifontsNarrowGlyphs) {
    const auto font = Read(std::string(TYVOK_DATA_DIR) + "/ENG.FNT");
    ASSERT_EQ(font.size(), 4096u);
    for (unsigned code : {0x20u, 0x30u, 0x41u, 0x61u, 0x7Eu, 0xE9u}) {
        const auto expected = Unifont(code);
        ASSERT_EQ(expected.size(), 16u) << std::hex << code;
        EXPECT_EQ(Slice(font, code * 16, 16), expected) << "glyph 0x" << std::hex << code;
    }
    // Control codes have only wide glyphs in Unifont: blank here.
    EXPECT_EQ(Slice(font, 0x0A * 16, 16), std::vector<unsigned char>(16, 0));
}

}  // namespace
