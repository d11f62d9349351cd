// The whole program on the headless backend: start-up, the title menu's
// keys, the way out, and what a missing palette does.
#include <gtest/gtest.h>

#include "tests/game/harness.h"

namespace {

// Each script line gives a time in milliseconds, a key and what happens to it.
TEST(FlowTest, EscapeOnTheMenuQuitsCleanly) {
    const HarnessRun run = RunHarness("500 ESCAPE down\n", {});
    ASSERT_EQ(run.status, 0) << run.stdoutText;
    EXPECT_EQ(Field(run.summary, "ended"), "quit");
    EXPECT_EQ(Field(run.summary, "exit_code"), "0");
    EXPECT_EQ(Field(run.summary, "messages"), "[]");
    EXPECT_EQ(Field(run.summary, "task"), "5");
}

// Down is let go before Return is pressed; the next test shows that this matters.
TEST(FlowTest, DownThenReturnChoosesExit) {
    const HarnessRun run = RunHarness("300 DOWN down\n350 DOWN up\n500 RETURN down\n", {});
    EXPECT_EQ(Field(run.summary, "ended"), "quit");
    EXPECT_EQ(Field(run.summary, "exit_code"), "0");
    EXPECT_EQ(Field(run.summary, "messages"), "[]");
}

TEST(FlowTest, HeldDownThenReturnWithoutReleaseDoesNothing) {
    // With Up or Down held, Enter is not looked at.
    const HarnessRun run = RunHarness("300 DOWN down\n500 RETURN down\n", {"--until-ms", "2000"});
    // Nothing chosen means nothing ends the run, so the time bound has to, with the task still at
    // the menu's 1.
    EXPECT_EQ(Field(run.summary, "ended"), "until");
    EXPECT_EQ(Field(run.summary, "task"), "1");
}

TEST(FlowTest, TheSameScriptGivesTheSameRunAcrossTheClocksWrap) {
    const std::string keys = "200 DOWN down\n260 DOWN up\n300 UP down\n320 UP up\n500 ESCAPE down\n";
    const HarnessRun a = RunHarness(keys, {});
    const HarnessRun b = RunHarness(keys, {});
    // This start is 296 ms short of 2^32, so the 32-bit clock wraps between the key at 260 ms and
    // the one at 300 ms. The whole summaries must agree, which also means that no time in them may
    // depend on where the clock started.
    const HarnessRun wrapped = RunHarness(keys, {"--clock-start", "4294967000"});
    EXPECT_EQ(a.summary, b.summary);
    EXPECT_EQ(a.summary, wrapped.summary);
    EXPECT_EQ(Field(a.summary, "ended"), "quit");
}

// Down and then Return would choose the exit, as DownThenReturn shows; after F1 the same keys must
// leave the menu running.
TEST(FlowTest, F1PausesTheMenuSoItsKeysDoNothing) {
    const HarnessRun run =
        RunHarness("100 F1 down\n150 F1 up\n200 DOWN down\n250 DOWN up\n300 RETURN down\n", {"--until-ms", "1000"});
    EXPECT_EQ(Field(run.summary, "ended"), "until");
    EXPECT_EQ(Field(run.summary, "task"), "1");
}

TEST(FlowTest, AMissingPaletteIsReportedTwiceAndEndsTheRun) {
    TempDir data;
    CopyData(data.path(), {"Tyvok.Pal"});
    const HarnessRun run = RunHarness("500 ESCAPE down\n", {}, data.path());
    // The loader reports the file first, then its caller reports the failed call. Field leaves the
    // summary's escapes as they are, hence the doubled backslashes.
    EXPECT_EQ(Field(run.summary, "messages"),
              "[{\"caption\": \"Can't Open Palette !!\", \"text\": \"Tyvok.Pal\"}, "
              "{\"caption\": \"Error !! - Galvane\", \"text\": \"pVelDraw->bLoadPalette(\\\"Tyvok.Pal\\\")\"}]");
    EXPECT_EQ(Field(run.summary, "ended"), "quit");
    // The Esc in the script would have given 0, so 1 shows that the report ended the run.
    EXPECT_EQ(Field(run.summary, "exit_code"), "1");
}

TEST(FlowTest, TheUntilBoundEndsTheRunAsAClose) {
    const HarnessRun run = RunHarness("", {"--until-ms", "750"});
    EXPECT_EQ(Field(run.summary, "ended"), "until");
    EXPECT_EQ(Field(run.summary, "virtual_ms"), "750");
    EXPECT_EQ(Field(run.summary, "exit_code"), "0");
}

// Only the status is checked, since RunHarness throws away what the program writes to stderr.
TEST(FlowTest, BadOptionsAndScriptsAreRefused) {
    EXPECT_NE(RunHarness("", {"--bogus"}).status, 0);
    EXPECT_NE(RunHarness("100 JUMP down\n", {}).status, 0);
    EXPECT_NE(RunHarness("", {"--shot-ms", "nonsense"}).status, 0);
}

}  // namespace
