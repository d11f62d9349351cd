// The pause and the Esc and F1 latch in the whole game, through the harness,
// under both rules of the loop (app/loop_rules.h): the mended ones, which a
// plain key script follows, and the original's, which a demo recorded before
// the mending follows (and --rules 1 chooses).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/demo_header.h"
#include "tests/game/demo_text.h"
#include "tests/game/harness.h"

namespace {

long Number(const HarnessRun& run, const std::string& field) { return std::stol(Field(run.summary, field)); }

// Fire held from the start; F1 just before stage frame 100 (at about 1.9 s),
// then, 10 s later, the key that ends the pause under each rule.
constexpr const char* kLongPause =
    "300 RETURN down\n400 RETURN up\n@2 CONTROL down\n@100 F1 down\n@100 F1 up\n"
    "11900 OTHER down\n12000 F1 down\n12050 F1 up\n";

TEST(PauseTest, AfterALongPauseTheFramesKeepTheirPeriodAndNoCraftIsLostToIt) {
    struct Case {
        const char* pRules;
        long untilMs;
        long minFrame, maxFrame;  // stage frames by then
        long late;                // frames late over the run
        long lives;
    } cases[] = {
        // The clock starts afresh at the pause's end: 500 ms and 3000 ms later,
        // 33 and 200 frames of 15 ms after the 99 before it (by frame 300 the
        // craft that does not steer has lost one, as without a pause).
        {"2", 12500, 99 + 32, 99 + 35, 0, 2},
        {"2", 15000, 99 + 199, 99 + 201, 0, 1},
        // The original's: the clock lies 10 s behind, the stage races through
        // those frames at once, and the player has no time to steer.
        {"1", 12500, 700, 900, 1, 0},
    };
    for (const Case& c : cases) {
        const std::string what = std::string("rules ") + c.pRules + " until " + std::to_string(c.untilMs);
        const HarnessRun run = RunHarness(kLongPause, {"--rules", c.pRules, "--until-ms", std::to_string(c.untilMs)});
        ASSERT_EQ(run.status, 0) << run.stdoutText;
        EXPECT_EQ(Field(run.summary, "task"), "3") << what;
        EXPECT_GE(Number(run, "stage_frame"), c.minFrame) << what;
        EXPECT_LE(Number(run, "stage_frame"), c.maxFrame) << what;
        EXPECT_EQ(Number(run, "frames_late"), c.late) << what;
        EXPECT_EQ(Number(run, "lives"), c.lives) << what;
    }
    // Between 500 ms and 3000 ms after the pause: one frame every 15 ms.
    const HarnessRun early = RunHarness(kLongPause, {"--until-ms", "12500"});
    const HarnessRun late = RunHarness(kLongPause, {"--until-ms", "15000"});
    const long frames = Number(late, "stage_frame") - Number(early, "stage_frame");
    EXPECT_GE(frames * 15, 2500 - 15);
    EXPECT_LE(frames * 15, 2500 + 15);
    // Left at frame 300, the paused run stands where one without the pause does.
    const std::string kLeave = "@300 ESCAPE down\n@300 ESCAPE up\n";
    const HarnessRun paused = RunHarness(kLongPause + kLeave, {"--until-ms", "20000"});
    const HarnessRun plain =
        RunHarness("300 RETURN down\n400 RETURN up\n@2 CONTROL down\n" + kLeave, {"--until-ms", "20000"});
    for (const char* pField : {"stage_frame", "score", "lives_at_end", "frames_late"})
        EXPECT_EQ(Field(paused.summary, pField), Field(plain.summary, pField)) << pField;
    EXPECT_EQ(Field(paused.summary, "task"), "1") << "back on the title";
}

TEST(PauseTest, EscAndF1ActOnEveryPressAndOnceWhileHeld) {
    constexpr const char* kStart = "300 RETURN down\n400 RETURN up\n";
    struct Case {
        const char* pName;
        const char* pKeys;
        const char* pRules;
        const char* pEnded;
        const char* pTask;
        long stageFrame;  // -1: more than 99, the stage went on
    } cases[] = {
        // F1 pauses before frame 100 and F1 resumes; the original's needed another key between.
        {"F1, F1", "@100 F1 down\n@100 F1 up\n3000 F1 down\n3050 F1 up\n", "2", "until", "3", -1},
        {"F1, F1", "@100 F1 down\n@100 F1 up\n3000 F1 down\n3050 F1 up\n", "1", "until", "3", 99},
        // Esc leaves the stage, Esc on the title quits.
        {"Esc, Esc", "@100 ESCAPE down\n@100 ESCAPE up\n3000 ESCAPE down\n3050 ESCAPE up\n", "2", "quit", "5", 100},
        {"Esc, Esc", "@100 ESCAPE down\n@100 ESCAPE up\n3000 ESCAPE down\n3050 ESCAPE up\n", "1", "until", "1", 100},
        // F1 held, its auto-repeats, toggles once; once let go, F1 resumes.
        {"F1 held", "@100 F1 down\n@100 F1 down\n@100 F1 down\n@100 F1 down\n3000 F1 up\n", "2", "until", "3", 99},
        {"F1 held, let go, F1", "@100 F1 down\n@100 F1 down\n@100 F1 down\n3000 F1 up\n3500 F1 down\n3550 F1 up\n", "2",
         "until", "3", -1},
        // Esc and F1 held: Esc leaves the stage and F1 does not pause; F1
        // let go while Esc is held re-arms nothing; with both let go, Esc quits.
        {"Esc and F1 held", "@100 ESCAPE down\n@100 F1 down\n@100 F1 down\n@100 F1 up\n3000 ESCAPE up\n", "2", "until",
         "1", 100},
        {"Esc and F1 held, then Esc",
         "@100 ESCAPE down\n@100 F1 down\n@100 F1 down\n@100 F1 up\n2000 F1 down\n3000 ESCAPE up\n3500 F1 up\n"
         "4000 ESCAPE down\n4050 ESCAPE up\n",
         "2", "quit", "5", 100},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.pName) + ", rules " + c.pRules;
        const HarnessRun run = RunHarness(std::string(kStart) + c.pKeys, {"--rules", c.pRules, "--until-ms", "5000"});
        ASSERT_EQ(run.status, 0) << run.stdoutText;
        EXPECT_EQ(Field(run.summary, "ended"), c.pEnded) << what;
        EXPECT_EQ(Field(run.summary, "task"), c.pTask) << what;
        if (c.stageFrame >= 0) EXPECT_EQ(Number(run, "stage_frame"), c.stageFrame) << what;
        else EXPECT_GT(Number(run, "stage_frame"), 150) << what;
    }
}

// A demo as one recorded before the rules line was written: paused, F1
// pressed again with nothing between (which did nothing then), another key,
// F1 to resume; paused again for a few seconds, another key and F1; Esc; on
// the title Esc (which did nothing then), Down, Esc. Its end line, its late
// frame and its closing frame are those the program of that time replayed it
// to (the closing frame with the side panel as drawn now: its playing field
// is that program's, pixel for pixel).
constexpr const char* kOldDemo =
    "# tyvok demo: one run as a key script (tyvok --playdemo, tyvok-headless --keys)\n"
    "# version 1.0.0\n# stage 1\n# date 2026-12-01T10:00:00Z\n"
    "+3 RETURN down\n@1 RETURN up\n@2 CONTROL down\n"
    "@100 F1 down\n@100 F1 up\n@100 F1 down\n@100 F1 up\n@100 OTHER down\n@100 F1 down\n@100 F1 up\n"
    "@200 F1 down\n@200 F1 up\n9000 OTHER down\n9050 F1 down\n9100 F1 up\n"
    "@399 OTHER down\n@400 ESCAPE down\n@400 ESCAPE up\n"
    "+20 ESCAPE down\n+1 ESCAPE up\n+1 DOWN down\n+1 DOWN up\n+1 ESCAPE down\n"
    "# end: score 700, stage_frame 400, lives 0\n";
constexpr const char* kOldDemoLate = "1";
constexpr std::uint32_t kOldDemoClosingCrc = 0xaf1f30d5;  // the frame shown at stage frame 400

TEST(PauseTest, ADemoWithoutARulesLineReplaysUnderTheOriginalsRulesAsItWasRecorded) {
    TempDir out;
    const std::string closing = out.path() + "/closing.idx";
    const HarnessRun run = RunHarness(kOldDemo, {"--shot-frame", "400:" + closing});
    ASSERT_EQ(run.status, 0) << run.stdoutText;
    EXPECT_EQ(Field(run.summary, "ended"), "quit");
    EXPECT_EQ(Field(run.summary, "score"), EndFact(kOldDemo, "score"));
    EXPECT_EQ(Field(run.summary, "stage_frame"), EndFact(kOldDemo, "stage_frame"));
    // Its `lives` is the count at the end, after the Esc that cleared the craft.
    EXPECT_EQ(Field(run.summary, "lives"), EndFact(kOldDemo, "lives"));
    EXPECT_EQ(Field(run.summary, "frames_late"), kOldDemoLate);
    const auto crc = FileCrc32(closing);
    ASSERT_TRUE(crc);
    EXPECT_EQ(*crc, kOldDemoClosingCrc);

    // Under the mended rules the second F1 resumes and the third pauses for good.
    const HarnessRun mended = RunHarness(kOldDemo, {"--rules", "2", "--until-ms", "60000"});
    EXPECT_EQ(Field(mended.summary, "ended"), "until");
    EXPECT_EQ(Field(mended.summary, "stage_frame"), "199");
}

TEST(PauseTest, RulesTheHarnessDoesNotKnowAreRefused) {
    const std::string header = "# tyvok demo: one run as a key script\n# version 9.0.0\n";
    const struct Case {
        std::string keys;
        std::vector<std::string> args;
    } cases[] = {
        {header + "# rules 3\n300 RETURN down\n", {}},
        {header + "# rules new\n300 RETURN down\n", {}},
        {"300 RETURN down\n", {"--rules", "0"}},
    };
    for (const Case& c : cases) {
        const HarnessRun run = RunHarness(c.keys, c.args);
        EXPECT_NE(run.status, 0) << c.keys;
        EXPECT_EQ(Field(run.summary, "ended"), "<missing>") << "no run: " << run.stdoutText;
    }
}

}  // namespace
