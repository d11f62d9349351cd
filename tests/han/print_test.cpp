// Printing in KS mode: glyph choice, cells and advance, the wrap and stop
// rules, clipping at the surface's edges, colour ramps, and the surface calls.
#include <string>

#include "tests/han/han_fixture.h"

namespace {

using hantest::HanTest;
using hantest::PixelBuffer;

TEST_F(HanTest, KSIndexCountsSyllablesInCodeOrder) {
    CVelHan& han = KS();
    const struct {
        BYTE lead, trail;
        WORD index;
    } cases[] = {{0xB0, 0xA1, 0}, {0xB0, 0xA2, 1}, {0xB0, 0xFE, 93}, {0xB1, 0xA1, 94}, {0xC8, 0xFE, 2349}};
    for (const auto& c : cases) EXPECT_EQ(han.wKSIndex(c.lead, c.trail), c.index) << std::hex << int(c.lead);
}

TEST_F(HanTest, FirstAndLastSyllablesDrawTheirOwnGlyphs) {
    CVelHan& han = KS();
    PixelBuffer buf(64, 32);
    han.SetColor(9);
    Print(han, buf, 0, 0, "\xB0\xA1\xC8\xFE");  // 가 and the last syllable, 힝
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(buf.at(x, y), 9) << x << "," << y;
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x)
            ASSERT_EQ(buf.at(x, y), x - 16 == y ? 9 : PixelBuffer::kBackground) << x << "," << y;
    EXPECT_EQ(buf.Count(9), 256 + 16);
}

TEST_F(HanTest, AsciiCellsAreEightWideAndHangulSixteen) {
    CVelHan& han = KS();
    PixelBuffer buf(64, 32);
    han.SetColor(3);
    Print(han, buf, 0, 0, "AB\xB0\xA1" "A");  // A, B, 가, A
    EXPECT_EQ(buf.at(0, 15), 3);               // A: x 0-7, every row
    EXPECT_EQ(buf.at(7, 15), 3);
    EXPECT_EQ(buf.at(8, 0), 3);                // B: top row only
    EXPECT_EQ(buf.at(15, 0), 3);
    EXPECT_EQ(buf.at(8, 1), PixelBuffer::kBackground);
    EXPECT_EQ(buf.at(16, 15), 3);              // 가: x 16-31
    EXPECT_EQ(buf.at(31, 15), 3);
    EXPECT_EQ(buf.at(32, 15), 3);              // A again at 32
    EXPECT_EQ(buf.at(40, 0), PixelBuffer::kBackground);
    EXPECT_EQ(buf.Count(3), 128 + 8 + 256 + 128);
}

TEST_F(HanTest, CodesOutsideTheSyllablesDrawNothingButTakeTheirCell) {
    CVelHan& han = KS();
    // A symbol row, a lead byte past the syllables, a trail byte below 0xA1,
    // and a trail byte past 0xFE, each followed by A.
    for (const char* text : {"\xA1\xA1" "A", "\xC9\xA1" "A", "\xFE\xFE" "A", "\xB0\x41" "A", "\xC8\xFF" "A"}) {
        PixelBuffer buf(64, 16);
        Print(han, buf, 0, 0, text);
        EXPECT_EQ(buf.Count(15), 128) << std::hex << int(static_cast<BYTE>(text[0]));
        EXPECT_EQ(buf.at(16, 0), 15);
        EXPECT_EQ(buf.at(15, 0), PixelBuffer::kBackground);
    }
}

TEST_F(HanTest, LeadByteAtTheEndDrawsNothing) {
    CVelHan& han = KS();
    PixelBuffer buf(64, 16);
    Print(han, buf, 0, 0, "A\xB0");
    EXPECT_EQ(buf.Count(15), 128);
}

TEST_F(HanTest, KSHangulIsDrawnAsStoredWhateverTheEffect) {
    CVelHan& han = KS();
    han.SetEffect(HAN_EFFECT_INVERT);
    PixelBuffer buf(32, 16);
    Print(han, buf, 0, 0, "\xB0\xA2" "B");  // 각 (top row) and B
    EXPECT_EQ(buf.at(0, 0), 15);
    EXPECT_EQ(buf.at(0, 1), PixelBuffer::kBackground);  // Hangul not inverted
    EXPECT_EQ(buf.at(16, 0), PixelBuffer::kBackground); // B is: top row clear, the rest ink
    EXPECT_EQ(buf.at(16, 1), 15);
}

TEST_F(HanTest, WrapsAtTheDisplayWidthBeforeACharacter) {
    CVelHan& han = KS();
    PixelBuffer buf(640, 48);
    Print(han, buf, 632, 0, "AA");
    for (int x = 632; x < 640; ++x) EXPECT_EQ(buf.at(x, 0), 15);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(buf.at(x, 16), 15);  // the second A on the next line
    EXPECT_EQ(buf.Count(15), 256);
    EXPECT_TRUE(buf.bOnlyInside());
}

TEST_F(HanTest, StopsOnceALineStartsAtTheDisplayHeight) {
    CVelHan& han = KS();
    PixelBuffer buf(640, 480);
    Print(han, buf, 0, 480, "A");
    Print(han, buf, 65535, 464, "AA");  // wraps to y 480 at once: nothing
    EXPECT_EQ(buf.Count(15), 0);
    Print(han, buf, 632, 464, "AA");    // the first fits, the second would start at y 480
    EXPECT_EQ(buf.Count(15), 128);
    EXPECT_TRUE(buf.bOnlyInside());
}

TEST_F(HanTest, CellsAreClippedAtTheSurfaceEdges) {
    CVelHan& han = KS();
    {
        PixelBuffer buf(640, 480);
        Print(han, buf, 632, 470, "\xB0\xA1");  // 16 x 16 from (632, 470): 8 x 10 of it inside
        EXPECT_EQ(buf.Count(15), 80);
        EXPECT_TRUE(buf.bOnlyInside());
    }
    {
        // A surface smaller than the display: text runs off its right and bottom.
        PixelBuffer buf(100, 20);
        Print(han, buf, 90, 10, "\xB0\xA1" "AAAA");
        EXPECT_EQ(buf.Count(15), 10 * 10);
        EXPECT_TRUE(buf.bOnlyInside());
    }
}

TEST_F(HanTest, DownRampRunsFromTheColourToFifteenBelow) {
    CVelHan& han = KS();
    struct Case {
        BYTE colour;
        WORD ramp;
        int row;
        BYTE expected;
    } cases[] = {
        {15, HAN_GRADIENT_DOWN, 0, 15}, {15, HAN_GRADIENT_DOWN, 15, 0}, {15, HAN_GRADIENT_DOWN, 7, 8},
        {0, HAN_GRADIENT_DOWN, 1, 255}, {0, HAN_GRADIENT_DOWN, 15, 241}, {250, HAN_GRADIENT_UP, 0, 250},
        {250, HAN_GRADIENT_UP, 5, 255}, {250, HAN_GRADIENT_UP, 6, 0},   {40, 7, 15, 40},
        {40, HAN_GRADIENT_FLAT, 9, 40},
    };
    for (const Case& c : cases) {
        PixelBuffer buf(64, 16);
        han.SetColor(c.colour);
        han.SetGradient(c.ramp, TRUE);
        Print(han, buf, 0, 0, "\xB0\xA1" "A");
        EXPECT_EQ(buf.at(3, c.row), c.expected) << int(c.colour) << " ramp " << c.ramp << " row " << c.row;
        EXPECT_EQ(buf.at(16, c.row), c.expected) << "second glyph starts again";
        EXPECT_EQ(han.byGetColor(), c.colour);
    }
}

TEST_F(HanTest, WithoutTheResetFlagTheRampCarriesOn) {
    CVelHan& han = KS();
    PixelBuffer buf(64, 16);
    han.SetColor(100);
    han.SetGradient(HAN_GRADIENT_DOWN, FALSE);
    Print(han, buf, 0, 0, "AA");
    EXPECT_EQ(buf.at(0, 0), 100);
    EXPECT_EQ(buf.at(0, 15), 85);
    EXPECT_EQ(buf.at(8, 0), 85);  // the second character starts where the first ended
    EXPECT_EQ(buf.at(8, 15), 70);
    EXPECT_EQ(han.byGetColor(), 100);
}

TEST_F(HanTest, ClippedRowsStillStepTheRamp) {
    CVelHan& han = KS();
    PixelBuffer buf(16, 8);
    han.SetColor(15);
    han.SetGradient(HAN_GRADIENT_DOWN, TRUE);
    Print(han, buf, 0, 0, "A");
    EXPECT_EQ(buf.at(0, 7), 8);
    EXPECT_EQ(han.byGetColor(), 15);
}

// ---- through a surface ----

class HanSurfaceTest : public HanTest {
protected:
    void SetUp() override {
        HanTest::SetUp();
        StartDisplay();
    }
    static BYTE Pixel(LPDIRECTDRAWSURFACE p, int x, int y) {
        return p->pPixels()[static_cast<std::size_t>(y) * p->lPitch() + x];
    }
};

TEST_F(HanSurfaceTest, EmptyStringLocksAndUnlocksAndDrawsNothing) {
    CVelHan& han = KS();
    LPDIRECTDRAWSURFACE pBack = pVelDraw->pGetDDSB();
    ASSERT_TRUE(pVelDraw->bFillBack(0));
    han.PutString(pBack, 0, 0, "");
    EXPECT_TRUE(plat::headless::Reports().empty());
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(Pixel(pBack, x, y), 0);
    ASSERT_TRUE(pVelDraw->Lock(pBack));  // left unlocked
    pVelDraw->Unlock(pBack);
}

TEST_F(HanSurfaceTest, PutStringPrintsOnTheSurfaceByItsPitch) {
    CVelHan& han = KS();
    LPDIRECTDRAWSURFACE pSurface = pVelDraw->pCreateOffScreen(40, 20);
    ASSERT_NE(pSurface, nullptr);
    ASSERT_GT(pSurface->lPitch(), 40);
    han.SetColor(77);
    han.PutString(pSurface, 30, 10, "\xB0\xA1");  // clipped to 10 x 10
    int inked = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) inked += Pixel(pSurface, x, y) == 77;
    EXPECT_EQ(inked, 100);
    EXPECT_EQ(Pixel(pSurface, 30, 10), 77);
    EXPECT_EQ(Pixel(pSurface, 39, 19), 77);
    pSurface->Release();
}

TEST_F(HanSurfaceTest, PrintfFormatsAndCutsAt1279Bytes) {
    CVelHan& han = KS();
    LPDIRECTDRAWSURFACE pBack = pVelDraw->pGetDDSB();
    ASSERT_TRUE(pVelDraw->bFillBack(0));
    han.SetColor(5);
    // 1400 A: 80 a line; the 1279th sits at (624, 240), the 1280th would at (632, 240).
    han.Printf(pBack, 0, 0, "%s", std::string(1400, 'A').c_str());
    EXPECT_EQ(Pixel(pBack, 624, 240), 5);
    EXPECT_EQ(Pixel(pBack, 631, 255), 5);
    EXPECT_EQ(Pixel(pBack, 632, 240), 0);
    EXPECT_EQ(Pixel(pBack, 0, 256), 0);

    ASSERT_TRUE(pVelDraw->bFillBack(0));
    han.Printf(pBack, 100, 100, "%c%02d", 'A', 7);  // "A07": only the A has ink in this font
    EXPECT_EQ(Pixel(pBack, 100, 100), 5);
    EXPECT_EQ(Pixel(pBack, 108, 100), 0);
}

}  // namespace
