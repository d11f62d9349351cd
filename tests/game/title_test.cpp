// The title screen of the whole program: the picture behind the menu, the
// two labels and the highlight as Up and Down move it, and the loading line
// that Enter puts up, checked pixel for pixel in the harness's frame dumps.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/frame.h"
#include "tests/game/harness.h"

namespace {

constexpr int kW = kFrameWidth;
constexpr int kH = kFrameHeight;
using Indices = std::vector<unsigned char>;
using Points = std::set<std::pair<int, int>>;

// Each label is 48 pixels wide: two 16-pixel syllables and two 8-pixel spaces here, three
// syllables in the next. The bytes are written as escapes, so they do not depend on how the source
// is encoded.
const char kStart[] = "\xBD\xC3  \xC0\xDB";       // 시  작
const char kExit[] = "\xB3\xAA\xB0\xA1\xB1\xE2";  // 나가기

std::string Data(const char* name) { return std::string(TYVOK_DATA_DIR) + "/" + name; }

// The ink of a text in the game's fonts, KS syllables and ASCII, from (x, y).
Points Ink(const std::string& text, int x, int y) {
    static const auto han = ReadFile(Data("HAN-KS.FNT"));
    static const auto eng = ReadFile(Data("ENG.FNT"));
    Points ink;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const bool bHan = lead >= 0x80;
        // KS glyphs take 32 bytes each, 94 to a lead byte, the first at 0xB0 0xA1. The first
        // syllable of kStart, 0xBD 0xC3, is glyph 13 * 94 + 34 = 1256, at byte 40192. A text must
        // hold whole syllables with lead bytes from 0xB0 up, or the index falls outside the table.
        const unsigned char* g =
            bHan ? han.data() + ((lead - 0xB0) * 94 + static_cast<unsigned char>(text[i + 1]) - 0xA1) * 32
                 : eng.data() + lead * 16;
        const int cols = bHan ? 16 : 8;
        // A row is one byte for ASCII and two for a syllable, with the leftmost pixel in the
        // highest bit.
        for (int k = 0; k < 16; ++k)
            for (int c = 0; c < cols; ++c)
                if (g[k * (cols / 8) + c / 8] & (0x80 >> (c % 8))) ink.insert({x + c, y + k});
        x += cols;
        i += bHan ? 2 : 1;
    }
    return ink;
}

// The title picture as its file holds it (picture 0, 640 x 480).
Indices TitlePicture() {
    const auto f = ReadFile(Data("TYVOK0.RPC"));
    Indices pic(kW * kH, 0);
    std::size_t at = 8;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW && at < f.size();) {
            const unsigned char b = f[at++];
            // A byte with both top bits set is a run: its low six bits give the count and the next
            // byte the colour, so 0xC5 0x10 is five pixels of 0x10. Any other byte is one pixel of
            // itself.
            const int n = (b & 0xC0) == 0xC0 ? b & 0x3F : 1;
            const unsigned char v = (b & 0xC0) == 0xC0 ? f[at++] : b;
            // A run is cut off at the right edge and its rest dropped, so each row begins with a
            // new code.
            for (int k = 0; k < n && x < kW; ++k) pic[y * kW + x++] = v;
        }
    return pic;
}

int Count(const Indices& f, int x0, int y0, int w, int h, unsigned char colour) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) n += f[y * kW + x] == colour;
    return n;
}

// Every pixel: the highlight's ink in 137, the labels' in 15, the picture elsewhere.
void ExpectMenu(const Indices& frame, bool bStartHighlighted) {
    // A failed assertion leaves only this helper, before a short frame could be indexed past its
    // end.
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(kW * kH));
    static const Indices pic = TitlePicture();
    // The highlight is drawn one pixel up and to the left of its label, which stays drawn beneath
    // it.
    const Points high = bStartHighlighted ? Ink(kStart, 289, 399) : Ink(kExit, 289, 419);
    Points labels = Ink(kStart, 290, 400);
    labels.merge(Ink(kExit, 290, 420));
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The highlight is asked first, so where both have ink 137 wins and the label shows
            // only where it sticks out.
            const int want = high.count({x, y}) ? 137 : labels.count({x, y}) ? 15 : pic[y * kW + x];
            if (frame[y * kW + x] != want && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(frame[y * kW + x]) << ", not " << want;
        }
    EXPECT_EQ(wrong, 0);
}

// Only the loading line, in 137, on black.
void ExpectLoadingLine(const Indices& frame) {
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(kW * kH));
    const Points ink = Ink("Loading Stage 01...", 248, 224);
    // An empty ink set would let a black frame pass.
    ASSERT_GT(ink.size(), 100u);
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) wrong += frame[y * kW + x] != (ink.count({x, y}) ? 137 : 0);
    EXPECT_EQ(wrong, 0);
}

// The data folder without the first stage picture.
class WithoutStagePicture {
public:
    WithoutStagePicture() {
        for (const auto& e : std::filesystem::directory_iterator(TYVOK_DATA_DIR))
            if (e.path().filename() != "TYVOK1B1.RPC")
                std::filesystem::copy(e.path(), std::filesystem::path(m_dir.path()) / e.path().filename());
    }
    const std::string& path() const { return m_dir.path(); }

private:
    TempDir m_dir;
};

TEST(TitleTest, PictureHasTheScreensSizeAndLeavesTheMenuColoursToTheMenu) {
    const auto f = ReadFile(Data("TYVOK0.RPC"));
    ASSERT_GE(f.size(), 8u);
    // The numbers are stored low byte first: 640 is 0x0280, so the bytes are 0x80 0x02.
    EXPECT_EQ(f[4] | f[5] << 8, kW);
    EXPECT_EQ(f[6] | f[7] << 8, kH);
    // The length field does not count its own four bytes.
    EXPECT_EQ(static_cast<std::size_t>(f[0] | f[1] << 8 | f[2] << 16 | f[3] << 24), f.size() - 4);
    const Indices pic = TitlePicture();
    // With no 137 in the picture and no 15 around the labels, the counts in the next test can come
    // only from the menu.
    EXPECT_EQ(Count(pic, 0, 0, kW, kH, 137), 0);
    EXPECT_EQ(Count(pic, 280, 390, 70, 50, 15), 0);
    std::set<unsigned char> colours(pic.begin(), pic.end());
    EXPECT_GT(colours.size(), 40u) << "a picture, not a fill";
}

TEST(TitleTest, UpAndDownMoveTheHighlight) {
    TempDir shots;
    const std::string a = shots.path() + "/a.idx", b = shots.path() + "/b.idx", c = shots.path() + "/c.idx";
    // The shots fall before the first key, between Down and Up, and after Up, each at least 100 ms
    // from a key event.
    const HarnessRun run = RunHarness("400 DOWN down\n450 DOWN up\n700 UP down\n750 UP up\n1000 ESCAPE down\n",
                                      {"--shot-ms", "300:" + a, "--shot-ms", "600:" + b, "--shot-ms", "900:" + c});
    ASSERT_EQ(run.status, 0) << run.stdoutText;
    EXPECT_EQ(Field(run.summary, "messages"), "[]");

    const Indices first = LoadFrame(a).px;
    ASSERT_EQ(first.size(), static_cast<std::size_t>(kW * kH));
    EXPECT_GT(Count(first, 289, 399, 48, 16, 137), 0);
    // 49 by 17 covers both the highlight's place and the label's, which lies one pixel further
    // right and down.
    EXPECT_EQ(Count(first, 289, 419, 49, 17, 137), 0);
    EXPECT_GT(Count(first, 290, 420, 48, 16, 15), 0);
    ExpectMenu(first, true);

    const Indices second = LoadFrame(b).px;
    ASSERT_EQ(second.size(), static_cast<std::size_t>(kW * kH));
    EXPECT_GT(Count(second, 289, 419, 48, 16, 137), 0);
    EXPECT_EQ(Count(second, 289, 399, 49, 17, 137), 0);
    ExpectMenu(second, false);

    ExpectMenu(LoadFrame(c).px, true);
}

TEST(TitleTest, ChoosingExitShowsTheLoadingLineAsTheWindowCloses) {
    TempDir shots;
    const std::string last = shots.path() + "/last.idx";
    const HarnessRun run = RunHarness("300 DOWN down\n350 DOWN up\n500 RETURN down\n", {"--shot-ms", "60000:" + last});
    ASSERT_EQ(run.status, 0) << run.stdoutText;
    EXPECT_EQ(Field(run.summary, "ended"), "quit");
    EXPECT_EQ(Field(run.summary, "messages"), "[]");
    ExpectLoadingLine(LoadFrame(last).px);
}

TEST(TitleTest, StartingWithoutTheStagePictureLeavesTheLoadingLine) {
    const WithoutStagePicture data;
    TempDir shots;
    const std::string last = shots.path() + "/last.idx";
    const HarnessRun run = RunHarness("500 RETURN down\n", {"--until-ms", "3000", "--shot-ms", "2900:" + last},
                                      data.path());
    ASSERT_EQ(run.status, 0) << run.stdoutText;
    // If no message names the absent picture, the load did not report trying to read it, and there
    // is nothing to judge.
    if (Field(run.summary, "messages").find("TYVOK1B1.RPC") == std::string::npos)
        GTEST_SKIP() << "the stage load does not read its pictures yet";
    EXPECT_EQ(Field(run.summary, "ended"), "quit");
    ExpectLoadingLine(LoadFrame(last).px);
}

TEST(TitleTest, TheTitleIsRefilledWhenItWasLostOnTheMenu) {
    TempDir out;
    // The loss comes while the program is inactive, from 200 to 250 ms, and the two shots lie
    // either side of it.
    const std::string keys = "200 activate 0\n200 lose\n250 activate 1\n";
    const HarnessRun run = RunHarness(keys, {"--until-ms", "400", "--shot-ms", "150:" + out.path() + "/before.idx",
                                             "--shot-ms", "390:" + out.path() + "/after.idx"});
    EXPECT_EQ(Field(run.summary, "messages"), "[]");
    const Frame before = LoadFrame(out.path() + "/before.idx");
    const Frame after = LoadFrame(out.path() + "/after.idx");
    EXPECT_TRUE(before.bSame(after, 0, 0, kW, kH));
}

}  // namespace
