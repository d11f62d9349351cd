// Jamo mode: johab codes to the three glyphs and their shape variants.
#include "tests/han/han_fixture.h"

namespace {

using hantest::HanTest;

// What a composed glyph of the self-naming font says: the set and jamo of
// each part, -1 for a part that was not used.
struct Parts {
    int initialSet, initial, vowelSet, vowel, finalSet, final;
    bool operator==(const Parts&) const = default;
};

// Each part has rows of its own: the initial at byte 0 (row 0), the vowel at 10 (row 5), the final
// at 20 (row 10). The set is stored plus one, so that 0 can mean an unused part: bytes 6 and 1
// read as set 5, jamo 1.
Parts Read(const BYTE* g) {
    auto part = [](const BYTE* p, int& set, int& jamo) {
        set = p[0] == 0 ? -1 : p[0] - 1;
        jamo = p[0] == 0 ? -1 : p[1];
    };
    Parts r{};
    part(g, r.initialSet, r.initial);
    part(g + 10, r.vowelSet, r.vowel);
    part(g + 20, r.finalSet, r.final);
    return r;
}

std::ostream& operator<<(std::ostream& os, const Parts& p) {
    return os << "initial " << p.initialSet << "/" << p.initial << ", vowel " << p.vowelSet << "/" << p.vowel
              << ", final " << p.finalSet << "/" << p.final;
}

TEST_F(HanTest, JohabCodesPickTheirJamoAndShapes) {
    CVelHan& han = Jamo();
    // Below its top bit a code holds three five-bit fields. 0x8862 is 1 00010 00011 00010: initial
    // code 2, vowel code 3 and final code 2, each jamo 1. The codes have gaps, so code and jamo
    // drift apart: in 0x889D final code 29 is jamo 27, as 18 is no final.
    const struct {
        WORD code;
        const char* syllable;
        Parts parts;
    } cases[] = {
        {0x8861, "ga: initial 1 and vowel 1 of set 0, no final", {0, 1, 0, 1, -1, -1}},
        {0x8862, "gak: with a final, sets 5, 2 and 0", {5, 1, 2, 1, 0, 1}},
        {0x8461, "fill initial + a: an empty start, vowel set 0", {-1, -1, 0, 1, -1, -1}},
        {0x89A2, "gok: o with a final, sets 6, 2, 3", {6, 1, 2, 9, 3, 1}},
        {0x91C1, "nwa: compound vowel, initial set 3, vowel set 1", {3, 3, 1, 10, -1, -1}},
        {0x96E1, "dwi: initial set 4", {4, 4, 1, 17, -1, -1}},
        {0x9681, "du: u, initial set 2", {2, 4, 1, 14, -1, -1}},
        {0xC6E2, "kwik: k takes vowel set 2 with a final, wi gives final set 1", {7, 16, 2, 17, 1, 1}},
        {0xC461, "ka: k takes vowel set 0 without a final", {0, 16, 0, 1, -1, -1}},
        {0xD385, "huin: ui with final n, sets 7, 3, 1", {7, 19, 3, 20, 1, 4}},
        {0x889D, "gaeh: ae gives final set 2, final 27", {5, 1, 2, 2, 2, 27}},
        {0x8B65, "geun: eu with a final, sets 6, 2, 3", {6, 1, 2, 19, 3, 4}},
        {0x8BA1, "gi: i, initial set 0", {0, 1, 0, 21, -1, -1}},
        {0x8901, "vowel code 8 is no vowel", {0, 1, -1, -1, -1, -1}},
        {0x8872, "final code 18 is no final", {0, 1, 0, 1, -1, -1}},
        {0xD861, "initial code 22 is no initial", {-1, -1, 0, 1, -1, -1}},
    };
    for (const auto& c : cases) EXPECT_EQ(Read(han.pComposeHan(c.code)), c.parts) << c.syllable;
}

TEST_F(HanTest, ComposedGlyphsGetTheEffects) {
    CVelHan& han = Jamo();
    han.SetEffect(HAN_EFFECT_INVERT);
    const BYTE* g = han.pComposeHan(0x8861);
    // Set 0 is stored as 1 and the jamo is 1, so both bytes invert to 0xFE. The cast is needed
    // because ~1 is the int -2, which would not equal a BYTE.
    EXPECT_EQ(g[0], static_cast<BYTE>(~1));
    EXPECT_EQ(g[1], static_cast<BYTE>(~1));
    // The last row has no ink, so it inverts to all ones.
    EXPECT_EQ(g[31], 0xFF);
}

TEST_F(HanTest, JamoModePrintsTheComposedGlyph) {
    CVelHan& han = Jamo();
    hantest::PixelBuffer buf(32, 16);
    han.SetColor(4);
    Print(han, buf, 0, 0, "\x88\x61");
    // Row 0 holds 0x01 0x01 (initial set 0, jamo 1): columns 7 and 15.
    EXPECT_EQ(buf.at(7, 0), 4);
    EXPECT_EQ(buf.at(15, 0), 4);
    // Two pixels come from each of the two parts; there is no final.
    EXPECT_EQ(buf.Count(4), 4);  // and row 5 the vowel's 0x01 0x01
    EXPECT_EQ(buf.at(7, 5), 4);
}

}  // namespace
