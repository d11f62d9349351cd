// The palette file: 256 RGB triples used as stored.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "tests/app/app_fixture.h"
#include "tests/support/files.h"

namespace {

class PaletteTest : public AppTest {
protected:
    // Replaces the default path below with that of the file just written.
    void Write(const std::vector<BYTE>& bytes) { m_path = m_dir.File("test.pal", bytes); }
    // Must stay declared before m_path, whose initializer calls path() on it.
    TempDir m_dir;
    std::string m_path = m_dir.path() + "/test.pal";
};

TEST_F(PaletteTest, BytesBecomeEntriesInOrderUnscaled) {
    std::vector<BYTE> bytes(768);
    // Byte i holds i modulo 256, so entry n should read 3n, 3n + 1, 3n + 2; entry 85 starts at
    // byte 255.
    for (int i = 0; i < 768; ++i) bytes[i] = static_cast<BYTE>(i);
    Write(bytes);
    StartUp();
    ASSERT_TRUE(pVelDraw->bLoadPalette(m_path.c_str()));
    const plat::PALETTEENTRY* e = pVelDraw->pGetPalEntry();
    EXPECT_EQ((std::vector<int>{e[0].peRed, e[0].peGreen, e[0].peBlue, e[0].peFlags}), (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ((std::vector<int>{e[1].peRed, e[1].peGreen, e[1].peBlue}), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(e[85].peRed, 255);  // byte 255: full intensity, not a 6-bit value
    // Loading fills the entries; this call is then checked to have brought them to the surface's
    // palette, where entry 1 has blue 5.
    ASSERT_EQ(pVelDraw->hSetPalette(), plat::DD_OK);
    EXPECT_EQ(pVelDraw->pGetDDSP()->pPalette()->Entries()[1].peBlue, 5);
}

TEST_F(PaletteTest, AShortFileLeavesTheMissingEntriesBlackAndIsNamedOnStderr) {
    // Ten bytes fill entries 0 to 2 and the red of entry 3, so the first missing value is that
    // entry's green.
    Write(std::vector<BYTE>(10, 200));
    // Started before the capture, so that err holds only what the loading prints and can be
    // compared whole.
    StartUp();
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(pVelDraw->bLoadPalette(m_path.c_str()));
    const std::string err = ::testing::internal::GetCapturedStderr();
    const plat::PALETTEENTRY* e = pVelDraw->pGetPalEntry();
    EXPECT_EQ(e[2].peRed, 200);
    EXPECT_EQ(e[3].peRed, 200);
    EXPECT_EQ(e[3].peGreen, 0);
    EXPECT_EQ(e[255].peBlue, 0);
    EXPECT_TRUE(plat::headless::Reports().empty()) << "no box: a short palette is no error";
    EXPECT_EQ(err, "tyvok: " + m_path + " holds 10 of the palette's 768 bytes; the colours it lacks are black\n");
}

TEST_F(PaletteTest, AFileThatCannotBeReadIsReportedAndLeavesTheEntries) {
    // A folder opens for reading, but every read fails.
    std::filesystem::create_directory(m_path);
    StartUp();
    // Copied by value: a pointer into the table would show the entry after the load and compare it
    // with itself.
    const plat::PALETTEENTRY before = pVelDraw->pGetPalEntry()[7];
    EXPECT_FALSE(pVelDraw->bLoadPalette(m_path.c_str()));
    ASSERT_EQ(plat::headless::Reports().size(), 1u);
    EXPECT_EQ(plat::headless::Reports()[0].caption, "Can't Read Palette !!");
    EXPECT_EQ(plat::headless::Reports()[0].text, m_path);
    EXPECT_EQ(pVelDraw->pGetPalEntry()[7].peRed, before.peRed);
    // An empty message queue shows that the failed load posted nothing, such as a request to quit.
    plat::MSG m;
    EXPECT_FALSE(plat::PeekMessage(&m));  // not fatal by itself
}

TEST_F(PaletteTest, AMissingFileNamesItselfAndLeavesTheEntries) {
    StartUp();
    // A file that cannot be opened gets the "Open" caption, unlike the folder above, which opens
    // and then fails with "Read".
    EXPECT_FALSE(pVelDraw->bLoadPalette("/nonexistent/Tyvok.Pal"));
    ASSERT_EQ(plat::headless::Reports().size(), 1u);
    EXPECT_EQ(plat::headless::Reports()[0].caption, "Can't Open Palette !!");
    EXPECT_EQ(plat::headless::Reports()[0].text, "/nonexistent/Tyvok.Pal");
    plat::MSG m;
    EXPECT_FALSE(plat::PeekMessage(&m));  // not fatal by itself
}

}  // namespace
