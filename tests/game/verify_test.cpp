// tyvok-headless --verify proves a recorded demo against its own lines: a
// play recorded here (the recorder of --record, on the headless backend) is
// verified; moved by a few frames, with a data file's CRC changed, or with
// its end or a checkpoint altered, it is refuted and says where; a craft made
// invincible or sped up is verified and marked. Hostile files each get a
// clear verdict (exit status 2) without a replay.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fcntl.h>

#include <fstream>
#include <regex>
#include <string>

#include "app/loop_hooks.h"
#include "desktop/demo_recorder.h"
#include "desktop/desktop_hooks.h"
#include "desktop/game_progress.h"
#include "platform/replay/key_script.h"
#include "tests/app/app_fixture.h"
#include "tests/game/demo_text.h"
#include "tests/game/harness.h"

namespace {

// Start, steer and fire through ten checkpoints, Esc out, Esc on the title.
constexpr const char* kPlay =
    "300 RETURN down\n400 RETURN up\n@10 CONTROL down\n@40 LEFT down\n@120 LEFT up\n@120 RIGHT down\n"
    "@250 RIGHT up\n@260 UP down\n@300 UP up\n@700 ESCAPE down\n@700 ESCAPE up\n20000 ESCAPE down\n";

// Record plays a key script in this process and returns the demo text; Verify writes such a text
// to a file and hands it to RunVerify. The tests change the text in between. Both reuse one file
// name each, so a later call in the same test overwrites the earlier file.
class VerifyTest : public AppTest {
protected:
    // The demo of `script` as the recorder writes it.
    std::string Record(const std::string& script) {
        plat::headless::Config config;
        std::string error;
        // A script that does not parse fails the test and yields an empty demo. EXPECT is used
        // here since ASSERT needs a function that returns void.
        const auto events = plat::replay::ParseKeyScript(script, error);
        EXPECT_TRUE(events) << error;
        if (!events) return {};
        config.events = *events;
        config.progress = GameProgressNow;
        StartAfresh(config);
        SetLoopHooks(DesktopLoopHooks());
        // What a new process starts with, and a stage played before in this one left behind.
        sScrollTick1 = sScrollTick2 = 0;
        iBack1X = iBack1Y = iBack2X = iBack2Y = 0;
        EXPECT_EQ(::chdir(TYVOK_DATA_DIR), 0);
        const std::string file = m_dir.path() + "/play.demo";
        // Recording starts before the game and is ended before the file is read back, so that the
        // text returned covers the whole run.
        EXPECT_TRUE(bStartDemoRecording(file, error)) << error;
        EXPECT_EQ(WinMain(), 0);
        EndDemoRecording();
        return ReadText(file);
    }
    VerifyRun Verify(const std::string& demo) {
        const std::string file = m_dir.path() + "/verified.demo";
        // The unnamed stream is destroyed at the semicolon, which closes the file before RunVerify
        // reads it. Binary mode keeps the bytes as given.
        std::ofstream(file, std::ios::binary) << demo;
        return RunVerify(file);
    }
    TempDir m_dir;
};

// Only the first match is changed. A text without `from` fails the test and comes back as it was,
// so an edit that no longer fits the demo's wording is noticed.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_F(VerifyTest, ARecordedPlayIsVerifiedAtEveryCheckpoint) {
    const std::string demo = Record(kPlay);
    // Esc comes at stage frame 700, so the last checkpoint is 660 = 10 * 66; the next would be
    // 726. That gives the ten expected below.
    EXPECT_NE(demo.find("\n# @660 score "), std::string::npos) << "a checkpoint every 66 stage frames";
    const VerifyRun run = Verify(demo);
    EXPECT_EQ(run.status, 0) << run.verdict;
    EXPECT_EQ(Field(run.verdict, "verified"), "true");
    EXPECT_EQ(Field(run.verdict, "reason"), "every checkpoint and the end matched");
    // Score and lives are compared with the demo's own end line, not with fixed numbers, so they
    // follow whatever this play scored.
    EXPECT_EQ(Field(run.verdict, "score"), EndFact(demo, "score"));
    EXPECT_EQ(Field(run.verdict, "stage_frame"), "700");
    EXPECT_EQ(Field(run.verdict, "lives"), EndFact(demo, "lives_at_end"));
    EXPECT_EQ(Field(run.verdict, "checkpoints"), "10");
    EXPECT_EQ(Field(run.verdict, "checkpoints_total"), "10");
    EXPECT_EQ(Field(run.verdict, "first_difference"), "null");
    EXPECT_EQ(Field(run.verdict, "cheats"), "{\"invincible\": false, \"speed_changed\": false}");
    EXPECT_NE(run.verdict.find("{\"file\": \"STAGE1.SCR\", \"expected\": "), std::string::npos) << run.verdict;
}

TEST_F(VerifyTest, CheckpointsChangeNothingInAReplay) {
    const std::string demo = Record(std::string("@50 F12 down\n@51 F12 up\n") + kPlay);
    // Checkpoint lines begin with "# @"; other # lines, such as the data sums and the end, do not
    // match and stay.
    const std::string without = std::regex_replace(demo, std::regex("# @[^\n]*\n"), "");
    ASSERT_NE(without, demo);
    const HarnessRun with = RunHarness(demo, {});
    EXPECT_EQ(with.status, 0) << with.stdoutText;
    EXPECT_EQ(with.summary, RunHarness(without, {}).summary);
    EXPECT_EQ(Field(with.summary, "invincible"), "true");
    EXPECT_EQ(Field(with.summary, "speed_changed"), "false");
}

TEST_F(VerifyTest, AKeyLineMovedByAFewFramesIsRefutedAtTheNextCheckpoint) {
    const std::string demo = Record(kPlay);
    // Right is held four frames longer, so the replay can part from the recording from frame 250
    // on. The first checkpoint after the moved line is 264 = 4 * 66, the only multiple of 66 from
    // 254 to 319.
    const VerifyRun run = Verify(Replaced(demo, "@250 RIGHT up\n", "@254 RIGHT up\n"));
    EXPECT_EQ(run.status, 1) << run.verdict;
    EXPECT_EQ(Field(run.verdict, "verified"), "false");
    const std::string difference = Field(run.verdict, "first_difference");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(difference, m, std::regex("\"frame\": ([0-9]+)"))) << difference;
    const int frame = std::stoi(m[1]);
    EXPECT_GE(frame, 254);
    EXPECT_LT(frame, 254 + 66) << "within a second of the moved line";
    EXPECT_EQ(Field(run.verdict, "reason"), "checkpoint at stage frame " + std::to_string(frame) + " differs");
    // The checkpoints that matched before the difference: for frame 264 that is 264 / 66 - 1 = 3.
    EXPECT_EQ(Field(run.verdict, "checkpoints"), std::to_string(frame / 66 - 1));
}

TEST_F(VerifyTest, ADemoWithAnotherDataFileIsRefutedNamingTheFile) {
    const std::string demo = Record(kPlay);
    // The match points into demo, which must therefore outlive m and stay unchanged.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(demo, m, std::regex("# data TYVOK1S.RPC crc32 ([0-9a-f]{8})")));
    // Whatever the recorded sum is, the replacement differs from it.
    const std::string other = m[1] == "00000000" ? "00000001" : "00000000";
    const VerifyRun run = Verify(Replaced(demo, m[0], "# data TYVOK1S.RPC crc32 " + other));
    EXPECT_EQ(run.status, 1) << run.verdict;
    EXPECT_EQ(Field(run.verdict, "reason"), "data file TYVOK1S.RPC differs");
    EXPECT_NE(run.verdict.find("{\"file\": \"TYVOK1S.RPC\", \"expected\": \"" + other + "\", \"got\": \"" +
                               std::string(m[1]) + "\", \"matched\": false}"),
              std::string::npos)
        << run.verdict;
    EXPECT_EQ(Field(run.verdict, "score"), "null") << "nothing replayed";
}

TEST_F(VerifyTest, AnAlteredEndOrCheckpointIsRefuted) {
    const std::string demo = Record(kPlay);
    const std::string score = EndFact(demo, "score");
    // A score of 120 would become 1200 on the end line alone, so all ten checkpoints still match
    // and only the end differs.
    const VerifyRun end = Verify(Replaced(demo, "# end: score " + score, "# end: score " + score + "0"));
    EXPECT_EQ(end.status, 1) << end.verdict;
    EXPECT_EQ(Field(end.verdict, "reason"), "end differs");
    EXPECT_EQ(Field(end.verdict, "checkpoints"), "10");

    std::smatch m;
    // 396 is the sixth checkpoint, 6 * 66, so five match before it. The 1 put in front changes the
    // score whatever it was: 50 becomes 150.
    ASSERT_TRUE(std::regex_search(demo, m, std::regex("# @396 score ([0-9]+),")));
    const VerifyRun checkpoint = Verify(Replaced(demo, m[0], "# @396 score 1" + std::string(m[1]) + ","));
    EXPECT_EQ(checkpoint.status, 1) << checkpoint.verdict;
    EXPECT_EQ(Field(checkpoint.verdict, "reason"), "checkpoint at stage frame 396 differs");
    EXPECT_EQ(Field(checkpoint.verdict, "checkpoints"), "5");
}

TEST_F(VerifyTest, CheatsAreVerifiedAndMarked) {
    struct Cheat {
        const char* pKeys;
        const char* pEndMark;
        const char* pCheats;
    };
    // The marks include the line break, so the one for invincible alone does not match an end line
    // that also says speed changed.
    const Cheat cheats[] = {
        {"@50 F12 down\n@51 F12 up\n", ", invincible\n", "{\"invincible\": true, \"speed_changed\": false}"},
        {"@50 ADD down\n@53 ADD up\n", ", speed changed\n", "{\"invincible\": false, \"speed_changed\": true}"},
        {"@50 F12 down\n@50 SUBTRACT down\n@51 F12 up\n@51 SUBTRACT up\n", ", invincible, speed changed\n",
         "{\"invincible\": true, \"speed_changed\": true}"},
    };
    for (const Cheat& c : cheats) {
        const std::string demo = Record(std::string(c.pKeys) + kPlay);
        EXPECT_NE(demo.find(c.pEndMark), std::string::npos) << demo.substr(demo.find("# end:"));
        const VerifyRun run = Verify(demo);
        EXPECT_EQ(run.status, 0) << run.verdict;
        EXPECT_EQ(Field(run.verdict, "verified"), "true") << c.pKeys;
        EXPECT_EQ(Field(run.verdict, "cheats"), c.pCheats) << c.pKeys;
        // A mark taken off the end line is an end that differs.
        const VerifyRun unmarked = Verify(Replaced(demo, c.pEndMark, "\n"));
        EXPECT_EQ(Field(unmarked.verdict, "reason"), "end differs") << c.pKeys;
    }
}

// Hostile files: each a clear verdict, refused before any replay.
TEST_F(VerifyTest, HostileDemosGetAClearVerdict) {
    const std::string demo = Record(kPlay);
    const std::string header = demo.substr(0, demo.find("\n+") + 1);
    const std::string end = demo.substr(demo.find("# end:"));
    struct Hostile {
        const char* pName;
        std::function<void(const std::string&)> make;
        // 2 is a refusal; the last two cases expect 0, since CRLF line ends and a byte-order mark
        // do not spoil a demo.
        int status;
        const char* pReason;  // the verdict's reason begins so
    };
    // The inner lambda keeps its own copy of the text, because the outer one has returned by the
    // time a case runs.
    auto text = [](std::string t) { return [t](const std::string& file) { std::ofstream(file, std::ios::binary) << t; }; };
    // Texts with NUL bytes give their length, or the string would end at the first NUL: 20 bytes
    // for the binary, 13 for the key line. The two huge frames get different verdicts: 2^63 still
    // fits an unsigned 64-bit number and is refused as out of range, while 99999999999999999999
    // does not fit and is a bad time.
    const Hostile cases[] = {
        {"empty", text(""), 2, "not a demo: empty"},
        {"binary", text(std::string("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0", 20)), 2, "not a demo: no header"},
        {"100 MB",
         [](const std::string& file) {
             const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(::ftruncate(fd, off_t{100} << 20), 0);  // sparse: takes no room
             ::close(fd);
         },
         2, "demo over 4 MB"},
        {"10 million lines",
         [&header](const std::string& file) {
             std::ofstream out(file, std::ios::binary);
             out << header;
             const std::string block(1 << 16, '\n');
             // 10000000 / 65536 is 152, and one more block makes 10027008 line breaks. At one byte
             // each that passes 4 MB, so the size is named and not the line count; the 300000
             // lines of the next case stay under it.
             for (int i = 0; i < 10000000 / (1 << 16) + 1; ++i) out << block;
         },
         2, "demo over 4 MB"},
        {"300 thousand lines", text(header + std::string(300000, '\n') + end), 2, "more than 250000 lines"},
        {"a 2^63 frame", text(header + "@9223372036854775808 LEFT down\n" + end), 2,
         "line 27: stage frame 9223372036854775808 is beyond what a stage holds"},
        {"a frame past 2^64", text(header + "@99999999999999999999 LEFT down\n" + end), 2, "line 27: bad time"},
        {"a negative time", text(header + "-5 LEFT down\n" + end), 2, "line 27: bad time"},
        {"a negative frame", text(header + "@-5 LEFT down\n" + end), 2, "line 27: bad time"},
        {"a NUL byte", text(header + std::string("@5 LEFT\0down\n", 13) + end), 2, "line 27 holds a NUL byte"},
        {"a long line", text(header + "@5 LEFT down #" + std::string(300, 'x') + "\n" + end), 2,
         "line 27 over 256 bytes"},
        {"no end line", text(demo.substr(0, demo.find("# end:"))), 2, "the recording did not end"},
        {"a bare end line", text(demo.substr(0, demo.find("# end:")) + "# end:"), 2, "line "},
        {"an incomplete end", text(demo.substr(0, demo.find("# end:")) + "# end: incomplete, the recording stopped: x\n"), 2,
         "line "},
        {"a replay past its lines", text(header + "+3 RETURN down\n@1 RETURN up\n# end: score 5, stage_frame 10, lives_at_end 2\n"),
         2, "the replay goes on past the demo's last line"},
        {"no header", text("# tyvok demo: one run\n+3 RETURN down\n" + end), 2, "not a whole demo"},
        {"CRLF line ends", text(std::regex_replace(demo, std::regex("\n"), "\r\n")), 0,
         "every checkpoint and the end matched"},
        {"a UTF-8 byte-order mark", text("\xEF\xBB\xBF" + demo), 0, "every checkpoint and the end matched"},
    };
    for (const Hostile& c : cases) {
        const std::string file = m_dir.path() + "/hostile.demo";
        c.make(file);
        const VerifyRun run = RunVerify(file);
        EXPECT_EQ(run.status, c.status) << c.pName << ": " << run.verdict;
        // rfind from position 0 can match only at the start, so this asks whether the reason
        // begins with pReason.
        EXPECT_EQ(Field(run.verdict, "reason").rfind(c.pReason, 0), 0u) << c.pName << ": " << run.verdict;
        EXPECT_EQ(std::count(run.verdict.begin(), run.verdict.end(), '\n'), 1) << c.pName << ": one line";
        ::unlink(file.c_str());
    }
    const VerifyRun folder = RunVerify(m_dir.path());
    EXPECT_EQ(folder.status, 2) << folder.verdict;
    const VerifyRun standardInput = RunVerify("-");
    EXPECT_EQ(standardInput.status, 2) << standardInput.verdict;
}

}  // namespace
