// Font files: the reports of a missing file and a bad kind, and a short file.
#include "tests/han/han_fixture.h"

namespace {

using hantest::HanTest;

TEST_F(HanTest, MissingFontsAreReported) {
    WindowHolder();
    CVelHan han(Path("none.fnt").c_str(), Path("eng.fnt").c_str(), TRUE);
    ASSERT_EQ(plat::headless::Reports().size(), 1u);
    EXPECT_EQ(plat::headless::Reports()[0].text,
              "File Open Error !!\n: void CVelHan::LoadFont(char *han_font, char cKind)");
    EXPECT_EQ(plat::headless::Reports()[0].caption, "Error !! - Galvane");
    EXPECT_TRUE(DrainMessages());  // the quit request

    // Printing with the missing font draws blank cells, no worse.
    hantest::PixelBuffer buf(32, 16);
    Print(han, buf, 0, 0, "\xB0\xA1" "A");
    EXPECT_EQ(buf.Count(15), 128);
}

TEST_F(HanTest, AnUnknownKindIsReported) {
    WindowHolder();
    CVelHan& han = KS();
    han.LoadFont(Path("eng.fnt").c_str(), 3);
    ASSERT_EQ(plat::headless::Reports().size(), 1u);
    EXPECT_EQ(plat::headless::Reports()[0].text, "Invalid Parameter !!");
    EXPECT_EQ(plat::headless::Reports()[0].caption, "Error !! - Galvane");
}

TEST_F(HanTest, AKSFontCannotOverrunAJamoBuffer) {
    WindowHolder();
    CVelHan& han = Jamo();
    han.LoadFont(Path("ks.fnt").c_str(), 1);  // 75200 bytes offered to an 11520-byte buffer
    EXPECT_TRUE(plat::headless::Reports().empty());
    // Only the first 11520 bytes went in: the initial ㄱ of set 0 sits where
    // the KS font has its glyph 1, the top row alone.
    const BYTE* g = han.pComposeHan(0x8841);  // ㄱ with fill vowel and fill final
    for (int i = 0; i < 32; ++i) EXPECT_EQ(g[i], i < 2 ? 0xFF : 0) << i;
}

TEST_F(HanTest, AShortFontLeavesTheRestBlankAndIsNamedOnStderr) {
    std::vector<BYTE> eng = hantest::EngFont();
    eng.resize('B' * 16);  // ends before B
    WriteFile("short.fnt", eng);
    WindowHolder();
    ::testing::internal::CaptureStderr();
    CVelHan han(Path("ks.fnt").c_str(), Path("short.fnt").c_str(), TRUE);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(plat::headless::Reports().empty());
    EXPECT_EQ(err, "tyvok: " + Path("short.fnt") + " holds 1056 of the font's 4096 bytes; the glyphs it lacks are blank\n");
    hantest::PixelBuffer buf(16, 16);
    Print(han, buf, 0, 0, "AB");
    EXPECT_EQ(buf.Count(15), 128);  // A as stored, B blank
}

TEST_F(HanTest, AFontThatCannotBeReadIsBlank) {
    // A folder opens for reading, but every read fails.
    std::filesystem::create_directory(Path("folder.fnt"));
    WindowHolder();
    ::testing::internal::CaptureStderr();
    CVelHan han(Path("folder.fnt").c_str(), Path("eng.fnt").c_str(), TRUE);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(plat::headless::Reports().empty());
    EXPECT_NE(err.find("folder.fnt holds 0 of the font's 75200 bytes"), std::string::npos) << err;
    hantest::PixelBuffer buf(16, 16);
    Print(han, buf, 0, 0, "\xB0\xA1");
    EXPECT_EQ(buf.Count(15), 0);
}

}  // namespace
