// The twelve glyph effects, one bit at a time on known glyphs, their order,
// and the glyph's own bytes as the only ones they touch.
#include <array>
#include <cstring>
#include <map>

#include "han/glyph_effect.h"
#include "tests/han/han_fixture.h"

namespace {

using hantest::HanTest;
using Eng = std::array<BYTE, 16>;
using Han = std::array<BYTE, 32>;

// A glyph from the rows that differ from a fill byte.
Eng EngRows(BYTE fill, std::map<int, BYTE> rows) {
    Eng g;
    g.fill(fill);
    for (auto [k, b] : rows) g[k] = b;
    return g;
}
// Even rows are 0xAA and odd ones 0x55 from row `from` down; rows above it stay blank. Listed rows
// replace the pattern, they are not mixed with it.
Eng EngChecker(int from, std::map<int, BYTE> rows) {
    Eng g{};
    for (int k = from; k < 16; ++k) g[k] = (k & 1) ? 0x55 : 0xAA;
    for (auto [k, b] : rows) g[k] = b;
    return g;
}
Han HanRows(BYTE left, BYTE right, std::map<int, std::array<BYTE, 2>> rows) {
    Han g;
    for (int k = 0; k < 16; ++k) {
        g[2 * k] = left;
        g[2 * k + 1] = right;
    }
    for (auto [k, b] : rows) {
        g[2 * k] = b[0];
        g[2 * k + 1] = b[1];
    }
    return g;
}
Han HanChecker(int from, std::map<int, std::array<BYTE, 2>> rows) {
    Han g{};
    for (int k = from; k < 16; ++k) g[2 * k] = g[2 * k + 1] = (k & 1) ? 0x55 : 0xAA;
    for (auto [k, b] : rows) {
        g[2 * k] = b[0];
        g[2 * k + 1] = b[1];
    }
    return g;
}

Eng EngOf(const BYTE* p) {
    Eng g;
    std::memcpy(g.data(), p, g.size());
    return g;
}

// English 'E' of the fixture: 0x18 in rows 3 and 4.
TEST_F(HanTest, EachEffectOnAnEnglishGlyph) {
    CVelHan& han = KS();
    const std::map<int, BYTE> dot = {{3, 0x18}, {4, 0x18}};
    // With the dot's 0x18 in rows 3 and 4, shade ORs the pattern in (0x55 | 0x18 = 0x5D), halftone
    // ANDs it (0x18 & 0x55 = 0x10), and bold ORs a copy shifted right (0x18 | 0x0C = 0x1C).
    // Outline keeps the spread ink without the glyph's own: 0x3C becomes 0x24. Shadow takes ink
    // from the left and from above, again without the glyph's own.
    const struct {
        WORD effect;
        Eng expected;
    } cases[] = {
        {0, EngRows(0, dot)},
        {HAN_EFFECT_INVERT, EngRows(0xFF, {{3, 0xE7}, {4, 0xE7}})},
        {HAN_EFFECT_INVERT_LOW, EngRows(0, {{3, 0x18}, {4, 0x18}, {8, 0xFF}, {9, 0xFF}, {10, 0xFF}, {11, 0xFF},
                                            {12, 0xFF}, {13, 0xFF}, {14, 0xFF}, {15, 0xFF}})},
        {HAN_EFFECT_SHADE, EngChecker(0, {{3, 0x5D}, {4, 0xBA}})},
        {HAN_EFFECT_SHADE_LOW, EngChecker(8, dot)},
        {HAN_EFFECT_OUTLINE, EngRows(0, {{2, 0x18}, {3, 0x24}, {4, 0x24}, {5, 0x18}})},
        {HAN_EFFECT_SHADOW, EngRows(0, {{3, 0x04}, {4, 0x04}, {5, 0x18}})},
        {HAN_EFFECT_BOLD, EngRows(0, {{3, 0x1C}, {4, 0x1C}})},
        {HAN_EFFECT_UNDERLINE, EngRows(0, {{3, 0x18}, {4, 0x18}, {15, 0xFF}})},
        {HAN_EFFECT_HALFTONE, EngRows(0, {{3, 0x10}, {4, 0x08}})},
        {HAN_EFFECT_FRAME, EngRows(0, dot)},
        {HAN_EFFECT_ROUND_FRAME, EngRows(0, dot)},
        {HAN_EFFECT_BUTTON, EngRows(0, dot)},
        // Order: invert before halftone, outline before shadow (on the outline).
        {HAN_EFFECT_INVERT | HAN_EFFECT_HALFTONE, EngChecker(0, {{3, 0x45}, {4, 0xA2}})},
        {HAN_EFFECT_OUTLINE | HAN_EFFECT_SHADOW, EngRows(0, {{2, 0x04}, {3, 0x1A}, {4, 0x12}, {5, 0x24}, {6, 0x18}})},
    };
    // The order shows in the combined cases: inverting first gives 0xE7 & 0x55 = 0x45 in row 3,
    // whereas halftone first would give ~0x10 = 0xEF.
    for (const auto& c : cases) {
        // The same letter is looked up for each case, so a lookup that changed the font's own
        // bytes would spoil the cases after it.
        han.SetEffect(c.effect);
        EXPECT_EQ(EngOf(han.pGetEng('E')), c.expected) << "effect 0x" << std::hex << c.effect;
    }
}

// A Hangul glyph with ink in columns 7 and 8 of rows 3 and 4, either side of
// the byte boundary, shows that shifts stay within their byte.
TEST_F(HanTest, EachEffectOnAHangulGlyph) {
    const std::map<int, std::array<BYTE, 2>> dot = {{3, {0x01, 0x80}}, {4, {0x01, 0x80}}};
    // The first and last rows are the edge, rows 3 and 4 hold the dot and the rest the inside. For
    // both frames a dot row is 0x01 | 0x80 = 0x81 on the left and 0x80 | 0x01 = 0x81 on the right.
    // The button is filled instead, so its dot is cut out: 0xFE and 0x7F. Round corners clear the
    // outermost pixel, hence edges of 0x7F and 0xFE.
    auto framed = [](BYTE edgeLeft, BYTE edgeRight, std::array<BYTE, 2> inside, std::array<BYTE, 2> dotRow) {
        Han g = HanRows(inside[0], inside[1], {{3, dotRow}, {4, dotRow}});
        g[0] = g[30] = edgeLeft;
        g[1] = g[31] = edgeRight;
        return g;
    };
    const struct {
        WORD effect;
        Han expected;
    } cases[] = {
        {HAN_EFFECT_INVERT, HanRows(0xFF, 0xFF, {{3, {0xFE, 0x7F}}, {4, {0xFE, 0x7F}}})},
        {HAN_EFFECT_INVERT_LOW, [&] {
             Han g = HanRows(0, 0, dot);
             // Bytes 16 to 31 are rows 8 to 15, the lower half.
             for (int i = 16; i < 32; ++i) g[i] = 0xFF;
             return g;
         }()},
        {HAN_EFFECT_SHADE, HanChecker(0, {{3, {0x55, 0xD5}}, {4, {0xAB, 0xAA}}})},
        {HAN_EFFECT_SHADE_LOW, HanChecker(8, dot)},
        {HAN_EFFECT_OUTLINE, HanRows(0, 0, {{2, {0x01, 0x80}}, {3, {0x02, 0x40}}, {4, {0x02, 0x40}}, {5, {0x01, 0x80}}})},
        {HAN_EFFECT_SHADOW, HanRows(0, 0, {{3, {0x00, 0x40}}, {4, {0x00, 0x40}}, {5, {0x01, 0x80}}})},
        {HAN_EFFECT_BOLD, HanRows(0, 0, {{3, {0x01, 0xC0}}, {4, {0x01, 0xC0}}})},
        {HAN_EFFECT_UNDERLINE, HanRows(0, 0, {{3, {0x01, 0x80}}, {4, {0x01, 0x80}}, {15, {0xFF, 0xFF}}})},
        {HAN_EFFECT_HALFTONE, HanRows(0, 0, {{3, {0x01, 0x00}}, {4, {0x00, 0x80}}})},
        {HAN_EFFECT_FRAME, framed(0xFF, 0xFF, {0x80, 0x01}, {0x81, 0x81})},
        {HAN_EFFECT_ROUND_FRAME, framed(0x7F, 0xFE, {0x80, 0x01}, {0x81, 0x81})},
        {HAN_EFFECT_BUTTON, framed(0x7F, 0xFE, {0xFF, 0xFF}, {0xFE, 0x7F})},
    };
    for (const auto& c : cases) {
        // ApplyGlyphEffects works in place, so each case needs a fresh glyph.
        Han g = HanRows(0, 0, dot);
        ApplyGlyphEffects(g.data(), 32, c.effect);
        EXPECT_EQ(g, c.expected) << "effect 0x" << std::hex << c.effect;
    }
}

// The outline's row ranges end short of the bottom: ink near the last rows
// spreads up but not down, and English row 13 is never cleared.
TEST_F(HanTest, OutlineRangesAtTheBottomRows) {
    Han han = HanRows(0, 0, {{14, {0x01, 0x80}}});
    ApplyGlyphEffects(han.data(), 32, HAN_EFFECT_OUTLINE);
    // Row 13 gets the ink from below and row 14 becomes its outline, but row 15 stays blank.
    EXPECT_EQ(han, HanRows(0, 0, {{13, {0x01, 0x80}}, {14, {0x02, 0x40}}}));
    Eng eng = EngRows(0, {{13, 0x18}});
    ApplyGlyphEffects(eng.data(), 16, HAN_EFFECT_OUTLINE);
    // Row 13 is widened to 0x3C; were its own ink cleared, it would be 0x24.
    EXPECT_EQ(eng, EngRows(0, {{12, 0x18}, {13, 0x3C}}));
}

TEST_F(HanTest, EnglishLookupLeavesOutTheFrameBits) {
    CVelHan& han = KS();
    // 0x0FFF sets all twelve effects and 0x01FF leaves out the top three; equal glyphs mean the
    // lookup ignores those.
    han.SetEffect(0x0FFF);
    Eng all = EngOf(han.pGetEng('E'));
    han.SetEffect(0x01FF);
    EXPECT_EQ(all, EngOf(han.pGetEng('E')));
}

TEST_F(HanTest, EffectsNeverWriteOutsideTheGlyph) {
    constexpr BYTE kGuard = 0x5A;
    for (int bytes : {16, 32}) {
        for (int effect = 0; effect < 0x1000; ++effect) {
            // Both fills have ink at the left and right edges and in the first and last rows,
            // where a shift or a spread would run out of the glyph.
            for (BYTE fill : {BYTE{0xFF}, BYTE{0x81}}) {
                std::array<BYTE, 96> area;
                // The glyph sits at byte 32 with guard bytes on both sides: 32 before it, and 48
                // or 32 after it.
                area.fill(kGuard);
                std::memset(area.data() + 32, fill, static_cast<std::size_t>(bytes));
                ApplyGlyphEffects(area.data() + 32, bytes, static_cast<WORD>(effect));
                for (int i = 0; i < 32; ++i) ASSERT_EQ(area[i], kGuard) << bytes << " 0x" << std::hex << effect;
                for (int i = 32 + bytes; i < 96; ++i) ASSERT_EQ(area[i], kGuard) << bytes << " 0x" << std::hex << effect;
            }
        }
    }
}

}  // namespace
