// The present's conversion to 32-bit colours: every pixel through the
// palette, rows read by the pitch, and the colour table made again only when
// the palette changed.
#include <gtest/gtest.h>

#include <vector>

#include "platform/common/frame_convert.h"
#include "platform/testing/display_control.h"
#include "platform/testing/headless.h"

using namespace plat;

namespace {

// Checks the conversion of 8-bit frames to 32-bit colours, through FrameConverter, which keeps a
// colour table between calls, and through free row functions that enlarge each index by a whole
// factor. The fixture makes a DirectDraw object, a palette whose channels differ and a small
// patterned frame. That palette is never set on the frame, so Convert yields greys, while palette
// colours are asked of pColours. The row tests need no DirectDraw and bring four colours of their
// own. Several output buffers start with a marker value, so that a write outside the wanted area
// shows.
class FrameConvertTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Configure({});
        control::ResetDisplay();
        ASSERT_EQ(DirectDrawCreate(nullptr, &m_pDD, nullptr), DD_OK);
        PALETTEENTRY entries[256];
        // Red rises, green falls and blue wraps as i * 7 modulo 256, so swapped channels show:
        // entry 200 is (200, 55, 120), since 1400 & 0xFF is 120.
        for (int i = 0; i < 256; ++i)
            entries[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7), 0};
        ASSERT_EQ(m_pDD->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &m_pPalette, nullptr), DD_OK);
        DDSURFACEDESC d{};
        d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        d.dwWidth = kW;
        d.dwHeight = kH;
        d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        ASSERT_EQ(m_pDD->CreateSurface(&d, &m_pFrame, nullptr), DD_OK);
        // The pattern changes along both axes, so a skipped pixel or a wrong row start changes the
        // result. Rows are placed by lPitch, which need not equal kW.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                plat::control::pPixelsForTest(m_pFrame)[y * m_pFrame->lPitch() + x] = static_cast<BYTE>(x * 31 + y * 17);
    }
    // Releases in the reverse order of creation: the surface and the palette go before the
    // DirectDraw object that made them.
    void TearDown() override {
        m_pFrame->Release();
        m_pPalette->Release();
        m_pDD->Release();
    }

    // 37 is no multiple of four, so a conversion working on four pixels at a time has one left
    // over in each row.
    static constexpr int kW = 37;
    static constexpr int kH = 5;
    DirectDraw* m_pDD = nullptr;
    DirectDrawPalette* m_pPalette = nullptr;
    DirectDrawSurface* m_pFrame = nullptr;
};

TEST_F(FrameConvertTest, EveryPixelGoesThroughThePaletteRowByRow) {
    // The frame's own palette is set on a primary only; the table is asked for directly.
    common::FrameConverter converter;
    // The table is read before Convert runs, because the same converter then goes through the grey
    // ramp.
    const std::uint32_t* colours = converter.pColours(m_pPalette);
    EXPECT_EQ(colours[0], 0xFF00FF00u);
    EXPECT_EQ(colours[200], 0xFF000000u | (200u << 16) | (55u << 8) | ((200 * 7) & 0xFF));
    // The output pitch is counted in pixels, not bytes. The three extra words per row keep their
    // marker only if rows are stepped by kPitch and filled by kW.
    constexpr int kPitch = kW + 3;
    std::vector<std::uint32_t> out(kPitch * kH, 0x12345678u);
    converter.Convert(*m_pFrame, kW, kH, out.data(), kPitch);  // no palette on it: the grey ramp
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // The cast repeats the wrap of the stored index: at (10, 0) the sum 310 becomes 54, so
            // the grey is 0xFF363636.
            const std::uint32_t v = static_cast<BYTE>(x * 31 + y * 17);
            ASSERT_EQ(out[y * kPitch + x], 0xFF000000u | v << 16 | v << 8 | v) << x << "," << y;
        }
        for (int x = kW; x < kPitch; ++x) ASSERT_EQ(out[y * kPitch + x], 0x12345678u) << "past the row";
    }
}

TEST_F(FrameConvertTest, ACanvasGetsTheBytesRedGreenBlueAlphaInMemoryOrder) {
    common::FrameConverter converter(common::ColourOrder::kRgbaBytes);
    std::vector<std::uint32_t> out(kW * kH);
    converter.Convert(*m_pFrame, kW, kH, out.data(), kW);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(out.data());
    const BYTE v = static_cast<BYTE>(2 * 31 + 1 * 17);  // pixel (2, 1), grey ramp
    // A byte offset: (37 + 2) * 4 = 156, where the value is 62 + 17 = 79.
    const std::size_t at = (1 * kW + 2) * 4;
    EXPECT_EQ(bytes[at], v);
    EXPECT_EQ(bytes[at + 1], v);
    EXPECT_EQ(bytes[at + 2], v);
    EXPECT_EQ(bytes[at + 3], 0xFF);
    // Grey has equal channels and cannot tell red from blue; entry 200, with 200, 55 and 120,
    // settles the byte order.
    const BYTE* colour = reinterpret_cast<const BYTE*>(&converter.pColours(m_pPalette)[200]);
    EXPECT_EQ(colour[0], 200);
    EXPECT_EQ(colour[1], 55);
    EXPECT_EQ(colour[2], (200 * 7) & 0xFF);
    EXPECT_EQ(colour[3], 0xFF);
}

TEST_F(FrameConvertTest, TheTableIsMadeAgainOnlyWhenThePaletteChanges) {
    common::FrameConverter converter;
    converter.pColours(m_pPalette);
    // The same unchanged palette again: the kept table answers, and the count stays at 1.
    converter.pColours(m_pPalette);
    EXPECT_EQ(converter.iTablesMade(), 1);

    const PALETTEENTRY red{255, 0, 0, 0};
    // The palette object is the same but its contents differ, so comparing pointers alone would
    // leave the old colour at index 9.
    ASSERT_EQ(m_pPalette->SetEntries(9, 1, &red), DD_OK);
    EXPECT_EQ(converter.pColours(m_pPalette)[9], 0xFFFF0000u);
    EXPECT_EQ(converter.iTablesMade(), 2);

    EXPECT_EQ(converter.pColours(nullptr)[9], 0xFF090909u);  // none: grey
    EXPECT_EQ(converter.iTablesMade(), 3);
    // No palette is a state of its own that is remembered too, so asking twice for grey makes one
    // table.
    converter.pColours(nullptr);
    EXPECT_EQ(converter.iTablesMade(), 3);

    // Another palette with the same colours is still another palette.
    DirectDrawPalette* pOther = nullptr;
    // The entries copied here already hold the red at index 9. The last table was the grey one, so
    // this request makes the fourth.
    ASSERT_EQ(m_pDD->CreatePalette(DDPCAPS_8BIT, m_pPalette->Entries(), &pOther, nullptr), DD_OK);
    EXPECT_EQ(converter.pColours(pOther)[9], 0xFFFF0000u);
    EXPECT_EQ(converter.iTablesMade(), 4);
    pOther->Release();
}

TEST_F(FrameConvertTest, AFrameShownBeforeIsConvertedAgainThroughTheTableAsLastMade) {
    // After a reset the picture is made again from the indices, though the
    // palette it was shown with may be gone; before any table, grey.
    common::FrameConverter converter;
    const BYTE indices[3] = {0, 9, 200};
    std::uint32_t out[3] = {};
    // No table has been made yet, and index 9 still comes out as a grey instead of zero.
    converter.ConvertAgain(indices, 3, 3, 1, out, 3);
    EXPECT_EQ(out[1], 0xFF090909u);
    converter.pColours(m_pPalette);
    const PALETTEENTRY red{255, 0, 0, 0};
    ASSERT_EQ(m_pPalette->SetEntries(9, 1, &red), DD_OK);  // changed since: the table stays as it was made
    converter.ConvertAgain(indices, 3, 3, 1, out, 3);
    EXPECT_EQ(out[0], 0xFF00FF00u);
    // Entry 9 as it was when the table was made: red 9, green 255 - 9 = 246, blue 9 * 7 = 63. The
    // red set above would appear only after another pColours call.
    EXPECT_EQ(out[1], 0xFF000000u | (9u << 16) | (246u << 8) | 63u);
}

class ConvertRowScaledTest : public testing::TestWithParam<int> {};

// The buffer is one word longer than the enlarged row, and that word must keep its marker. With f
// = 3, output 7 comes from index 7 / 3 = 2, whose value 2 selects 0xFF000003.
TEST_P(ConvertRowScaledTest, EachColourIsWrittenFactorTimesAndNothingPastTheRow) {
    const int f = GetParam();
    const std::uint32_t colours[4] = {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u};
    const BYTE row[5] = {3, 0, 2, 2, 1};
    std::vector<std::uint32_t> out(static_cast<std::size_t>(5 * f + 1), 0xDEADBEEFu);
    common::ConvertRowScaled(row, 5, colours, f, out.data());
    for (int i = 0; i < 5 * f; ++i) EXPECT_EQ(out[static_cast<std::size_t>(i)], colours[row[i / f]]) << i;
    EXPECT_EQ(out.back(), 0xDEADBEEFu);
}

TEST_P(ConvertRowScaledTest, EachIndexBecomesASquareAndThePitchsRestStaysUntouched) {
    const int f = GetParam();
    const std::uint32_t colours[4] = {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u};
    const BYTE row[7] = {3, 0, 2, 2, 1, 0, 3};  // past a multiple of four: the tail too
    // Three spare words per line and one spare line below the squares catch writes to the right
    // and underneath. With f = 2 that is 17 words by 3 lines, of which 14 by 2 are filled. The
    // function takes its pitch in bytes, hence the times four.
    const std::size_t pitchWords = static_cast<std::size_t>(7 * f + 3);
    std::vector<std::uint32_t> out(pitchWords * static_cast<std::size_t>(f + 1), 0xDEADBEEFu);
    common::ConvertRowSquares(row, 7, colours, f, reinterpret_cast<BYTE*>(out.data()), pitchWords * 4);
    for (std::size_t y = 0; y <= static_cast<std::size_t>(f); ++y)
        for (std::size_t x = 0; x < pitchWords; ++x) {
            const bool bInside = y < static_cast<std::size_t>(f) && x < static_cast<std::size_t>(7 * f);
            EXPECT_EQ(out[y * pitchWords + x], bInside ? colours[row[x / static_cast<std::size_t>(f)]] : 0xDEADBEEFu)
                << x << "," << y;
        }
}

// Comparison goes by runs of sixteen source indices: 0 to 15, 16 to 31 and 32 to 39. One differing
// index has its whole run written again, so index 16 is redrawn because index 20 changed.
TEST_P(ConvertRowScaledTest, OnlyTheRunsThatChangedAreWrittenAgain) {
    const int f = GetParam();
    const std::uint32_t colours[4] = {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u};
    // 40 indices: two whole runs of sixteen and a short one; the second run changes, and the short one.
    std::vector<BYTE> before(40, 1), now(40, 1);
    now[20] = 3;
    now[39] = 2;
    const std::size_t pitchWords = static_cast<std::size_t>(40 * f);
    std::vector<std::uint32_t> out(pitchWords * static_cast<std::size_t>(f), 0xDEADBEEFu);
    common::ConvertRowSquaresChanged(now.data(), before.data(), 40, colours, f, reinterpret_cast<BYTE*>(out.data()),
                                     pitchWords * 4);
    for (std::size_t y = 0; y < static_cast<std::size_t>(f); ++y)
        for (std::size_t x = 0; x < pitchWords; ++x) {
            const std::size_t i = x / static_cast<std::size_t>(f);
            const bool bChangedRun = i >= 16;  // the first run is as before: left alone
            EXPECT_EQ(out[y * pitchWords + x], bChangedRun ? colours[now[i]] : 0xDEADBEEFu) << x << "," << y;
        }
    // Without a row before, all of it.
    common::ConvertRowSquaresChanged(now.data(), nullptr, 40, colours, f, reinterpret_cast<BYTE*>(out.data()),
                                     pitchWords * 4);
    // The first run still held the marker after the call before, so finding colours there proves
    // that a null previous row skips the comparison.
    for (std::size_t x = 0; x < pitchWords; ++x) EXPECT_EQ(out[x], colours[now[x / static_cast<std::size_t>(f)]]);
}

INSTANTIATE_TEST_SUITE_P(Factors, ConvertRowScaledTest, testing::Values(1, 2, 3, 4, 8));

}  // namespace
