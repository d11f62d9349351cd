// A run recorded with --record's recorder replays on the harness to the same
// end. The recorded run is made slow (every play frame's update costs 14 ms),
// is paused, switched away and back with its display lost, plays twice and
// quits from the menu; its replay runs at full speed and must be late on
// exactly the recorded frames and nowhere else. Under the original's rules
// the frames after the pause are late (the clock lies behind); under the
// mended ones none is, and three frames are made late by the run's own
// script, so that late frames are recorded either way.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "desktop/demo_recorder.h"
#include "desktop/desktop_hooks.h"
#include "desktop/game_progress.h"
#include "app/loop_rules.h"
#include "platform/replay/key_script.h"
#include "tests/app/app_fixture.h"
#include "tests/game/demo_text.h"
#include "tests/game/harness.h"

namespace {

constexpr const char* kStart =
    "300 RETURN down\n400 RETURN up\n"
    "@10 CONTROL down\n@40 LEFT down\n@120 LEFT up\n@120 RIGHT down\n@250 RIGHT up\n";
constexpr const char* kEnd =
    "@500 activate 0\n@500 lose\n@500 activate 1\n"
    "@700 ESCAPE down\n@700 ESCAPE up\n"
    // The second play, left with Esc, then the menu's Esc quits.
    "40000 RETURN down\n40100 RETURN up\n42000 CONTROL up\n43000 LEFT down\n"
    "50000 ESCAPE down\n50100 ESCAPE up\n52000 SUBTRACT down\n60000 ESCAPE down\n";

struct Case {
    LoopRules rules;
    const char* pPause;  // a pause of a while
    const char* pRulesLine;
};

const Case kCases[] = {
    // F1, then another key to re-arm the latch, then F1.
    {LoopRules::Original, "@300 F1 down\n@300 F1 up\n20000 LEFT down\n20050 LEFT up\n20100 F1 down\n20150 F1 up\n",
     "# rules 1\n"},
    // F1, and F1 again; and three late frames.
    {LoopRules::Mended, "@300 F1 down\n@300 F1 up\n20100 F1 down\n20150 F1 up\n@400 late 3\n", "# rules 2\n"},
};

void PrintTo(const Case& c, std::ostream* os) { *os << "rules " << static_cast<int>(c.rules); }

class DemoRecordTest : public AppTest, public ::testing::WithParamInterface<Case> {};

TEST_P(DemoRecordTest, ASlowRunWithPausesSwitchesAndTwoPlaysReplaysToTheSameEnd) {
    const Case& c = GetParam();
    const std::string run = std::string(kStart) + c.pPause + kEnd;
    TempDir dir;
    const std::string demoFile = dir.path() + "/run.demo";
    plat::headless::Config config;
    std::string error;
    const auto events = plat::replay::ParseKeyScript(run, error);
    ASSERT_TRUE(events) << error;
    config.events = *events;
    config.workMs = 14;
    config.progress = GameProgressNow;
    plat::headless::Configure(config);
    ASSERT_EQ(::chdir(TYVOK_DATA_DIR), 0);
    const DWORD dwLateBefore = dwFramesLate;
    const DWORD dwDrawnBefore = dwFramesDrawn;
    SetLoopRules(c.rules);
    SetLoopHooks(DesktopLoopHooks());
    ASSERT_TRUE(bStartDemoRecording(demoFile, error)) << error;
    EXPECT_EQ(WinMain(), 0);
    EndDemoRecording();
    const DWORD dwLate = dwFramesLate - dwLateBefore;
    const DWORD dwDrawn = dwFramesDrawn - dwDrawnBefore;
    ASSERT_EQ(plat::headless::EndReason(), plat::headless::End::Quit);
    if (c.rules == LoopRules::Original) ASSERT_GT(dwLate, 2u) << "the slow run has late frames after its pause";
    else ASSERT_EQ(dwLate, 3u) << "only the frames the script made late: the pause made none";

    const std::string demo = ReadText(demoFile);
    EXPECT_NE(demo.find("# data STAGE1.SCR crc32 "), std::string::npos) << demo.substr(0, 400);
    EXPECT_NE(demo.find(c.pRulesLine), std::string::npos) << demo.substr(0, 400);
    EXPECT_NE(demo.find(" late"), std::string::npos);
    EXPECT_NE(demo.find("activate 0\n"), std::string::npos);
    EXPECT_NE(demo.find("lose\n"), std::string::npos);
    EXPECT_NE(demo.find("\n+"), std::string::npos) << "the title menu's lines count turns";
    EXPECT_EQ(demo.find("\n20000 "), std::string::npos) << "no line keeps the run's milliseconds";

    const HarnessRun replay = RunHarness(demo, {});
    ASSERT_EQ(replay.status, 0) << replay.stdoutText;
    EXPECT_EQ(Field(replay.summary, "ended"), "quit");
    EXPECT_EQ(Field(replay.summary, "messages"), "[]");
    EXPECT_EQ(Field(replay.summary, "score"), EndFact(demo, "score"));
    EXPECT_EQ(Field(replay.summary, "stage_frame"), EndFact(demo, "stage_frame"));
    // The craft at the stage's last play frame, before the Esc that left it cleared them.
    EXPECT_EQ(Field(replay.summary, "lives_at_end"), EndFact(demo, "lives_at_end"));
    EXPECT_EQ(Field(replay.summary, "lives"), "0");
    EXPECT_EQ(Field(replay.summary, "frames_late"), std::to_string(dwLate));
    EXPECT_EQ(Field(replay.summary, "frames_drawn"), std::to_string(dwDrawn));
    EXPECT_NE(EndFact(demo, "score"), "0");
}

INSTANTIATE_TEST_SUITE_P(Rules, DemoRecordTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    return info.param.rules == LoopRules::Original ? std::string("Original") : std::string("Mended");
});

}  // namespace
