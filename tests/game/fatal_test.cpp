// A fatal report ends the whole program with exit status 1: the report is
// shown, and no frame runs after it, even when it came before the window
// existed. A run the player ends exits with 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/frame.h"
#include "tests/game/harness.h"

namespace {

const std::string kStart = "300 RETURN down\n400 RETURN up\n";
const std::string kFontMessage =
    "[{\"caption\": \"Error !! - Galvane\", "
    "\"text\": \"File Open Error !!\\n: void CVelHan::LoadFont(char *han_font, char cKind)\"}]";

class MissingFontTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MissingFontTest, EndsBeforeTheFirstFrameWithTheFontsReport) {
    TempDir data;
    TempDir out;
    CopyData(data.path(), {GetParam()});
    // Enter would start the stage if the title were running.
    const std::string shot = out.path() + "/screen.idx";
    const HarnessRun run = RunHarness(kStart, {"--until-ms", "3000", "--shot-ms", "1000:" + shot}, data.path());
    EXPECT_EQ(Field(run.summary, "ended"), "quit");
    EXPECT_EQ(Field(run.summary, "exit_code"), "1");
    EXPECT_EQ(Field(run.summary, "messages"), kFontMessage);
    EXPECT_EQ(Field(run.summary, "frames_drawn"), "0");
    EXPECT_EQ(Field(run.summary, "task"), "0") << "the task machine never ran";
    EXPECT_EQ(Field(run.summary, "music"), "[]");
    // Nothing was ever shown: the shot gets the empty, black screen.
    const Frame screen = LoadFrame(shot);
    EXPECT_TRUE(std::all_of(screen.px.begin(), screen.px.end(), [](unsigned char c) { return c == 0; }))
        << "no title drawn";
}

INSTANTIATE_TEST_SUITE_P(EitherFont, MissingFontTest, ::testing::Values("HAN-KS.FNT", "ENG.FNT"));

TEST(FatalTest, AMissingSpriteFileEndsTheRunWithFailureAfterItsReport) {
    TempDir data;
    CopyData(data.path(), {"GROUND.SPR"});
    const HarnessRun run = RunHarness(kStart, {"--until-ms", "5000"}, data.path());
    EXPECT_EQ(Field(run.summary, "ended"), "quit");
    EXPECT_EQ(Field(run.summary, "exit_code"), "1");
    EXPECT_EQ(Field(run.summary, "messages"),
              "[{\"caption\": \"Error !! - Galvane\", "
              "\"text\": \"SSPrite *CVelDraw::pLoadSprite(char *pFileName)\\n- Can't Load the Sprite File !!\"}]");
    EXPECT_EQ(Field(run.summary, "frames_drawn"), "0") << "no play frame after the report";
}

TEST(FatalTest, ARunThePlayerEndsExitsWithSuccess) {
    // Esc leaves the stage, Esc again on the title quits.
    const HarnessRun run =
        RunHarness(kStart + "@100 ESCAPE down\n3000 ESCAPE up\n4000 LEFT down\n4050 LEFT up\n5000 ESCAPE down\n", {});
    EXPECT_EQ(Field(run.summary, "ended"), "quit");
    EXPECT_EQ(Field(run.summary, "exit_code"), "0");
    EXPECT_EQ(Field(run.summary, "messages"), "[]");
}

}  // namespace
