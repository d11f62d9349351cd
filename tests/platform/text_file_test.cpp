// Text from outside (key scripts, demos, settings) read within bounds: only a
// regular file, at most its size, one line saying why not; the line ends
// and byte-order marks of other systems read as line ends and nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/replay/script_queue.h"
#include "platform/text_file.h"
#include "platform/replay/key_script.h"
#include "tests/support/files.h"

namespace {

using plat::ReadTextFile;
using plat::TextFileResult;

// A file of `bytes` bytes with nothing written (sparse): its size alone must refuse it.
std::string SparseFile(const TempDir& dir, const std::string& name, off_t bytes) {
    // The file must exist first, since truncate does not create one.
    const std::string path = dir.TextFile(name, "");
    EXPECT_EQ(::truncate(path.c_str(), bytes), 0);
    return path;
}

TEST(TextFileTest, OnlyARegularFileWithinItsBoundIsRead) {
    TempDir dir;
    const std::string fifo = dir.path() + "/fifo";
    // Opening a FIFO to read normally waits for a writer, and none ever comes here, so a reader
    // that opened it plainly would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = dir.path() + "/zero";
    // /dev/zero never ends, and the link must be judged by what it points to, not by being a link.
    ASSERT_EQ(::symlink("/dev/zero", link.c_str()), 0);
    struct Case {
        std::string path;
        TextFileResult result;
        const char* pError;
    };
    // A missing file is a result of its own with no error text, while a refusal gives its reason.
    // The last case is 16777217 bytes, one over 16 MB.
    const Case cases[] = {
        {dir.TextFile("small", "+1 OTHER down\n"), TextFileResult::Read, ""},
        {dir.path() + "/none", TextFileResult::Missing, ""},
        {dir.path(), TextFileResult::Refused, "a folder, not a file"},
        {fifo, TextFileResult::Refused, "a FIFO, not a file"},  // without a writer: must not block
        {link, TextFileResult::Refused, "a device, not a file"},
        {"/dev/null", TextFileResult::Refused, "a device, not a file"},
        {SparseFile(dir, "big", (16 << 20) + 1), TextFileResult::Refused, "larger than 16 MB"},
    };
    for (const Case& c : cases) {
        // Filled beforehand, so that the check below proves the text is emptied when nothing is
        // read.
        std::string text = "left over", error;
        EXPECT_EQ(ReadTextFile(c.path, plat::replay::kMaxScriptBytes, text, error), c.result) << c.path;
        EXPECT_EQ(error, c.pError) << c.path;
        if (c.result != TextFileResult::Read) {
            EXPECT_EQ(text, "") << c.path;
        }
    }
}

TEST(TextFileTest, LineEndsOfEverySystemAndAByteOrderMark) {
    struct Case {
        const char* pText;
        std::vector<std::string> lines;
    };
    // CR LF is one line end but CR CR is two, with an empty line between; an end at the close of
    // the text adds no empty line. The mark's literal is split before "a" because a hex escape
    // would take that letter as another digit.
    const Case cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"\xEF\xBB\xBF" "a\nb", {"a", "b"}},
        {"\xEF\xBB\xBF", {}},
        {"a\n\xEF\xBB\xBF", {"a", "\xEF\xBB\xBF"}},  // a mark is skipped at the start only
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        std::string_view line;
        // The loop has no step of its own because bNextLine moves `at` past each line. Each view
        // is copied into a string to be kept.
        for (std::size_t at = 0; plat::bNextLine(c.pText, at, line);) lines.emplace_back(line);
        EXPECT_EQ(lines, c.lines) << c.pText;
    }
}

TEST(TextFileTest, ScriptsOverTheirBoundsAreRefusedWithOneLine) {
    TempDir dir;
    struct Case {
        std::string name;
        std::string text;  // parsed as it is
        const char* pError;
    };
    std::string manyLines;
    // The <= makes one line more than the bound, 1000001 in all, yet only about 1 MB, so the line
    // bound alone refuses it. The other case is a single line of spaces, which only the byte bound
    // can refuse.
    for (std::size_t i = 0; i <= plat::replay::kMaxScriptLines; ++i) manyLines += "\n";
    const Case cases[] = {
        {"one line too many", manyLines, "more than 1000000 lines, not read"},
        {"one byte too many", std::string(plat::replay::kMaxScriptBytes + 1, ' '), "larger than 16 MB, not read"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(plat::replay::ParseKeyScript(c.text, error)) << c.name;
        EXPECT_EQ(error, c.pError) << c.name;
    }
    std::string text, error;
    // Here the error names the path and the reason, without the ", not read" that parsing adds.
    EXPECT_FALSE(plat::replay::bReadKeyScriptFile(SparseFile(dir, "big.keys", 64 << 20), text, error));
    EXPECT_EQ(error, "cannot read " + dir.path() + "/big.keys: larger than 16 MB");
    // Capacity is checked rather than size because a string emptied after a large read could still
    // hold its memory. Staying below 1024 shows the 64 MB file was refused before room was made
    // for it.
    EXPECT_EQ(text.capacity() < 1024, true) << "nothing made for it";
}

TEST(TextFileTest, ScriptsWithAMarkOrOtherLineEndsReadAsTheirLines) {
    // The same script three ways. A mark left in place would keep the first line from starting
    // with "#", and a lone CR not taken as a line end would make the whole second text one comment
    // without events.
    const char* texts[] = {
        "\xEF\xBB\xBF# a demo\n300 RETURN down\n@5 LEFT up\n",
        "# a demo\r300 RETURN down\r@5 LEFT up\r",
        "# a demo\r\n300 RETURN down\r\n@5 LEFT up\r\n",
    };
    for (const char* pText : texts) {
        std::string error;
        const auto events = plat::replay::ParseKeyScript(pText, error);
        ASSERT_TRUE(events) << error;
        ASSERT_EQ(events->size(), 2u) << pText;
        // The event is written back in the script's own form, so one comparison covers its frame,
        // key and direction.
        EXPECT_EQ(plat::replay::FormatScriptEvent((*events)[1]), "@5 LEFT up");
    }
    std::string error;
    EXPECT_FALSE(plat::replay::ParseKeyScript("# a\rx RETURN down\r", error));
    EXPECT_EQ(error, "line 2: bad time") << "a lone CR counts lines";
}

// The lines of a frame wait again when the frame counter goes back before
// they came out (play ended, a new stage), and come when their frame comes.
TEST(TextFileTest, LinesDueAtAFrameWaitAgainWhenTheCounterGoesBack) {
    std::string error;
    auto events = plat::replay::ParseKeyScript("@5 F1 down\n@5 F1 down\n@5 F1 down\n300 LEFT down\n", error);
    ASSERT_TRUE(events) << error;
    plat::replay::ScriptQueue q(std::move(*events));
    // Builds the moment handed to the queue: the play frame, where -1 stands for outside play, and
    // the milliseconds.
    auto at = [](long long frame, std::uint64_t ms) {
        plat::replay::ScriptClock c;
        c.playFrame = frame;
        c.ms = ms;
        return c;
    };
    // TakeDue returns indices into the script. A counter of 4 already brings out the "@5" lines,
    // but the three downs of F1 come one per call.
    EXPECT_EQ(q.TakeDue(at(4, 0)), (std::vector<std::size_t>{0}));
    EXPECT_EQ(q.TakeDue(at(-1, 0)), std::vector<std::size_t>{}) << "outside play";
    EXPECT_EQ(q.TakeDue(at(2, 0)), std::vector<std::size_t>{}) << "a new stage, before frame 5";
    // Lines waiting for a frame are passed over here, so the answer is the timed line's 300.
    EXPECT_EQ(q.NextTimedMs(1000), 300u);
    EXPECT_EQ(q.TakeDue(at(4, 300)), (std::vector<std::size_t>{1}));
    EXPECT_EQ(q.TakeDue(at(4, 300)), (std::vector<std::size_t>{2, 3}));
    EXPECT_TRUE(q.bFinished());
}

}  // namespace
