// Demo files that are not whole: a recording cut by a full disk ends on a
// whole line that says so, and is never taken for a whole demo; a demo
// without its header, with a stage the game lacks, or too large is refused
// by --playdemo with one line before the game starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "desktop/demo_header.h"
#include "desktop/demo_playback.h"
#include "desktop/demo_recorder.h"
#include "platform/replay/input_record.h"
#include "tests/app/app_fixture.h"
#include "tests/game/demo_text.h"
#include "tests/support/files.h"

namespace {

// Playback is ended before the base teardown, also when an assertion has left a test early.
class DemoFilesTest : public AppTest {
protected:
    void TearDown() override {
        EndDemoPlayback();
        AppTest::TearDown();
    }
};

// Gives the last line without its line end. Text that stops in mid-line comes back marked, so a
// comparison fails and shows the fragment.
std::string LastLine(const std::string& text) {
    if (text.empty() || text.back() != '\n') return "<not a whole line: " + text.substr(text.rfind('\n') + 1) + ">";
    // The search starts before the final line end, which would otherwise be the one found.
    const std::size_t start = text.rfind('\n', text.size() - 2);
    // With no earlier line end, start + 1 wraps round to 0 and the length is the whole text less
    // its line end. For "a\nbc\n" start is 1, which gives two characters from position 2, "bc".
    return text.substr(start == std::string::npos ? 0 : start + 1, text.size() - 1 - (start + 1));
}

// The header's bytes in the data folder (the date's length is fixed).
std::size_t HeaderBytes() { return DemoHeader(1, "2026-01-01T00:00:00Z").size(); }

TEST_F(DemoFilesTest, AWriteThatFailsStopsTheRecordingOnAWholeLineThatSaysSo) {
    // The header is made from the data files in the current folder, so its length is only right
    // from here.
    ASSERT_EQ(::chdir(TYVOK_DATA_DIR), 0);
    struct Case {
        const char* pName;
        std::size_t bytes;  // before the write fails
        bool bHeaderWhole;
    };
    // The limits are counted from the start of the file. Twenty bytes short of the header's end
    // cuts its last data line; seven bytes past it leaves the header whole and cuts the closing
    // line.
    const Case cases[] = {
        {"in the title line", 10, false},
        {"in a data line", HeaderBytes() - 20, false},
        {"in the closing line", HeaderBytes() + 7, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string file = dir.path() + "/run.demo";
        std::string error;
        byStage = 1;
        // Set before the recording starts, as the first two cases fail while the header is being
        // written.
        FailDemoWritesAfter(c.bytes, ENOSPC);
        testing::internal::CaptureStderr();
        // Starting succeeds even when the header cannot be written in full; the failure is told on
        // stderr instead.
        ASSERT_TRUE(bStartDemoRecording(file, error)) << error;
        EndDemoRecording();  // writes the closing line: the space has come back by now
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string demo = ReadText(file);
        EXPECT_EQ(said, "tyvok: cannot write the demo " + file +
                            ": No space left on device; the recording stops here\n") << c.pName;
        EXPECT_EQ(LastLine(demo), "# end: incomplete, the recording stopped: No space left on device") << c.pName;
        EXPECT_EQ(demo.find("# end: score"), std::string::npos) << c.pName << ": nothing written after the error";
        // What stands before the closing line can be no longer than what was let through before
        // the failure.
        EXPECT_EQ(demo.size() - LastLine(demo).size() - 1 <= c.bytes, true) << c.pName << ": cut to a whole line";
        const DemoHeaderFacts facts = ReadDemoHeader(demo);
        // A header counts as whole only with a version, a stage and as many data lines as there
        // are data files, so losing just the last one is enough to fail.
        EXPECT_EQ(facts.bVersion && facts.stage && facts.data.size() == DemoDataFiles().size(), c.bHeaderWhole)
            << c.pName;
    }
    // The limit outlasts the recording, so it is lifted for the tests that follow.
    FailDemoWritesAfter(SIZE_MAX, 0);
}

TEST_F(DemoFilesTest, DemosThatAreNotWholeAreRefusedWithOneLine) {
    ASSERT_EQ(::chdir(TYVOK_DATA_DIR), 0);
    TempDir dir;
    const std::string header = DemoHeader(1, "2026-01-01T00:00:00Z");
    const std::string big = dir.TextFile("big.demo", "");
    // Extending an empty file gives it 16,777,217 bytes, one over the limit, without writing them.
    ASSERT_EQ(::truncate(big.c_str(), (16 << 20) + 1), 0);
    struct Case {
        const char* pName;
        std::string path;
        bool bForce;
        std::string error;  // empty: it plays
    };
    const std::string headerless = dir.TextFile("cut.demo", "+3 RETURN down\n# end: score 0, stage_frame 0\n");
    // This one lacks its data lines as well, yet the expected error names the stage: that check
    // comes before the one for a whole header, and forcing does not get past it.
    const std::string stage3 = dir.TextFile("stage3.demo", "# version 1.0.0\n# stage 3\n+3 RETURN down\n");
    // The three bytes are the UTF-8 byte-order mark, which stands before the first header line and
    // must not hide it.
    const std::string marked = dir.TextFile("bom.demo", "\xEF\xBB\xBF" + header + "+3 RETURN down\n");
    const std::string crOnly = dir.TextFile("cr.demo", [&] {
        std::string t = header + "+3 RETURN down\n";
        for (char& ch : t)
            if (ch == '\n') ch = '\r';
        return t;
    }());
    const Case cases[] = {
        {"no header", headerless, false,
         headerless + ": not a whole demo, its header (version, stage, data files) is missing (--force plays it anyway)"},
        {"no header, forced", headerless, true, ""},
        {"stage 3", stage3, false, stage3 + ": stage 3 is not one of the game's (1 to 2)"},
        {"stage 3, forced", stage3, true, stage3 + ": stage 3 is not one of the game's (1 to 2)"},
        {"16 MB and a byte", big, false, "cannot read " + big + ": larger than 16 MB"},
        {"a byte-order mark", marked, false, ""},
        {"CR line ends", crOnly, false, ""},
        {"the header alone", dir.TextFile("whole.demo", header + "+3 RETURN down\n"), false, ""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(bStartDemoPlayback(c.path, c.bForce, error), c.error.empty()) << c.pName;
        // A demo that plays must leave the error empty, not merely return true.
        EXPECT_EQ(error, c.error) << c.pName;
        EndDemoPlayback();
    }
}

}  // namespace
