// A stage played through the harness: what the screen shows, the way back to
// the title, a switch away with every surface lost, stage 2, late frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/frame.h"
#include "tests/game/harness.h"

namespace {

// Plays the headless game from key scripts and checks two kinds of evidence: fields of the summary
// line, and screen shots that a run writes into a TempDir and LoadFrame reads back. Pixel checks
// take a rectangle as left, top, right, bottom; columns below 500 from row 16 down count as the
// play field, those from 500 on as the side panel. Each test makes its own runs, so the tests need
// no order among themselves.
constexpr int kW = kFrameWidth;
constexpr int kH = kFrameHeight;

// Start is chosen at 300 ms; the stage's frames follow.
const std::string kStart = "300 RETURN down\n400 RETURN up\n";


TEST(PlayTest, FiringAndSteeringShowsTheWholeFrame) {
    TempDir out;
    // Invincible (F12), so that the stage's enemies cannot take a craft before frame 300.
    const std::string keys = kStart + "@20 F12 down\n@20 CONTROL down\n@20 LEFT down\n@200 LEFT up\n";
    // Frame 100 comes at about 1.9 s and frames are 15 ms apart, so frame 300 falls near 4.9 s and
    // 5200 ms leaves room for its shot.
    const HarnessRun run = RunHarness(keys, {"--until-ms", "5200", "--shot-frame", "150:" + out.path() + "/150.idx",
                                             "--shot-frame", "300:" + out.path() + "/300.idx"});
    EXPECT_EQ(Field(run.summary, "messages"), "[]");
    EXPECT_EQ(Field(run.summary, "lives"), "2");
    EXPECT_EQ(Field(run.summary, "ended"), "until");
    const long frame = std::stol(Field(run.summary, "stage_frame"));
    EXPECT_GE(frame, 300);
    EXPECT_GE(std::stol(Field(run.summary, "score")), frame);
    EXPECT_GE(std::stol(Field(run.summary, "objects")), 3) << "the craft and its shots";

    const Frame a = LoadFrame(out.path() + "/150.idx");
    const Frame b = LoadFrame(out.path() + "/300.idx");
    // The colour falls as the row rises: row 3 must hold 12, row 12 must hold 3.
    for (int row = 3; row <= 12; ++row)
        EXPECT_TRUE(b.bHas(0, row, 400, row + 1, static_cast<unsigned char>(15 - row))) << "status row " << row;
    EXPECT_TRUE(b.bHas(555, 26, 555 + 64, 42, 104)) << "score";
    EXPECT_TRUE(b.bHas(575, 86, 583, 102, 104)) << "spare craft";
    // A pixel of colour 0 would be a gap that no background covered.
    EXPECT_FALSE(b.bHas(0, 16, 500, kH, 0)) << "the play field is filled";
    EXPECT_FALSE(a.bSame(b, 0, 16, 500, kH)) << "the play field moves";
    // Compared from row 110 only, below the score and the spare craft, which may change between
    // the two shots.
    EXPECT_TRUE(a.bSame(b, 500, 110, kW, kH)) << "the side panel stays";
}

TEST(PlayTest, EscapeEndsTheStageAndStartBeginsAFreshOne) {
    const std::string keys = kStart + "@150 ESCAPE down\n3000 ESCAPE up\n5000 RETURN down\n5100 RETURN up\n";
    const HarnessRun run = RunHarness(keys, {"--until-ms", "6500"});
    EXPECT_EQ(Field(run.summary, "messages"), "[]");
    EXPECT_EQ(Field(run.summary, "task"), "3");
    EXPECT_EQ(Field(run.summary, "lives"), "2");
    const long frame = std::stol(Field(run.summary, "stage_frame"));
    EXPECT_GT(frame, 0);
    // The second stage starts after 5000 ms, so by 6500 ms it can have run about 1500 / 15 = 100
    // frames; a count carried over from the first would be at least 150.
    EXPECT_LT(frame, 150);
    EXPECT_LT(std::stol(Field(run.summary, "score")), 150);
}

// The frame in which a stage ends is drawn and shown before the title comes
// back: a shot of its frame number gets it, a range across the end gets every
// frame up to it, and a frame after the end gets the title on the screen when
// the run ends.
TEST(PlayTest, TheFrameThatEndsTheStageIsShotAsAPlayFrame) {
    struct Case {
        const char* name;
        std::string keys;
        // Esc clears the spare craft to 0, while losing the last craft takes the count to -1.
        const char* lives;
    };
    const Case cases[] = {
        {"escape", kStart + "@120 ESCAPE down\n", "0"},
        {"last craft lost", kStart, "-1"},
    };
    for (const Case& c : cases) {
        // This run only finds the frame the stage ends on; the second repeats the same keys with
        // shots placed around it, so the test relies on a script replaying identically.
        const HarnessRun first = RunHarness(c.keys, {"--until-ms", "20000"});
        ASSERT_EQ(Field(first.summary, "task"), "1") << c.name << ": the stage ended";
        EXPECT_EQ(Field(first.summary, "lives"), c.lives) << c.name;
        const long end = std::stol(Field(first.summary, "stage_frame"));
        ASSERT_GT(end, 3) << c.name;

        TempDir out;
        // With Esc at frame 120 this is "118-121": three play frames and one past the end.
        const std::string range = std::to_string(end - 2) + "-" + std::to_string(end + 1);
        // The shot at 250 ms comes before Return at 300 ms, so it holds the title to compare with;
        // %d becomes the frame number.
        const HarnessRun run = RunHarness(c.keys, {"--until-ms", "20000", "--shot-ms", "250:" + out.path() + "/title.idx",
                                                   "--shot-frame", range + ":" + out.path() + "/%d.idx", "--shot-frame",
                                                   std::to_string(end) + ":" + out.path() + "/end.idx"});
        EXPECT_EQ(Field(run.summary, "messages"), "[]") << c.name;
        const Frame title = LoadFrame(out.path() + "/title.idx");
        const Frame early = LoadFrame(out.path() + "/" + std::to_string(end - 2) + ".idx");
        const Frame last = LoadFrame(out.path() + "/end.idx");
        EXPECT_TRUE(last.bSame(LoadFrame(out.path() + "/" + std::to_string(end) + ".idx"), 0, 0, kW, kH)) << c.name;
        for (long f = end - 2; f <= end; ++f) {
            const Frame frame = LoadFrame(out.path() + "/" + std::to_string(f) + ".idx");
            EXPECT_TRUE(frame.bSame(early, 500, 110, kW, kH)) << c.name << " frame " << f << ": the side panel";
            EXPECT_FALSE(frame.bSame(title, 0, 16, 500, kH)) << c.name << " frame " << f << ": not the title";
            EXPECT_FALSE(frame.bHas(0, 16, 500, kH, 0)) << c.name << " frame " << f << ": the backgrounds fill it";
        }
        EXPECT_TRUE(LoadFrame(out.path() + "/" + std::to_string(end + 1) + ".idx").bSame(title, 0, 0, kW, kH))
            << c.name << ": after the end, the title";
    }
}

TEST(PlayTest, SwitchingAwayWithEverySurfaceLostRefillsThemExactly) {
    TempDir out;
    auto run = [&](const std::string& name, bool bLose) {
        // The lose line between the switch away and the switch back is the only difference between
        // the two runs, so any pixel that differs at frame 120 comes from the lost surfaces.
        const std::string keys = kStart + "@100 activate 0\n" + (bLose ? "@100 lose\n" : "") + "@100 activate 1\n";
        const HarnessRun r = RunHarness(keys, {"--until-ms", "3000", "--shot-frame",
                                               "120:" + out.path() + "/" + name + ".idx"});
        EXPECT_EQ(Field(r.summary, "messages"), "[]") << name;
        return LoadFrame(out.path() + "/" + name + ".idx");
    };
    const Frame kept = run("kept", false);
    const Frame lost = run("lost", true);
    EXPECT_TRUE(kept.bSame(lost, 0, 16, kW, kH));
}

TEST(PlayTest, StageTwoPlaysItsTileMap) {
    TempDir out;
    const HarnessRun run =
        RunHarness(kStart + "@10 RIGHT down\n", {"--stage", "2", "--until-ms", "4000", "--shot-frame",
                                                 "200:" + out.path() + "/200.idx"});
    EXPECT_EQ(Field(run.summary, "messages"), "[]");
    EXPECT_GT(std::stol(Field(run.summary, "stage_frame")), 200);
    const Frame f = LoadFrame(out.path() + "/200.idx");
    // No colour 0 in the play field means the tiles cover all of it.
    EXPECT_FALSE(f.bHas(0, 16, 500, kH, 0));
}

TEST(PlayTest, LateFramesAreUpdatedButNotDrawn) {
    // Work of 20 ms exceeds the 15 ms frame period, so the run never catches up: nothing is drawn,
    // yet the stage frame and score must still advance.
    const HarnessRun run = RunHarness(kStart, {"--work-ms", "20", "--until-ms", "3000"});
    EXPECT_EQ(Field(run.summary, "frames_drawn"), "0");
    EXPECT_GT(std::stol(Field(run.summary, "frames_late")), 50);
    EXPECT_GT(std::stol(Field(run.summary, "stage_frame")), 50);
    EXPECT_GT(std::stol(Field(run.summary, "score")), 50) << "the craft is updated";
}

}  // namespace
