// Picture (RPC) files: the row codes, finding a picture by the size fields,
// the reports, restoring, and files that end early.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testing/display_control.h"
#include "tests/app/app_fixture.h"
#include "tests/support/files.h"

namespace {

using Bytes = std::vector<BYTE>;

// One record: the size of what follows the size field, width, height, rows.
Bytes Record(WORD w, WORD h, const Bytes& rows) {
    // The size field does not count itself: it covers the four bytes of width and height plus the
    // rows. Four row bytes give a size of 8 in a record of 12 bytes.
    const DWORD size = static_cast<DWORD>(rows.size() + 4);
    // Every field is stored low byte first, so a width of 1000 (0x03E8) becomes E8 03.
    const BYTE head[] = {BYTE(size), BYTE(size >> 8), BYTE(size >> 16), BYTE(size >> 24),
                         BYTE(w),    BYTE(w >> 8),    BYTE(h),          BYTE(h >> 8)};
    // Sized once and filled: GCC 12 at -O3 misreads an insert after the head as out of bounds.
    Bytes r(sizeof head + rows.size());
    std::copy(std::begin(head), std::end(head), r.begin());
    std::copy(rows.begin(), rows.end(), r.begin() + sizeof head);
    return r;
}

// Records follow one another with nothing between or before them, so the only way to a later one
// is through the sizes of those in front.
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Runs each test on an open 640 x 480 display of 8 bits, where one pixel is one byte and decoded
// rows can be compared byte for byte.
class RpcTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        pVelWin = new CVelWin();
        pVelDraw = new CVelDraw(640, 480, 8);
        ASSERT_TRUE(bOpenDisplay());
        // A picture number must be below this count, so 1 admits number 0 alone. Tests that read
        // further pictures raise it before the call.
        byRPCCount = 1;
    }
    // The running number gives each call its own file, so a test can hold several at once. A
    // temporary result may be passed as File(...).c_str(), since it lives until the call it is
    // passed to returns.
    std::string File(const Bytes& bytes) { return m_dir.File("pic" + std::to_string(m_files++) + ".RPC", bytes); }

    // The surface's pixels row by row, stepping by its pitch.
    static Bytes Pixels(LPDIRECTDRAWSURFACE p) {
        Bytes out;
        // Padding between the width and the pitch is left out, so the result has exactly width x
        // height bytes whatever pitch the surface was given.
        for (DWORD y = 0; y < p->dwHeight(); ++y)
            for (DWORD x = 0; x < p->dwWidth(); ++x) out.push_back(p->pPixels()[y * p->lPitch() + x]);
        return out;
    }

    static void Fill(LPDIRECTDRAWSURFACE p, BYTE colour) {
        plat::DDBLTFX fx{sizeof(plat::DDBLTFX), colour};
        ASSERT_EQ(p->Blt(nullptr, nullptr, nullptr, plat::DDBLT_COLORFILL | plat::DDBLT_WAIT, &fx), plat::DD_OK);
    }

    // Expects exactly one report since the list was last cleared, so a test that provokes several
    // must clear the list before each. The size check returns early to keep the [0] below it from
    // reading an empty list.
    static void ExpectReport(const std::string& text, const std::string& caption) {
        ASSERT_EQ(plat::headless::Reports().size(), 1u);
        EXPECT_EQ(plat::headless::Reports()[0].text, text);
        EXPECT_EQ(plat::headless::Reports()[0].caption, caption);
        EXPECT_TRUE(DrainMessages()) << "a fatal report asks to quit";
    }

    TempDir m_dir;
    int m_files = 0;
};

// A byte of 0xC0 or more is a run: its low six bits are the length and the next byte is the value.
// A smaller byte is one pixel. So C3 05 07 gives 5 5 5 7, and FF gives the longest run, 63. A run
// ends with its row: with width 3, C5 09 stores three nines, drops two, and the next code starts
// row 1.
TEST_F(RpcTest, RowCodesDecodeToPixels) {
    const struct {
        const char* what;
        WORD w, h;
        Bytes rows;
        Bytes pixels;
    } cases[] = {
        {"a run then a pixel", 4, 1, {0xC3, 0x05, 0x07}, {5, 5, 5, 7}},
        {"a zero run gives nothing", 3, 1, {0xC0, 0x09, 0x01, 0xC0, 0xFF, 0x02, 0x03}, {1, 2, 3}},
        {"values 0xC0 and up come as runs", 3, 1, {0xC1, 0xC5, 0xC2, 0xFF}, {0xC5, 0xFF, 0xFF}},
        {"single bytes up to 0xBF", 3, 1, {0x00, 0x7F, 0xBF}, {0x00, 0x7F, 0xBF}},
        {"the longest run", 63, 1, {0xFF, 0x2A}, Bytes(63, 0x2A)},
        {"a run longer than the row ends it", 3, 2, {0xC5, 0x09, 0x01, 0x02, 0x03}, {9, 9, 9, 1, 2, 3}},
        {"rows start afresh", 2, 3, {0xC2, 0x01, 0x02, 0x03, 0xC1, 0xD0, 0x04}, {1, 1, 2, 3, 0xD0, 4}},
    };
    for (const auto& c : cases) {
        LPDIRECTDRAWSURFACE p = pVelDraw->pLoadRPC(File(Record(c.w, c.h, c.rows)).c_str(), 0);
        ASSERT_NE(p, nullptr) << c.what;
        EXPECT_EQ(p->dwWidth(), c.w);
        EXPECT_EQ(p->dwHeight(), c.h);
        // With padding behind each row, a decoder that wrote the rows back to back would fail the
        // cases with more than one row.
        EXPECT_GT(p->lPitch(), static_cast<LONG>(c.w));
        EXPECT_FALSE(p->bHasColorKey());
        EXPECT_EQ(Pixels(p), c.pixels) << c.what;
        p->Release();
    }
    EXPECT_TRUE(plat::headless::Reports().empty());
}

TEST_F(RpcTest, LaterPicturesAreFoundBySkippingBySize) {
    // Picture 0's header claims 1000 x 1000 and its rows are nonsense: only
    // its size field may be used to step over it.
    const Bytes first = Record(1000, 1000, {0xC5, 0xC0, 0x01, 0x02});
    const Bytes second = Record(2, 2, {0x0A, 0x0B, 0xC2, 0x0C});
    const Bytes third = Record(1, 1, {0x2F});
    // Picture 0 has size 8 and fills 12 bytes with its size field, and so does picture 1. The
    // skips must therefore land on bytes 12 and 24.
    const std::string file = File(Join({first, second, third}));
    byRPCCount = 3;
    LPDIRECTDRAWSURFACE p1 = pVelDraw->pLoadRPC(file.c_str(), 1);
    LPDIRECTDRAWSURFACE p2 = pVelDraw->pLoadRPC(file.c_str(), 2);
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(Pixels(p1), (Bytes{0x0A, 0x0B, 0x0C, 0x0C}));
    EXPECT_EQ(Pixels(p2), (Bytes{0x2F}));
    EXPECT_TRUE(plat::headless::Reports().empty());
    p1->Release();
    p2->Release();
}

TEST_F(RpcTest, APictureNumberNotBelowTheCountIsRefused) {
    // The file does hold a second picture, so the refusal can only come from the count, not from a
    // failed read.
    const std::string file = File(Join({Record(1, 1, {1}), Record(1, 1, {2})}));
    byRPCCount = 1;
    EXPECT_EQ(pVelDraw->pLoadRPC(file.c_str(), 1), nullptr);
    ExpectReport("Invalid RPC Number !!", "Error !! - Galvane");
}

TEST_F(RpcTest, AMissingFileIsReportedByName) {
    const std::string file = m_dir.path() + "/TYVOK9.RPC";
    EXPECT_EQ(pVelDraw->pLoadRPC(file.c_str(), 0), nullptr);
    ExpectReport(file, "File Open Error !!");
}

TEST_F(RpcTest, RestoreAfterALossGivesTheLoadedPictureAgain) {
    const std::string file =
        File(Record(5, 3, {0x01, 0xC4, 0xE0, 0xC5, 0x11, 0x07, 0xC2, 0x33, 0xC2, 0xFE}));
    LPDIRECTDRAWSURFACE p = pVelDraw->pLoadRPC(file.c_str(), 0);
    ASSERT_NE(p, nullptr);
    const Bytes loaded = Pixels(p);
    // Checked against written-out values first, so that the comparison after the restore cannot
    // pass on two equally wrong decodings. Row 0 is 01 and C4 E0, row 1 is C5 11, and row 2 is 07,
    // C2 33 and C2 FE.
    EXPECT_EQ(loaded, (Bytes{1, 0xE0, 0xE0, 0xE0, 0xE0, 0x11, 0x11, 0x11, 0x11, 0x11, 7, 0x33, 0x33, 0xFE, 0xFE}));
    plat::MarkAllSurfacesLost();
    // Restore() only makes the surface usable again. Its pixels have to be decoded from the file
    // afterwards, in this order.
    ASSERT_EQ(p->Restore(), plat::DD_OK);
    pVelDraw->RestoreRPC(p, file.c_str(), 0);
    EXPECT_EQ(Pixels(p), loaded);
    EXPECT_TRUE(plat::headless::Reports().empty());
    p->Release();
}

TEST_F(RpcTest, RestoreIntoALargerSurfaceWritesOnlyThePicture) {
    LPDIRECTDRAWSURFACE p = pVelDraw->pCreateOffScreen(3, 2);
    ASSERT_NE(p, nullptr);
    Fill(p, 50);
    pVelDraw->RestoreRPC(p, File(Record(2, 1, {0x01, 0x02})).c_str(), 0);
    EXPECT_EQ(Pixels(p), (Bytes{1, 2, 50, 50, 50, 50}));
    p->Release();
}

TEST_F(RpcTest, RunsStopAtTheEndOfTheRow) {
    // The row padding past the width and the rows below stay untouched.
    LPDIRECTDRAWSURFACE p = pVelDraw->pCreateOffScreen(3, 2);
    ASSERT_NE(p, nullptr);
    const std::size_t bytes = static_cast<std::size_t>(p->lPitch()) * 2;
    // Writes the raw memory over the full pitch, so the padding holds a known value too and a run
    // that spills into it shows up.
    std::fill(plat::control::pPixelsForTest(p), plat::control::pPixelsForTest(p) + bytes, BYTE{0x77});
    pVelDraw->RestoreRPC(p, File(Record(3, 2, {0xC5, 0x09, 0x01, 0xFF, 0x02})).c_str(), 0);
    for (std::size_t i = 0; i < bytes; ++i) {
        const std::size_t x = i % static_cast<std::size_t>(p->lPitch());
        // Row 0 is a run of five nines cut to three. Row 1 is a single 1, then a run of 63 twos
        // cut to the two columns left.
        const BYTE want = x >= 3 ? 0x77 : i < 3 ? 9 : x == 0 ? 1 : 2;
        EXPECT_EQ(p->pPixels()[i], want) << "byte " << i;
    }
    p->Release();
}

TEST_F(RpcTest, RestoreIntoASmallerSurfaceIsRefused) {
    LPDIRECTDRAWSURFACE p = pVelDraw->pCreateOffScreen(4, 4);
    ASSERT_NE(p, nullptr);
    Fill(p, 50);
    // Each file is too large in one direction only, by one column or one row, so both limits are
    // tested separately. Nothing may be drawn, not even the part that would fit.
    const std::string wide = File(Record(5, 1, {0xC5, 0x01}));
    const std::string tall = File(Record(4, 5, {0xC4, 0x01, 0xC4, 0x01, 0xC4, 0x01, 0xC4, 0x01, 0xC4, 0x01}));
    for (const std::string& file : {wide, tall}) {
        plat::headless::Reports().clear();
        pVelDraw->RestoreRPC(p, file.c_str(), 0);
        ExpectReport(file, "RPC Size Error !!");
        EXPECT_EQ(Pixels(p), Bytes(16, 50));
    }
    ASSERT_TRUE(pVelDraw->Lock(p));  // not left locked
    pVelDraw->Unlock(p);
    p->Release();
}

TEST_F(RpcTest, AFileEndingEarlyStopsTheDecodingThere) {
    LPDIRECTDRAWSURFACE p = pVelDraw->pCreateOffScreen(3, 2);
    ASSERT_NE(p, nullptr);
    const struct {
        const char* what;
        Bytes rows;
        Bytes pixels;
    } cases[] = {
        {"after a pixel", {0x01, 0x02}, {1, 2, 50, 50, 50, 50}},
        {"after a run code, before its value", {0x01, 0x02, 0x03, 0xC3}, {1, 2, 3, 50, 50, 50}},
        {"no rows at all", {}, Bytes(6, 50)},
    };
    for (const auto& c : cases) {
        // The surface is shared by all cases, so it is refilled to make every pixel the decoder
        // did not reach read 50. A run code without its value writes nothing.
        Fill(p, 50);
        pVelDraw->RestoreRPC(p, File(Record(3, 2, c.rows)).c_str(), 0);
        EXPECT_EQ(Pixels(p), c.pixels) << c.what;
    }
    // Loading is as tolerant as restoring: the surface is still returned, with row 0 decoded and
    // no report. Only the last pixel of the run is checked.
    LPDIRECTDRAWSURFACE q = pVelDraw->pLoadRPC(File(Record(3, 2, {0xC3, 0x08})).c_str(), 0);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(Pixels(q)[2], 8);
    EXPECT_TRUE(plat::headless::Reports().empty());
    q->Release();
    p->Release();
}

TEST_F(RpcTest, AFileEndingInsideTheHeaderIsReported) {
    const Bytes whole = Record(3, 2, {0xC3, 0x08});
    // The header is 8 bytes: size in 0 to 3, width in 4 and 5, height in 6 and 7. The cuts leave
    // nothing, part of the size, no height, and half a height. Unlike missing rows, a cut here
    // yields no picture.
    for (std::size_t keep : {0u, 3u, 6u, 7u}) {
        plat::headless::Reports().clear();
        const std::string file = File(Bytes(whole.begin(), whole.begin() + static_cast<long>(keep)));
        EXPECT_EQ(pVelDraw->pLoadRPC(file.c_str(), 0), nullptr) << keep;
        ExpectReport(file, "File Read Error !!");
    }
    // Skipping past the end to a second picture that is not there.
    plat::headless::Reports().clear();
    // Lets number 1 pass the count check, so the failure has to come from the file. The record is
    // 10 bytes long, and the skip ends exactly there with no header left to read.
    byRPCCount = 2;
    const std::string one = File(whole);
    EXPECT_EQ(pVelDraw->pLoadRPC(one.c_str(), 1), nullptr);
    ExpectReport(one, "File Read Error !!");
}

}  // namespace
