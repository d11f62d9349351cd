// Every play is kept: a run of two stages on the headless backend leaves two
// demos in the kept plays' folder, each of one stage, each verified by
// tyvok-headless --verify with its own stage's score. A write that fails (a
// full disk) or a folder that cannot be made stops the keeping with one line:
// the run goes on to the same end, and the plays kept before stay whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "app/loop_hooks.h"
#include "desktop/demo_recorder.h"
#include "desktop/desktop_hooks.h"
#include "desktop/game_progress.h"
#include "desktop/kept_plays.h"
#include "desktop/play_keeper.h"
#include "platform/replay/key_script.h"
#include "tests/app/app_fixture.h"
#include "tests/game/demo_text.h"
#include "tests/game/harness.h"

namespace {

// Two plays, each left with Esc, then the menu's Esc quits.
constexpr const char* kTwoPlays =
    "300 RETURN down\n400 RETURN up\n@10 CONTROL down\n@40 LEFT down\n@120 LEFT up\n@200 ESCAPE down\n"
    "@200 ESCAPE up\n8000 RETURN down\n8100 RETURN up\n@30 RIGHT down\n@150 RIGHT up\n@300 ESCAPE down\n"
    "@300 ESCAPE up\n20000 ESCAPE down\n";

class KeptPlayTest : public AppTest {
protected:
    // Runs the script with the plays kept in `folder`; WinMain's status.
    int Run(const std::string& folder) {
        plat::headless::Config config;
        std::string error;
        const auto events = plat::replay::ParseKeyScript(kTwoPlays, error);
        EXPECT_TRUE(events) << error;
        config.events = *events;
        config.progress = GameProgressNow;
        StartAfresh(config);
        SetLoopHooks(DesktopLoopHooks());
        sScrollTick1 = sScrollTick2 = 0;  // as a new process has them
        iBack1X = iBack1Y = iBack2X = iBack2Y = 0;
        EXPECT_EQ(::chdir(TYVOK_DATA_DIR), 0);
        KeepPlaysIn(folder);
        StartKeptPlayRecording();
        const int status = WinMain();
        EndDemoRecording();
        return status;
    }
    std::vector<std::string> Files(const std::string& folder) {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    TempDir m_dir;
};

TEST_F(KeptPlayTest, EachStageOfARunIsKeptAndVerified) {
    const std::string folder = m_dir.path() + "/tyvok/demos";
    EXPECT_EQ(Run(folder), 0);
    const std::vector<KeptPlay> plays = ListKeptPlays(folder);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(Files(folder).size(), 2u) << "no temporary file is left";
    for (std::size_t i = 0; i < plays.size(); ++i) {
        const std::string demo = ReadText(plays[i].path);
        EXPECT_TRUE(bKeptPlayName(plays[i].name)) << plays[i].name;
        EXPECT_EQ(plays[i].stage, 1);
        EXPECT_EQ(plays[i].end.stageFrame, i == 0 ? 200u : 300u) << demo.substr(demo.find("# end:"));
        EXPECT_EQ(demo.find("# end:"), demo.rfind("# end:")) << "one end line";
        const VerifyRun run = RunVerify(plays[i].path);
        EXPECT_EQ(run.status, 0) << run.verdict;
        EXPECT_EQ(Field(run.verdict, "score"), std::to_string(plays[i].end.score));
        EXPECT_EQ(Field(run.verdict, "checkpoints"), Field(run.verdict, "checkpoints_total"));
    }
    EXPECT_NE(plays[0].end.score, plays[1].end.score);
}

TEST_F(KeptPlayTest, AWriteThatFailsStopsTheKeepingAndHarmsNoKeptPlay) {
    const std::string folder = m_dir.path() + "/demos";
    EXPECT_EQ(Run(folder), 0);
    const std::vector<KeptPlay> before = ListKeptPlays(folder);
    ASSERT_EQ(before.size(), 2u);
    const std::string first = ReadText(before[0].path);
    const std::string second = ReadText(before[1].path);
    const unsigned long score = dwScore;

    struct Case {
        const char* pName;
        std::size_t bytes;  // before the write fails
    };
    for (const Case& c : {Case{"in the header", 100}, Case{"in the play", 1000}}) {
        FailKeptPlayWritesAfter(c.bytes, ENOSPC);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Run(folder), 0) << c.pName;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("tyvok: cannot keep this play in " + folder + ": writing: No space left on device"),
                  std::string::npos)
            << c.pName << ": " << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(dwScore, score) << "the run goes on to the same end";
        const std::vector<KeptPlay> after = ListKeptPlays(folder);
        ASSERT_EQ(after.size(), 2u) << c.pName;
        EXPECT_EQ(ReadText(after[0].path), first);
        EXPECT_EQ(ReadText(after[1].path), second);
        EXPECT_EQ(Files(folder).size(), 2u) << c.pName << ": no temporary file is left";
    }
    FailKeptPlayWritesAfter(SIZE_MAX, 0);

    // A folder that cannot be made (a file stands where it would go).
    const std::string blocked = m_dir.TextFile("file", "") + "/demos";
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run(blocked), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("tyvok: cannot keep this play in " + blocked + ": making the folder: "), std::string::npos)
        << said;
    EXPECT_EQ(dwScore, score);
}

}  // namespace
